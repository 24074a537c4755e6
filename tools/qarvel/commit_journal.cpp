/*
 * Records a set of file renames as JSON and replays them when the command that planned them was
 * killed. Writing and reading mirror each other: WriteJournal spells each entry as a pair of
 * names, and ParseJournal turns the pairs back into entries, refusing the whole journal if one
 * pair does not fit. CompleteInterruptedChange replays the entries, removes the journal, and only
 * then sweeps leftover temporaries, as these may hold the new contents. RequireNoInterruptedChange
 * changes nothing and only stops a reader while a journal exists.
 */
#include "commit_journal.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>

#include "language_file_path.h"
#include "language_folders.h"
#include "stale_temporaries.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

namespace fs = std::filesystem;

// Journal names are UTF-8, while the held folder takes names in the platform's own form.
NativeString Native(const std::string& utf8Name) {
    return PathFromUtf8(utf8Name).native();
}

// "NAME" in Language/ or "ORVAN/NAME" in Language/ORVAN/, as the journal spells them.
std::string Spelled(ToolFolder folder, const std::string& name) {
    return folder == ToolFolder::kFiles ? std::string(kFilesFolderName) + "/" + name : name;
}

// Reverses Spelled: "ORVAN/a.xml" gives kFiles and "a.xml", while "a.xml" gives kLanguage. None
// when what is left after the prefix is refused as a language file's name.
std::optional<std::pair<ToolFolder, std::string>> PlainName(const std::string& spelled) {
    const std::string files = std::string(kFilesFolderName) + "/";
    // rfind from position 0 can match only at the start, so this is a prefix test.
    const bool inFiles = spelled.rfind(files, 0) == 0;
    std::string name = inFiles ? spelled.substr(files.size()) : spelled;
    if (LanguageFileNameRefusal(name) != nullptr) {
        return std::nullopt;
    }
    return std::make_pair(inFiles ? ToolFolder::kFiles : ToolFolder::kLanguage, std::move(name));
}

// The entries of a journal, or why it is not one the tool wrote. A journal may come with a
// folder someone sent, so it may name only what a command of the tool could have written.
std::vector<JournalEntry> ParseJournal(const std::string& bytes, const fs::path& journal) {
    const auto refuse = [&journal](const std::string& why) {
        return ToolError(Utf8Path(journal) + ": " + why +
                         "; the change it records was not completed and nothing was changed. "
                         "Check the files it names and remove it");
    };
    // With exceptions off, malformed JSON yields a discarded value, which is no object and is
    // refused by the next check.
    const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
    if (!document.is_object() || !document.contains("replace") || !document["replace"].is_array()) {
        throw refuse("not a journal of qarvel");
    }
    std::vector<JournalEntry> entries;
    for (const nlohmann::json& item : document["replace"]) {
        if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_string()) {
            throw refuse("not a journal of qarvel");
        }
        const std::string& temporary = item[0].get_ref<const std::string&>();
        const std::string& target = item[1].get_ref<const std::string&>();
        const auto from = PlainName(temporary);
        const auto to = PlainName(target);
        // Both names must have parsed before they are dereferenced. They must share a folder
        // because the replay renames within a single held folder.
        if (!from || !to || from->first != to->first ||
            !IsTemporaryName(kToolTemporaries, Native(from->second)) || IsOwnFileName(to->second)) {
            throw refuse("names what no qarvel command writes (\"" + temporary + "\", \"" + target +
                         "\"): only a temporary file of qarvel and a file beside it in Language/ "
                         "or Language/ORVAN/");
        }
        // Entries are only collected here; nothing is renamed until all have passed, so a bad
        // third pair also stops the first two.
        entries.push_back({from->first, from->second, to->second});
    }
    return entries;
}

}  // namespace

void WriteJournal(const std::shared_ptr<const HeldFolder>& languageFolder,
                  const std::vector<JournalEntry>& entries, ReplacementSteps* steps) {
    nlohmann::json replace = nlohmann::json::array();
    for (const JournalEntry& entry : entries) {
        // The inner braces make an array of two strings, the shape ParseJournal demands of each
        // item.
        replace.push_back(
            {Spelled(entry.folder, entry.temporary), Spelled(entry.folder, entry.target)});
    }
    std::string text;
    // dump() throws on a string that is not valid UTF-8; this turns that into the tool's own error
    // before any file is touched.
    try {
        text = nlohmann::json{{"replace", replace}}.dump(1) + "\n";
    } catch (const nlohmann::json::exception&) {
        throw ToolError(Utf8Path(fs::path(languageFolder->path())) + ": a file name is not UTF-8");
    }
    const auto write = [&text](std::FILE* file) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
    };
    // Accepts the written file only if it matches the text byte for byte.
    const auto check = [&text](std::string_view written) { return written == text; };
    ReplacementOptions options;
    options.names = &kToolTemporaries;
    options.mode = TemporaryFile::Mode::kBinary;
    options.steps = steps;
    if (!ReplaceFile(languageFolder, Native(kJournalName), write, check, options)) {
        throw ToolError(Utf8Path(fs::path(languageFolder->path()) / kJournalName) +
                        ": could not be written; nothing was changed");
    }
}

