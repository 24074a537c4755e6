// The rules of `qarvel check`, one group per file. Each adds its findings to `found`; check.cpp
// runs them, sorts the findings and prints them.
#ifndef QARVEL_TOOL_CHECK_RULES_H
#define QARVEL_TOOL_CHECK_RULES_H

#include <tinyxml.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app_folder.h"
#include "formats/diagnostic.h"
#include "formats/export_file.h"
#include "language_entries.h"

namespace qarvel::tool {

// A finding of `check` at a line and column of the file, 0 and 0 for the file as a whole, with
// the check's severity (check_list.h), which no rule states again.
Diagnostic DiagnosticOf(const std::filesystem::path& file, int line, int column, std::string check,
                        std::string message);

// The same at an element or attribute, with TinyXML's line and column of it.
Diagnostic DiagnosticAt(const LoadedXmlFile& file, const TiXmlBase& node, std::string check,
                        std::string message);

// Where an element's attribute of that name stands, for a finding about its value; the element
// itself when it has none.
const TiXmlBase& PlaceOfAttribute(const TiXmlElement& element, const char* name);

// A text in double quotes, as messages name IDs, names and texts; tabs and line breaks as \t, \n.
std::string Quoted(std::string_view text);

// A file that did not load: not well-formed, beyond the loader's limits, missing or unreadable.
Diagnostic LoadFailure(const LoadedXmlFile& file);

// The catalogue's entries: duplicate IDs, entries without File or Name, files named twice, File
// values that are no plain file name, and language tags that are missing, malformed or given
// twice.
void CheckCatalogue(const AppFolder& app, std::vector<Diagnostic>& found);

// The layout of a loaded language file: root, Module, Sub and IDS where the lookups look.
void CheckStructure(const LoadedXmlFile& file, std::vector<Diagnostic>& found);

// Texts the parser reads otherwise than they look: IDs that are no plain numbers, bare '&'.
void CheckTexts(const LoadedXmlFile& file, std::vector<Diagnostic>& found);

// What a strict XML 1.0 parser refuses in the file as it is on disk, where TinyXML reads on.
void CheckXml(const LoadedXmlFile& file, std::vector<Diagnostic>& found);

// The rules below take the file's entries (LanguageFileEntries) or the first of each key, made
// once per file for all of them.

// Entries, Subs and Modules that no lookup ever reaches, and the modules' key ranges.
void CheckReachability(const LoadedXmlFile& file, const std::vector<Entry>& entries,
                       std::vector<Diagnostic>& found);

// Each first entry of the language that has a text and a reference entry of its key, with the
// reference's text: found once for every rule that compares the two. The texts point into the
// reference's entries.
using TranslatedEntries = std::vector<std::pair<const Entry*, std::string_view>>;
TranslatedEntries TranslatedEntriesOf(const FirstEntries& reference, const FirstEntries& first);

// Access keys and shortcuts of a language against the reference, entry by entry.
void CheckAgainstReference(const TranslatedEntries& translated, const Language& language,
                           std::vector<Diagnostic>& found);

// Translations marked for review (review_mark.h): made from a reference text since changed.
void CheckReviewMarks(const Language& language, const FirstEntries& first,
                      std::vector<Diagnostic>& found);

template <typename Visit>
void ForEachTranslated(const TranslatedEntries& translated, Visit visit) {
    for (const auto& [entry, original] : translated) {
        visit(*entry, original);
    }
}

// The place of an entry's text, for a finding about it.
const TiXmlBase& TextPlace(const Entry& entry);

// printf conversions and {0} placeholders against the reference's.
void CheckPlaceholders(const TranslatedEntries& translated, const Language& language,
                       std::vector<Diagnostic>& found);

// What the `placeholder` check says of a text against the reference's, or none when they agree.
// `mayLeaveOut`: placeholders of the reference's the text lacks are fine where what it has takes
// the same arguments the same way (a plural form of one count, "One file", may drop the number).
std::optional<std::string> PlaceholderDifference(std::string_view original, std::string_view text,
                                                 bool mayLeaveOut);

// A plural text's forms: one its language's rules need that it lacks (a lookup shows String in
// its place), one they never give a whole number; each form's placeholders against the
// reference's form of that category, or its String where it has none. `referenceFirst` is
// `first` for the reference itself.
void CheckPluralForms(const FirstEntries& referenceFirst, const FirstEntries& first,
                      const Language& language, bool isReference, std::vector<Diagnostic>& found);

// Leading and trailing spaces, line breaks, end punctuation and length against the reference.
void CheckTextForm(const TranslatedEntries& translated, const Language& language,
                   std::vector<Diagnostic>& found);

// Numbers, web and e-mail addresses, XML/HTML tags, brackets and double spaces against the
// reference.
void CheckLiterals(const TranslatedEntries& translated, const Language& language,
                   std::vector<Diagnostic>& found);

// Texts of any language, the reference too: more than one access key, control characters.
void CheckCharacters(const LoadedXmlFile& file, const FirstEntries& first,
                     std::vector<Diagnostic>& found);

// Entries of the reference that the language lacks, and one reference text translated two ways.
void CheckCoverage(const FirstEntries& referenceFirst, const TranslatedEntries& translated,
                   const Language& language, const FirstEntries& first,
                   std::vector<Diagnostic>& found);

// Two items of one menu level with the same access key.
void CheckMenuLevels(const Language& language, const FirstEntries& first,
                     const std::vector<ExportFile>& menuExports, std::vector<Diagnostic>& found);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_CHECK_RULES_H
