// Small language and export files for the tests of the commands that write language files, and
// what those files hold afterwards.
#ifndef QARVEL_TESTS_UPDATE_FIXTURE_H
#define QARVEL_TESTS_UPDATE_FIXTURE_H

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qarvel_test {

// Entries as "Sub id=text", one Sub per run of the same name, all in module Main (100..199).
// Texts are written as they are: no characters XML reserves.
std::string MainLanguageFile(const std::vector<std::string>& entries,
                             const std::string& indent = "    ",
                             const std::string& lineBreak = "\n");

// An entry for MainLanguageFile ("Sub id=text") that carries the review mark made from
// `previous`.
std::string Marked(const std::string& entry, const std::string& previous);

// The marked entries of a language file as "Module/Sub id<-previous reference", in document
// order.
std::vector<std::string> ReviewMarksOf(const std::filesystem::path& file);

// An export of `module` with entries "id=text".
std::string ExportXml(const std::string& module, const std::vector<std::string>& entries);

// Every IDS of a language file as "Module/Sub id=text", in document order, as the tool reads it.
std::vector<std::string> EntriesOf(const std::filesystem::path& file);

// Every file under the folder but the tool's lock file, by relative path, with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder);

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_UPDATE_FIXTURE_H
