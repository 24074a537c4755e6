/*
 * Holds the fixed table that ties each check's name to its number and severity, and answers
 * lookups in it. The rules spell these names as plain strings, such as "shared-file", so a name
 * changed here must change there too. A lookup by an unknown name is no error: FindCheck gives
 * null and CheckCode falls back to number 0.
 */
#include "checks/check_list.h"

#include <algorithm>
#include <iterator>

namespace qarvel::tool {

namespace {

// A number, once given, stays with its check; new checks take new numbers.
constexpr CheckInfo kChecks[] = {
    {"unreadable", 1, Severity::kError},
    {"not-well-formed", 2, Severity::kError},
    {"xml", 3, Severity::kError},
    {"not-utf8", 4, Severity::kError},
    {"no-modules", 10, Severity::kError},
    {"root-name", 11, Severity::kWarning},
    {"ids-outside-sub", 12, Severity::kError},
    {"sub-outside-module", 13, Severity::kError},
    {"duplicate-id", 20, Severity::kError},
    {"duplicate-module", 21, Severity::kError},
    {"duplicate-sub", 22, Severity::kError},
    {"module-range-missing", 23, Severity::kError},
    {"module-range-empty", 24, Severity::kError},
    {"module-range-overlap", 25, Severity::kWarning},
    {"composite-key-unreachable", 26, Severity::kError},
    {"id-not-decimal", 30, Severity::kWarning},
    {"bare-ampersand", 31, Severity::kWarning},
    {"control-char", 32, Severity::kWarning},
    {"duplicate-language-id", 40, Severity::kError},
    {"missing-file", 41, Severity::kError},
    {"unsafe-file-name", 42, Severity::kError},
    {"missing-name", 43, Severity::kWarning},
    {"shared-file", 44, Severity::kWarning},
    {"access-key", 50, Severity::kWarning},
    {"shortcut", 51, Severity::kWarning},
    {"duplicate-access-key", 52, Severity::kWarning},
    {"access-key-count", 53, Severity::kWarning},
    {"placeholder", 60, Severity::kError},
    {"whitespace", 61, Severity::kWarning},
    {"end-punctuation", 62, Severity::kWarning},
    {"length", 63, Severity::kWarning},
    {"inconsistent", 64, Severity::kWarning},
    {"missing", 65, Severity::kWarning},
    {"needs-review", 66, Severity::kWarning},
    {"number", 67, Severity::kWarning},
    {"url", 68, Severity::kWarning},
    {"email", 69, Severity::kWarning},
    {"brackets", 70, Severity::kWarning},
    {"xml-tag", 71, Severity::kWarning},
    {"double-space", 72, Severity::kWarning},
    {"malformed-locale", 73, Severity::kWarning},
    {"duplicate-locale", 74, Severity::kWarning},
    {"missing-locale", 75, Severity::kNote},
    {"plural-form-missing", 76, Severity::kError},
    {"plural-form-unused", 77, Severity::kWarning},
};

}  // namespace

// Copies the rows as they are written, without sorting, so a new row has to go in at the place of
// its number.
std::vector<CheckInfo> AllChecks() {
    return {std::begin(kChecks), std::end(kChecks)};
}

// The result points into the static table: it stays valid for the whole run and is not the
// caller's to free.
const CheckInfo* FindCheck(std::string_view name) {
    // Takes the first row whose name matches exactly, so a second row of the same name would never
    // be found.
    const auto found = std::find_if(std::begin(kChecks), std::end(kChecks),
                                    [&](const CheckInfo& check) { return check.name == name; });
    return found != std::end(kChecks) ? found : nullptr;
}

std::string CheckCode(std::string_view name) {
    const CheckInfo* check = FindCheck(name);
    // "shared-file" has number 44 and gives QV044. No row may use 0, which marks an unknown name.
    return DiagnosticCode(check ? check->number : 0);
}

}  // namespace qarvel::tool
