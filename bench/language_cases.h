// The generated language files of the benchmark, in an application folder of its own, and the
// elements each lookup benchmark looks for in them.
#ifndef QARVEL_BENCH_LANGUAGE_CASES_H
#define QARVEL_BENCH_LANGUAGE_CASES_H

#include <win32_api.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "generated_language_files.h"

namespace qarvel_bench {

struct LookupTarget {
    std::string position;
    unsigned int id = 0;
    std::string keyUtf8;
    std::wstring keyWide;
    std::string textUtf8;
    std::wstring textWide;
};

// One lookup by identifier in a module: with the index on, it indexes the module.
struct ModuleProbe {
    std::wstring moduleWide;
    unsigned int id = 0;
    std::wstring textWide;
};

struct LanguageCase {
    LanguageModel model;
    int idsCount = 0;
    DWORD languageId = 0;
    std::string fileName;
    std::string filePathUtf8;
    // Another language with a copy of the same file, which a switch goes to and back from.
    DWORD twinLanguageId = 0;
    std::uintmax_t fileBytes = 0;
    std::string moduleUtf8;
    std::wstring moduleWide;
    // Positions along what each lookup walks: the "Num" Sub for identifiers, the whole module
    // for keys in a module, the last Sub for composite keys.
    std::vector<LookupTarget> byId;
    std::vector<LookupTarget> byKey;
    std::vector<LookupTarget> byCompositeKey;
    std::vector<ModuleProbe> everyModule;
};

// An application folder and a registry store of the benchmark's own, removed at exit.
class BenchDirectory {
public:
    BenchDirectory();
    ~BenchDirectory();
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;

    std::filesystem::path catalogue() const;
    std::filesystem::path exportFile(const std::string& name) const;
    std::filesystem::path languageDirectory() const;

private:
    std::filesystem::path root_;
};

bool SetLanguageSetting(DWORD languageId);

struct GeneratedCases {
    std::vector<LanguageCase> sizes;  // about 1,000, 10,000 and 50,000 texts
    // 2,000 small modules; its composite keys stand in the first module and the last.
    LanguageCase manyModules;
};

// The files and the catalogue that lists them all.
GeneratedCases GenerateCases(const BenchDirectory& directory);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_LANGUAGE_CASES_H
