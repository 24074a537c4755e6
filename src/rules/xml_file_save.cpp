#include <tinyxml.h>

#include "file_replacement.h"
#include "xml_file.h"

namespace qarvel {

namespace {

// Far longer than an export takes to be written and renamed; its writer holds it while writing
// as well.
constexpr int kExportGraceSeconds = 10 * 60;

}  // namespace

bool SaveXmlFileReplacing(const TiXmlDocument& document, const NativeString& path) {
    RemoveStaleTemporaries(FolderOf(path), kExportTemporaries, kExportGraceSeconds);
    const auto write = [&document](std::FILE* file) { return document.SaveFile(file); };
    // Text as TinyXML's own SaveFile writes it; what matters is that the library loads it.
    const auto check = [](std::string_view written) {
        TiXmlDocument readBack;
        return LoadXmlBytes(readBack, written).loaded();
    };
    return ReplaceFile(path, write, check, ReplacementOptions{});
}

}  // namespace qarvel
