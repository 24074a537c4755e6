/*
 * Checks text and declared encodings before they reach a language file, and words the errors.
 * StorableTextFault finds the first fault and describes it; RequireStorableText turns that into a
 * ToolError with file and line. WholeAttribute and RequireUtf8Declaration work on the loaded
 * document instead, the first to get at a value uncut, the second to refuse an encoding the reader
 * would not take as UTF-8.
 */
#include "storable_text.h"

#include <tinyxml.h>
#include <utf8.h>

#include <cstdio>
#include <cstring>

#include "tinyxml_steps.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

bool IsXmlCharacter(char32_t c) {
    return c == U'\t' || c == U'\n' || c == U'\r' || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::optional<std::string> StorableTextFault(std::string_view text) {
    // The loop below stops at the first invalid byte, which is what makes the unchecked decoding
    // sound. A forbidden character ahead of that byte is reported first: for the bytes 61 01 FF
    // the fault is U+0001 at character 2, not byte 3.
    const auto invalid = utf8::find_invalid(text.begin(), text.end());
    std::size_t at = 0;
    for (auto i = text.begin(); i != invalid; ++at) {
        const char32_t c = utf8::unchecked::next(i);
        if (!IsXmlCharacter(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            return std::string("holds ") + (c == 0 ? "a NUL" : code) + " at character " +
                   std::to_string(at + 1) +
                   (c == 0 ? ", which would cut it short" : ", a character XML 1.0 does not allow");
        }
    }
    if (invalid != text.end()) {
        char byte[8];
        // Without the cast a signed char would be sign-extended, and E9 would print as FFFFFFE9,
        // cut off by the buffer.
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(*invalid));
        return "is not UTF-8 at byte " + std::to_string(invalid - text.begin() + 1) + " (" + byte +
               " begins no character: another encoding's bytes, a surrogate or a code " +
               "point above U+10FFFF)";
    }
    return std::nullopt;
}

void RequireStorableText(const std::filesystem::path& file, int line, std::string_view what,
                         std::string_view text) {
    // The fault begins with its verb, "holds" or "is not", so it reads on from `what`.
    if (const std::optional<std::string> fault = StorableTextFault(text)) {
        throw ToolError(Utf8Path(file) + ":" + std::to_string(line) +
                        ": error: " + std::string(what) + " " + *fault + "; nothing was written");
    }
}

const std::string* WholeAttribute(const TiXmlElement& element, const char* name) {
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        if (std::strcmp(attribute->Name(), name) == 0) {
            // Points into the element's own attribute, so it is valid only until that attribute is
            // changed or removed.
            return &attribute->ValueStr();
        }
    }
    return nullptr;
}

void RequireUtf8Declaration(const std::filesystem::path& file, const TiXmlDocument& document) {
    for (const TiXmlNode* node = document.FirstChild(); node != nullptr;
         node = node->NextSibling()) {
        if (const TiXmlDeclaration* declaration = node->ToDeclaration()) {
            if (!TinyXmlReadsUtf8After(declaration->Encoding())) {
                throw ToolError(Utf8Path(file) + ":" + std::to_string(declaration->Row()) +
                                ": error: declares encoding " + declaration->Encoding() +
                                ": only UTF-8 is read; save the file as UTF-8");
            }
            return;
        }
    }
}

}  // namespace qarvel::tool
