#include <tinyxml.h>

#include <string>

#include "file_replacement.h"
#include "xml_file.h"

namespace qarvel {

namespace {

// Far longer than an export takes to be written and renamed; its writer holds it while writing
// as well.
constexpr int kExportGraceSeconds = 10 * 60;

// The platform's text-file line breaks, as TinyXML's SaveFile leaves them through a text stream.
#if defined(_WIN32)
constexpr char kLineBreak[] = "\r\n";
#else
constexpr char kLineBreak[] = "\n";
#endif

}  // namespace

bool SaveXmlFileReplacing(const TiXmlDocument& document, const NativeString& path) {
    RemoveStaleTemporaries(FolderOf(path), kExportTemporaries, kExportGraceSeconds);
    // The text SaveFile would write, printed whole by TinyXML and written in one piece; what is
    // read back must be those very bytes, so the check needs no second parse.
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak(kLineBreak);
    document.Accept(&printer);
    const std::string& text = printer.Str();
    const auto write = [&text](std::FILE* file) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
    };
    const auto check = [&text](std::string_view written) { return written == text; };
    ReplacementOptions options;
    options.mode = TemporaryFile::Mode::kBinary;
    return ReplaceFile(path, write, check, options);
}

}  // namespace qarvel
