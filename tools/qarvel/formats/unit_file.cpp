#include "formats/unit_file.h"

#include <algorithm>
#include <cctype>

#include "xml_integer.h"

namespace qarvel::tool {

std::optional<UnitFileFormat> UnitFileFormatOf(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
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
    return std::nullopt;
}

std::optional<std::int32_t> HeaderLanguageId(const std::string& text) {
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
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
