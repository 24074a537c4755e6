/*
 * Writes XML documents in a given layout and replaces their files in two stages. LayoutOf takes
 * the byte order mark, line break and indentation from a file's bytes, and PrintXml renders a
 * document with them. FileReplacement::add writes that text to a temporary in the target's folder
 * and checks that it reads back the same; the targets are replaced only by commit, called after
 * the adds.
 */
#include "xml_writer.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "app_folder.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

NativeString NativeForm(const std::filesystem::path& path) {
#if defined(_WIN32)
    return path.wstring();
#else
    return path.string();
#endif
}

std::filesystem::path PathOf(const NativeString& native) {
    return std::filesystem::path(native);
}

}  // namespace

XmlLayout LayoutOf(const std::filesystem::path& file) {
    XmlLayout layout;
    // A file that cannot be opened reads as empty text, which leaves the layout at its defaults.
    std::ifstream stream(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(stream)),
                           std::istreambuf_iterator<char>());
    layout.byteOrderMark = text.rfind(kByteOrderMark, 0) == 0;
    const std::size_t firstBreak = text.find('\n');
    // The first line break decides for the whole file. The test for zero keeps the index from
    // wrapping below the start.
    if (firstBreak != std::string::npos && firstBreak > 0 && text[firstBreak - 1] == '\r') {
        layout.lineBreak = "\r\n";
    }
    // The first indented element's indentation is the file's unit: it is a child of the root.
    for (std::size_t lineStart = 0; lineStart < text.size();) {
        const std::size_t end = text.find('\n', lineStart);
        const std::size_t indentEnd = text.find_first_not_of(" \t", lineStart);
        // In "<a>\n  <b/>" the second line starts at 4 and its '<' is at 6, so the indent is two
        // spaces.
        if (indentEnd != std::string::npos && indentEnd > lineStart && text[indentEnd] == '<' &&
            (end == std::string::npos || indentEnd < end)) {
            layout.indent = text.substr(lineStart, indentEnd - lineStart);
            break;
        }
        if (end == std::string::npos) {
            break;
        }
        lineStart = end + 1;
    }
    return layout;
}

std::string PrintXml(const TiXmlDocument& document, const XmlLayout& layout) {
    TiXmlPrinter printer;
    printer.SetIndent(layout.indent.c_str());
    printer.SetLineBreak(layout.lineBreak.c_str());
    document.Accept(&printer);
    return printer.Str();
}

void FileReplacement::add(const TiXmlDocument& document, const XmlLayout& layout,
                          const std::filesystem::path& target) {
    const std::string text = PrintXml(document, layout);
    const NativeString folder = FolderOf(NativeForm(target));
    RemoveStaleTemporaries(folder);
    auto temporary = std::make_unique<TemporaryFile>(folder);
    const std::string failed = Utf8Path(target) + ": could not be written";
    {
        UniqueFile file = temporary->openStream(TemporaryFile::Mode::kBinary);
        if (!file) {
            throw ToolError(failed);
        }
        // Buffered bytes may fail only when flushed, so the result of fclose counts too. Calling
        // release keeps UniqueFile from closing the stream again.
        const bool written =
            (!layout.byteOrderMark || std::fputs(kByteOrderMark, file.get()) >= 0) &&
            std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() &&
            std::fclose(file.release()) == 0;
        if (!written) {
            throw ToolError(failed);
        }
    }
    // What the library will load from it, compared with what was meant.
    const LoadedXml readBack = LoadXml(PathOf(temporary->path()));
    if (!readBack.loaded() || PrintXml(*readBack.document, layout) != text) {
        throw ToolError(Utf8Path(target) + ": the new text would not read back as written");
    }
    // Queued only after every check, so a failed add leaves the pending list as it was.
    pending_.push_back({std::move(temporary), target});
}

void FileReplacement::commit() {
    for (Pending& pending : pending_) {
        if (!pending.temporary->place(NativeForm(pending.target))) {
            throw ToolError(Utf8Path(pending.target) + ": could not be replaced");
        }
    }
    pending_.clear();
}

}  // namespace qarvel::tool
