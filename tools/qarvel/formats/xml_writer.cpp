#include "formats/xml_writer.h"

#include <optional>
#include <string>
#include <utility>

namespace qarvel::tool {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool HasDecimalReference(const std::string& text) {
    for (std::size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 2)) {
        if (at + 2 < text.size() && IsDigit(text[at + 2])) {
            return true;
        }
    }
    return false;
}

int HexValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Whether the file's first reference to a control character, a tab or line break most often,
// is decimal; nothing when it has none.
std::optional<bool> ControlReferencesDecimal(const std::string& text) {
    for (std::size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 2)) {
        const bool hex = text.compare(at, 3, "&#x") == 0;
        unsigned value = 0;
        std::size_t i = at + (hex ? 3 : 2);
        const std::size_t digits = i;
        for (; i < text.size() && i < digits + 8; ++i) {
            const int digit = hex ? HexValue(text[i]) : IsDigit(text[i]) ? text[i] - '0' : -1;
            if (digit < 0) {
                break;
            }
            value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        }
        if (i > digits && i < text.size() && text[i] == ';' && value < 0x20) {
            return !hex;
        }
    }
    return std::nullopt;
}

// A control character's reference as TinyXML prints it, "&#x" and two hex digits, at `at`.
bool IsHexReferenceAt(const std::string& text, std::size_t at) {
    // The size test comes before the indexing, so a reference cut off at the end of the text is
    // refused rather than read past.
    return text.compare(at, 3, "&#x") == 0 && at + 5 < text.size() && text[at + 5] == ';' &&
           HexValue(text[at + 3]) >= 0 && HexValue(text[at + 4]) >= 0;
}

}  // namespace

XmlLayout LayoutOf(const std::string& text) {
    XmlLayout layout;
    layout.byteOrderMark = text.rfind(kByteOrderMark, 0) == 0;
    const std::size_t firstBreak = text.find('\n');
    if (firstBreak != std::string::npos && firstBreak > 0 && text[firstBreak - 1] == '\r') {
        layout.lineBreak = "\r\n";
    }
    const std::size_t declarationEnd = text.find("?>");
    if (text.find("<?xml") != std::string::npos && declarationEnd != std::string::npos &&
        declarationEnd > 0) {
        layout.spaceBeforeDeclarationEnd = text[declarationEnd - 1] == ' ';
    }
    const std::size_t emptyEnd = text.find("/>");
    if (emptyEnd != std::string::npos && emptyEnd > 0) {
        layout.spaceBeforeEmptyElementEnd = text[emptyEnd - 1] == ' ';
    }
    layout.decimalCharacterReferences = ControlReferencesDecimal(text).value_or(
        text.find("&#x") == std::string::npos && HasDecimalReference(text));
    layout.greaterThanAsEntity = text.find("&gt;") != std::string::npos;
    // The first indented element's indentation is the file's unit: it is a child of the root.
    for (std::size_t lineStart = 0; lineStart < text.size();) {
        const std::size_t end = text.find('\n', lineStart);
        const std::size_t indentEnd = text.find_first_not_of(" \t", lineStart);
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

std::string SpellLikeFile(std::string printed, const XmlLayout& layout) {
    const bool declarationSpace =
        !layout.spaceBeforeDeclarationEnd && printed.rfind("<?xml", 0) == 0;
    if (layout.spaceBeforeEmptyElementEnd && !declarationSpace &&
        !layout.decimalCharacterReferences) {
        return printed;
    }
    // The declaration's end is the first " ?>"; TinyXML escapes every '>' in values and text,
    // so " />" and " ?>" end only tags.
    const std::size_t declarationEnd = declarationSpace ? printed.find(" ?>") : std::string::npos;
    // One pass that copies the text once: each spelling is a few bytes long and they never
    // overlap.
    std::string spelled;
    spelled.reserve(printed.size());
    for (std::size_t at = 0; at < printed.size();) {
        const char c = printed[at];
        // Drops the space alone; the "?>" behind it is copied by the next turns of the loop.
        if (c == ' ' && at == declarationEnd) {
            ++at;
        } else if (c == ' ' && !layout.spaceBeforeEmptyElementEnd &&
                   printed.compare(at, 3, " />") == 0) {
            spelled += "/>";
            at += 3;
        } else if (c == '&' && layout.decimalCharacterReferences && IsHexReferenceAt(printed, at)) {
            // The two hex digits become one decimal number: "&#x1F;" gives 1 * 16 + 15, so
            // "&#31;", and the six characters read are skipped.
            spelled += "&#" +
                       std::to_string(HexValue(printed[at + 3]) * 16 + HexValue(printed[at + 4])) +
                       ";";
            at += 6;
        } else {
            spelled += c;
            ++at;
        }
    }
    return spelled;
}

}  // namespace qarvel::tool
