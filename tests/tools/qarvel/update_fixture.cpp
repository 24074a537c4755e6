/*
 * Builds language and export files by joining strings with no escaping, and turns files on disk
 * back into flat lines or a map that a test can compare in one step. Entries come in as short
 * strings that Split cuts apart, and the marks made by Marked travel inside an entry's text. On
 * the way back, files pass through the tool's own loader and entry list, so a test sees what the
 * tool reads. Snapshot skips the parser and keeps the raw text.
 */
#include "update_fixture.h"

#include "app_folder.h"
#include "language_entries.h"
#include "review_mark.h"
#include "tool_fixture.h"

namespace qarvel_test {

namespace {

// Cuts at the first separator only, so a text may hold more of them: "Num 100=a=b" gives "Num" and
// "100=a=b", then "100" and "a=b". The separator has to be there; without it both halves are the
// whole entry.
std::pair<std::string, std::string> Split(const std::string& entry, char separator) {
    const std::size_t at = entry.find(separator);
    return {entry.substr(0, at), entry.substr(at + 1)};
}

}  // namespace

std::string MainLanguageFile(const std::vector<std::string>& entries, const std::string& indent,
                             const std::string& lineBreak) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + lineBreak + "<Language>" +
                       lineBreak + indent + "<Module Module=\"Main\" Min=\"100\" Max=\"199\">" +
                       lineBreak;
    std::string openSub;
    for (const std::string& entry : entries) {
        const auto [sub, rest] = Split(entry, ' ');
        const auto [id, value] = Split(rest, '=');
        // Compares with the Sub still open, not with earlier ones, so a name that returns after
        // another one opens a second Sub of that name.
        if (sub != openSub) {
            if (!openSub.empty()) {
                text += indent + indent + "</Sub>" + lineBreak;
            }
            text += indent + indent + "<Sub Sub=\"" + sub + "\">" + lineBreak;
            openSub = sub;
        }
        text += indent + indent + indent + "<IDS ID=\"" + id + "\" String=\"" + value + "\"/>" +
                lineBreak;
    }
    // The loop closes a Sub only when the next one opens, so the last is closed here. With no
    // entries there is none to close.
    if (!openSub.empty()) {
        text += indent + indent + "</Sub>" + lineBreak;
    }
    return text + indent + "</Module>" + lineBreak + "</Language>" + lineBreak;
}

// "Num 100=Open" with previous "Old" leaves the value ending in ReviewReference="Old, and the
// quote MainLanguageFile puts after String closes it.
std::string Marked(const std::string& entry, const std::string& previous) {
    // MainLanguageFile writes the text as it is, so the attributes ride after it.
    return entry + "\" Review=\"needed\" ReviewReference=\"" + previous;
}

std::vector<std::string> ReviewMarksOf(const std::filesystem::path& file) {
    const qarvel::tool::LoadedXmlFile loaded = qarvel::tool::LoadedXmlFile::Load(file);
    std::vector<std::string> marks;
    // A failed load becomes a line of its own, so a comparison with the expected list fails and
    // shows why.
    if (!loaded.loaded()) {
        marks.push_back("does not load");
        return marks;
    }
    for (const auto& entry : qarvel::tool::LanguageFileEntries(*loaded.document)) {
        if (const auto previous = qarvel::tool::ReviewReference(*entry.element)) {
            marks.push_back(entry.moduleName + "/" + entry.subName + " " + entry.id + "<-" +
                            *previous);
        }
    }
    return marks;
}

std::string ExportXml(const std::string& module, const std::vector<std::string>& entries) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Language>\n"
        "    <Module Module=\"" +
        module + "\">\n";
    for (const std::string& entry : entries) {
        const auto [id, value] = Split(entry, '=');
        text += "        <IDS ID=\"" + id + "\" String=\"" + value + "\" />\n";
    }
    return text + "    </Module>\n</Language>\n";
}

std::vector<std::string> EntriesOf(const std::filesystem::path& file) {
    const qarvel::tool::LoadedXmlFile loaded = qarvel::tool::LoadedXmlFile::Load(file);
    std::vector<std::string> lines;
    if (!loaded.loaded()) {
        lines.push_back("does not load");
        return lines;
    }
    for (const auto& entry : qarvel::tool::LanguageFileEntries(*loaded.document)) {
        lines.push_back(entry.moduleName + "/" + entry.subName + " " + entry.id + "=" + entry.text);
    }
    return lines;
}

std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        if (item.is_regular_file()) {
            // The map sorts by relative path, so two snapshots compare equal whatever order the
            // directory is walked in. Folders get no entry of their own.
            files[ArgumentPath(item.path().lexically_relative(folder))] = ReadFileText(item.path());
        }
    }
    return files;
}

}  // namespace qarvel_test
