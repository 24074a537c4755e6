// Lookups of every text of a file in a shuffled order, with the lookup index, against dgettext on
// the msgfmt-compiled catalogue of the same texts and against std::unordered_map: each lookup
// finds another text than the one before, so that what a lookup touches is rarely still in the
// CPU's caches, as in a program that shows texts from all over its file.
#ifndef QARVEL_BENCH_RANDOM_LOOKUPS_H
#define QARVEL_BENCH_RANDOM_LOOKUPS_H

#include <memory>
#include <vector>

#include "bench_report.h"
#include "language_cases.h"
#include "loaded_documents.h"

namespace qarvel_bench {

struct RandomCase;

// The rows of the 10,000- and the 50,000-text files of `cases`, each kind of lookup over every
// text it can find in the file; it holds what they run on, so must outlive the run.
class RandomLookups {
public:
    explicit RandomLookups(const std::vector<LanguageCase>& cases);
    ~RandomLookups();
    RandomLookups(const RandomLookups&) = delete;
    RandomLookups& operator=(const RandomLookups&) = delete;

    void registerRows(LoadedDocuments& documents);
    void printTable(const CollectingReporter& reporter) const;

private:
    std::vector<std::unique_ptr<RandomCase>> cases_;
};

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_RANDOM_LOOKUPS_H
