/*
 * Records a set of file renames in a journal and, when a journal is found later, carries out the
 * renames it still lists. Entries are held to the same inside-the-folder rule when written and
 * when read back, and reading also checks the kinds of names. The journal is removed only after
 * its last rename, so an interruption at any point leaves either a finished change or one that can
 * be taken up again. Temporary files are cleared last, because until then they may hold the only
 * copy of the new contents.
 */
#include "commit_journal.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "file_link.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

namespace fs = std::filesystem;

constexpr char kJournalName[] = ".qarvel-journal";
constexpr char kLockName[] = ".qarvel-lock";

// A file that cannot be opened gives an empty string, which matches no journal text and is refused
// by the parser.
std::string ReadBytes(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

// Relative, below the folder, and down to a file: no root, no "." or "..", no empty part.
bool IsInsideFolder(const fs::path& path) {
    if (path.empty() || path.has_root_name() || path.has_root_directory()) {
        return false;
    }
    // A path that ends in a separator, such as "ORVAN/", has an empty last part and is refused, as
    // it names a folder.
    for (const fs::path& part : path) {
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
    }
    return true;
}

// Looks at the last part alone, so a temporary file in ORVAN is recognised as well as one directly
// in the folder.
bool IsToolTemporary(const fs::path& path) {
    return IsTemporaryName(kToolTemporaries, path.filename().native());
}

bool IsOwnFile(const fs::path& path) {
    return path == kJournalName || path == kLockName;
}

// The entries of a journal, or why it is not one the tool wrote.
std::vector<JournalEntry> ParseJournal(const std::string& bytes, const fs::path& journal) {
    const auto refuse = [&journal](const std::string& why) {
        return ToolError(Utf8Path(journal) + ": " + why +
                         "; the change it records was not completed. Check the files it names "
                         "and remove it");
    };
    // With exceptions turned off, malformed text gives a discarded value, which is no object and
    // so ends in the refusal below.
    const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
    if (!document.is_object() || !document.contains("replace") || !document["replace"].is_array()) {
        throw refuse("not a journal of qarvel");
    }
    std::vector<JournalEntry> entries;
    for (const nlohmann::json& item : document["replace"]) {
        if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_string()) {
            throw refuse("not a journal of qarvel");
        }
        JournalEntry entry{PathFromUtf8(item[0].get<std::string>()),
                           PathFromUtf8(item[1].get<std::string>())};
        // Must hold before the paths are joined to the folder: joining an absolute path drops the
        // folder in front of it.
        if (!IsInsideFolder(entry.temporary) || !IsInsideFolder(entry.target)) {
            throw refuse("names a file outside the Language folder (\"" +
                         item[0].get<std::string>() + "\", \"" + item[1].get<std::string>() +
                         "\")");
        }
        // A target with a temporary's name would be open to the clearing of stale temporaries, and
        // one of the tool's own two files would be overwritten.
        if (!IsToolTemporary(entry.temporary) || IsToolTemporary(entry.target) ||
            IsOwnFile(entry.target)) {
            throw refuse("names a file that is not a temporary file of qarvel and its target (\"" +
                         item[0].get<std::string>() + "\", \"" + item[1].get<std::string>() +
                         "\")");
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Appending an empty path adds the trailing separator, so "Language" becomes "Language/".
NativeString FolderForm(const fs::path& folder) {
    return (folder / "").native();
}

}  // namespace

void WriteJournal(const fs::path& languageFolder, const std::vector<JournalEntry>& entries,
                  ReplacementSteps* steps) {
    nlohmann::json replace = nlohmann::json::array();
    for (const JournalEntry& entry : entries) {
        if (!IsInsideFolder(entry.temporary) || !IsInsideFolder(entry.target)) {
            throw ToolError(Utf8Path(languageFolder / entry.target) +
                            ": not inside the Language folder, so not replaced with the others");
        }
        // Stored with forward slashes on every platform, as a pair like
        // ["ORVAN/.qarvel-tool-ab12cd34.tmp", "ORVAN/German.xml"].
        replace.push_back({entry.temporary.generic_u8string(), entry.target.generic_u8string()});
    }
    std::string text;
    // Serialising throws on a string that is not UTF-8; this happens before the journal is
    // touched.
    try {
        text = nlohmann::json{{"replace", replace}}.dump(1) + "\n";
    } catch (const nlohmann::json::exception&) {
        throw ToolError(Utf8Path(languageFolder) + ": a file name is not UTF-8");
    }
    const fs::path journal = languageFolder / kJournalName;
    const auto write = [&text](std::FILE* file) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
    };
    // Reads the file back and compares every byte, so a journal stored wrongly counts as a
    // failure.
    const auto check = [&text](const NativeString& written) {
        return ReadBytes(fs::path(written)) == text;
    };
    ReplacementOptions options;
    options.names = &kToolTemporaries;
    options.mode = TemporaryFile::Mode::kBinary;
    options.steps = steps;
    if (!ReplaceFile(journal.native(), write, check, options)) {
        throw ToolError(Utf8Path(journal) + ": could not be written; nothing was changed");
    }
}

void RemoveJournal(const fs::path& languageFolder, ReplacementSteps* steps) {
    std::error_code error;
    // A journal that is already gone sets no error, so removing it twice does no harm.
    fs::remove(languageFolder / kJournalName, error);
    if (error || !SyncFolder(FolderForm(languageFolder))) {
        throw ToolError(Utf8Path(languageFolder / kJournalName) +
                        ": could not be removed; the next qarvel command removes it");
    }
    if (steps != nullptr) {
        steps->reached("journal removed");
    }
}

// Can be repeated after another interruption. If two files were due and the command was killed
// after the first rename, the first temporary is gone and skipped, and the second is renamed now.
void CompleteInterruptedChange(const fs::path& languageFolder) {
    const fs::path journal = languageFolder / kJournalName;
    const fs::path files = languageFolder / "ORVAN";
    std::error_code error;
    // The status of the name itself is taken, so a link in the journal's place is not followed and
    // not read as a journal.
    if (fs::is_regular_file(fs::symlink_status(journal, error))) {
        if (IsFileLink(files)) {
            throw ToolError(Utf8Path(files) +
                            ": is a symbolic link or reparse point; qarvel "
                            "writes nothing through one, so the change " +
                            Utf8Path(journal) + " records was not completed");
        }
        // The whole journal is parsed and checked before the first rename, so a bad last entry
        // leaves the files untouched.
        for (const JournalEntry& entry : ParseJournal(ReadBytes(journal), journal)) {
            const fs::path temporary = languageFolder / entry.temporary;
            // Gone: renamed before the command was killed.
            if (!fs::exists(fs::symlink_status(temporary, error))) {
                continue;
            }
            // A failure here keeps the journal, and the next run goes on with the temporaries that
            // are left.
            if (!RenameDurably(temporary.native(), (languageFolder / entry.target).native())) {
                throw ToolError(Utf8Path(languageFolder / entry.target) +
                                ": could not be replaced to complete the change " +
                                Utf8Path(journal) + " records");
            }
        }
        RemoveJournal(languageFolder, nullptr);
    }
    // Has to come after the renames: the temporaries a journal lists have the names that are
    // cleared here.
    RemoveStaleTemporaries(FolderForm(languageFolder), kToolTemporaries, 0);
    if (!IsFileLink(files)) {
        RemoveStaleTemporaries(FolderForm(files), kToolTemporaries, 0);
    }
}

}  // namespace qarvel::tool
