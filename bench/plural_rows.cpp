/*
 * Times how long the plural category of a count takes by a language's rules, and sets it against a
 * plain comparison with 1 over the same counts. Registration adds a row per language plus one
 * shared baseline row. Once the benchmarks have run, the table finds each result again by its row
 * name, so both steps must build names the same way.
 */
#include "plural_rows.h"

#include <benchmark/benchmark.h>

#include <array>
#include <stdexcept>
#include <string>

#include "plural_rules.h"

namespace qarvel_bench {

namespace {

// English, one of the rules with moduli, the longest chain, and a modulus of a million.
constexpr const char* kPluralLanguages[] = {"en", "pl", "ar", "fr"};
// One call through the language's rules, beside the hundreds of nanoseconds of a lookup.
constexpr double kPluralLimit = 10.0;
constexpr char kNotOne[] = "Plural/NotOne";

std::string CategoryName(const char* language) {
    return std::string("Plural/IntegerCategory/") + language;
}

// The counts live in memory, so that no comparison folds away at compile time.
const std::array<unsigned long long, 1024>& Counts() {
    // Filled once, on the first call; later calls return the same array.
    static const std::array<unsigned long long, 1024> counts = [] {
        std::array<unsigned long long, 1024> filled{};
        for (std::size_t n = 0; n < filled.size(); ++n)
            filled[n] = n;
        return filled;
    }();
    return counts;
}

}  // namespace

void RegisterPluralRows() {
    for (const char* language : kPluralLanguages) {
        const qarvel::PluralRules* rules = qarvel::PluralRulesFor(language);
        // Checked at registration, so the timed lambda can dereference its captured pointer
        // without a test of its own.
        if (rules == nullptr)
            throw std::logic_error(std::string("no plural rules for ") + language);
        benchmark::RegisterBenchmark(
            CategoryName(language).c_str(), [rules](benchmark::State& state) {
                const auto& counts = Counts();
                std::size_t at = 0;
                for (auto _ : state) {
                    // The mask wraps the index: 1,023 reads the last count and 1,024 reads the
                    // first again. It works because the array's size is a power of two, so size
                    // and mask must change together.
                    benchmark::DoNotOptimize(qarvel::IntegerCategory(*rules, counts[at++ & 1023]));
                }
            });
    }
    benchmark::RegisterBenchmark(kNotOne, [](benchmark::State& state) {
        const auto& counts = Counts();
        std::size_t at = 0;
        for (auto _ : state) {
            // Same index, mask and array read as in the category rows, so that the rows differ
            // only in the work on the count.
            benchmark::DoNotOptimize(counts[at++ & 1023] != 1);
        }
    });
}

void PrintPluralTable(const CollectingReporter& reporter) {
    RatioTable table;
    table.title = "A count's plural category / n != 1 (CPU time per count)";
    table.labelHeadings = {"language"};
    table.oursHeading = "IntegerCategory";
    table.theirsHeading = "n != 1";
    table.showDifference = true;
    table.tallyNoun = "languages";
    const Measured* notOne = reporter.find(kNotOne);
    for (const char* language : kPluralLanguages) {
        const Measured* category = reporter.find(CategoryName(language));
        // A language without a result gets no line, while a missing baseline only leaves its side
        // of the line empty.
        if (category == nullptr)
            continue;
        RatioRow row{{language}, category->time(), std::nullopt, 0, kPluralLimit, {}};
        if (notOne != nullptr)
            row.theirs = notOne->time();
        table.rows.push_back(row);
    }
    PrintRatioTable(table);
}

}  // namespace qarvel_bench
