// What the load, lookup and apply rows share: the documents kept loaded between them and the
// switch of the library's lookup index.
#ifndef QARVEL_BENCH_LOADED_DOCUMENTS_H
#define QARVEL_BENCH_LOADED_DOCUMENTS_H

#include <memory>

#include "language_cases.h"

class TiXmlDocument;

namespace qarvel_bench {

// Keeps the library's and the bare document loaded between lookup benchmarks of one size.
class LoadedDocuments {
public:
    LoadedDocuments();
    ~LoadedDocuments();
    LoadedDocuments(const LoadedDocuments&) = delete;
    LoadedDocuments& operator=(const LoadedDocuments&) = delete;

    bool libraryHolds(const LanguageCase& languageCase);
    void forgetLibraryDocument();
    // Null when TinyXML cannot load the file.
    const TiXmlDocument* bare(const LanguageCase& languageCase);

private:
    const LanguageCase* libraryCase_ = nullptr;
    const LanguageCase* bareCase_ = nullptr;
    std::unique_ptr<TiXmlDocument> bareDocument_;
};

// Switches the library's lookup index on for one benchmark; switching it off after drops the
// index, so that the other rows keep measuring the walk.
class IndexSwitch {
public:
    IndexSwitch();
    ~IndexSwitch();
    IndexSwitch(const IndexSwitch&) = delete;
    IndexSwitch& operator=(const IndexSwitch&) = delete;
};

// With the index on, one lookup per module indexes them all.
bool IndexEveryModule(const LanguageCase& languageCase);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_LOADED_DOCUMENTS_H