void RemoveJournal(const HeldFolder& languageFolder, ReplacementSteps* steps) {
    // The folder is synced only after a successful removal, so that the removal itself lasts
    // through a crash.
    if (!languageFolder.remove(Native(kJournalName)) || !languageFolder.sync()) {
        throw ToolError(Utf8Path(fs::path(languageFolder.path()) / kJournalName) +
                        ": could not be removed; the next qarvel command that writes removes it");
    }
    // Null when an interrupted change is being completed, which reports no steps.
    if (steps != nullptr) {
        steps->reached("journal removed");
    }
}

bool CompleteInterruptedChange(const fs::path& languageFolder, const HeldFolder& language) {
    const fs::path journal = languageFolder / kJournalName;
    const bool found = language.exists(Native(kJournalName));
    std::shared_ptr<const HeldFolder> files;
    if (found) {
        // A journal names a few files; anything much larger is none of the tool's.
        constexpr std::size_t kLargestJournal = 1 << 20;
        std::string bytes;
        // The limit is 1 << 20, or 1,048,576 bytes; a journal that can't be read within it is
        // refused before parsing.
        if (!language.read(Native(kJournalName), bytes, kLargestJournal)) {
            throw ToolError(Utf8Path(journal) +
                            ": is no file qarvel wrote; nothing was changed. Remove it");
        }
        const std::vector<JournalEntry> entries = ParseJournal(bytes, journal);
        // ORVAN is opened before the first rename, so a failure to hold it leaves every target
        // untouched. It is opened once, and only if an entry needs it.
        for (const JournalEntry& entry : entries) {
            if (entry.folder == ToolFolder::kFiles && !files) {
                files = HoldFilesFolder(languageFolder);
            }
        }
        for (const JournalEntry& entry : entries) {
            // `files` can't be null here, since the loop above opened it for any kFiles entry.
            const HeldFolder& folder = entry.folder == ToolFolder::kFiles ? *files : language;
            // Gone: renamed before the command was killed.
            if (!folder.exists(Native(entry.temporary))) {
                continue;
            }
            // A failure leaves the journal in place, and a later run takes up the rest. Of three
            // entries with the first already renamed, that one is skipped because its temporary is
            // gone, and the other two are renamed.
            if (!folder.rename(Native(entry.temporary), Native(entry.target))) {
                throw ToolError(Utf8Path(fs::path(folder.path()) / PathFromUtf8(entry.target)) +
                                ": could not be replaced to complete the change " +
                                Utf8Path(journal) + " records");
            }
        }
        // Comes after the last rename: removed earlier, the journal could not tell the next
        // command what was still to do.
        RemoveJournal(language, nullptr);
    }
    // Reached without ORVAN when there was no journal or it named files in Language/ only. Unlike
    // above, a failure to hold it is no error, as only the sweep wanted it.
    if (!files) {
        try {
            files = HoldFilesFolder(languageFolder);
        } catch (const ToolError&) {
            // No ORVAN, or a link: nothing of the tool's to remove there.
        }
    }
    // `files` is null when ORVAN could not be held, and then only Language/ is swept.
    for (const HeldFolder* folder : {&language, files.get()}) {
        if (folder == nullptr) {
            continue;
        }
#if defined(_WIN32)
        RemoveStaleTemporaries(folder->path(), kToolTemporaries, 0);
#else
        RemoveStaleTemporaries(folder->descriptor(), kToolTemporaries, 0);
#endif
    }
#if !defined(_WIN32)
    // The folder itself is the lock now.
    language.remove(Native(kLockName));
#endif
    // True even if all renames had been made before the kill and only the journal was left to
    // remove.
    return found;
}

void RequireNoInterruptedChange(const fs::path& languageFolder) {
    std::error_code error;
    const fs::path journal = languageFolder / kJournalName;
    // symlink_status looks at the name itself, so a link there counts as a journal even if its
    // target does not exist.
    if (fs::exists(fs::symlink_status(journal, error))) {
        throw ToolError(Utf8Path(journal) +
                        ": a qarvel command was stopped before it had replaced all its files; "
                        "`qarvel complete " +
                        Utf8Path(languageFolder.parent_path()) +
                        "` (or any command that writes) completes its change. Nothing was read");
    }
}

}  // namespace qarvel::tool
