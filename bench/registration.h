// The names the rows are registered under, which the ratio tables find them by, and their
// registration.
#ifndef QARVEL_BENCH_REGISTRATION_H
#define QARVEL_BENCH_REGISTRATION_H

#include <string>
#include <vector>

#include "language_cases.h"
#include "loaded_documents.h"
#include "lookup_rows.h"
#include "ui_rows.h"

namespace qarvel_bench {

inline constexpr char kLibrary[] = "Library";
inline constexpr char kIndexed[] = "LibraryIndexed";
inline constexpr char kCInterface[] = "CInterface";
inline constexpr char kBare[] = "BareTinyXml";

inline constexpr char kApply[] = "UiApply";
inline constexpr char kApplyIndexed[] = "UiApplyIndexed";
inline constexpr char kApplyFitCheck[] = "UiApplyFitCheckIndexed";
inline constexpr char kExport[] = "UiExport";
inline constexpr char kUiLookups[] = "UiLookups";
inline constexpr char kStandinWalk[] = "StandinMenuWalk";

std::string LoadName(const char* side, const LanguageCase& languageCase);
std::string LookupName(LookupKind kind, const char* side, const LanguageCase& languageCase,
                       const LookupTarget& target);
std::string UiName(const char* what, const UiSequence& sequence, const char* mode = nullptr);

// The loads and lookups of every file.
void RegisterAll(const std::vector<LanguageCase>& cases, LoadedDocuments& documents);
void RegisterUi(UiBench& ui, LoadedDocuments& documents, const BenchDirectory& directory);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_REGISTRATION_H
