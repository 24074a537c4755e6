/*
 * Picks a translation file's format from its extension, swaps such a file's bytes on disk, and
 * reads the language number out of its header. The three functions share no state; an unknown
 * extension or a malformed number comes back as nullopt, while a failed replacement throws.
 */
#include "formats/unit_file.h"

#include <algorithm>
#include <cctype>

#include "commit_journal.h"
#include "language_folders.h"
#include "stale_temporaries.h"
#include "temporary_file.h"
#include "tool_error.h"
#include "tool_paths.h"
#include "xml_integer.h"

namespace qarvel::tool {

namespace {

// Beside a translator's file no lock is held: a temporary file of a convert killed while it
// wrote is garbage only once far older than any convert takes.
constexpr int kGraceSeconds = 10 * 60;

}  // namespace

std::optional<UnitFileFormat> UnitFileFormatOf(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // non-ASCII byte may be as plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".po") {
        return UnitFileFormat::kPo;
    }
    if (extension == ".pot") {
        return UnitFileFormat::kPoTemplate;
    }
    if (extension == ".xlf" || extension == ".xliff") {
        return UnitFileFormat::kXliff;
    }
    // A file named just ".po" ends here too: std::filesystem gives it an empty extension.
    return std::nullopt;
}

void ReplaceUnitFile(const std::filesystem::path& file, const std::string& bytes,
                     ReplacementSteps* steps) {
    const auto write = [&](std::FILE* stream) {
        return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    };
    const auto check = [&](std::string_view written) { return written == bytes; };
    RemoveStaleTemporaries(FolderOf(file.native()), kToolTemporaries, kGraceSeconds);
    ReplacementOptions options;
    options.names = &kToolTemporaries;
    // Binary, so that no line break is translated and the bytes read back can equal `bytes`.
    options.mode = TemporaryFile::Mode::kBinary;
    options.keepTargetMode = true;
    options.steps = steps;
    if (!ReplaceFile(file.native(), write, check, options)) {
        throw ToolError(Utf8Path(file) + ": cannot be written; a file there keeps its old text");
    }
}

std::optional<std::int32_t> HeaderLanguageId(const std::string& text) {
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // `digits` is where the digits start: 1 for "-12", 0 for "12". The size test refuses "" and
    // "-", and the digit test an embedded NUL, which c_str() would otherwise cut short.
    const bool plain = text.size() > digits &&
                       std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                                   [](char c) { return c >= '0' && c <= '9'; });
    int value = 0;
    if (!plain || !ReadXmlInteger(text.c_str(), value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace qarvel::tool
