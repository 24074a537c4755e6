// Texts that the parser reads otherwise than they look in the file.
#include <utf8.h>

#include <cstring>
#include <optional>
#include <string_view>

#include "checks/check_rules.h"
#include "formats/xml_spans.h"
#include "wide_utf8.h"
#include "xml_integer.h"

namespace qarvel::tool {

namespace {

// The attribute's value as it is spelled in the file, entities and all; nothing for a value
// without quotes, in which TinyXML reads no entities.
std::optional<std::string_view> RawValue(const std::string& text, XmlSpans& spans,
                                         const TiXmlAttribute& attribute) {
    const std::optional<AttributeSpan> span = spans.SpanOf(attribute);
    if (!span || span->quote == '\0') {
        return std::nullopt;
    }
    // The view points into `text`, which must outlive it. The offsets leave out the quotes, with
    // `valueEnd` one past the last character.
    return std::string_view(text).substr(span->valueStart, span->valueEnd - span->valueStart);
}

bool IsDigit(char c, bool hex) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// The first three have a length, which ReferenceAt sets; for kNone it leaves the caller's value
// alone.
enum class Reference { kNamed, kCharacter, kInvalidCharacter, kNone };

// What the '&' at `at` begins. TinyXML knows the five named entities and character references
// with decimal digits or a lower-case 'x' and hex digits.
Reference ReferenceAt(std::string_view raw, std::size_t at, std::size_t& length) {
    // The ';' is part of each name and case counts, so "&amp" without it, or "&AMP;", is no
    // reference.
    for (const char* named : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
        if (raw.compare(at, std::strlen(named), named) == 0) {
            length = std::strlen(named);
            return Reference::kNamed;
        }
    }
    if (raw.compare(at, 2, "&#") != 0) {
        return Reference::kNone;
    }
    // With a capital 'X' this stays false; the digits would then have to start at the 'X', and
    // "&#X41;" ends up as kNone.
    const bool hex = raw.compare(at, 3, "&#x") == 0;
    std::size_t i = at + (hex ? 3 : 2);
    unsigned long codePoint = 0;
    bool overflow = false;
    const std::size_t digits = i;
    for (; i < raw.size() && IsDigit(raw[i], hex); ++i) {
        const char c = raw[i];
        // Setting bit 0x20 turns a capital into its lower-case letter: 'B' becomes 'b', and 'b' -
        // 'a' + 10 gives 11.
        const unsigned digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        codePoint = codePoint * (hex ? 16 : 10) + digit;
        // Stays set once the value has passed the last code point, so a long run of digits that
        // wraps `codePoint` back to a small number is still refused. The limit is noticed well
        // before 32 bits could wrap.
        overflow = overflow || codePoint > 0x10FFFF;
    }
    // No digit at all, as in "&#;", the end of the value, or anything but ';' after the digits.
    if (i == digits || i >= raw.size() || raw[i] != ';') {
        return Reference::kNone;
    }
    // Counts from the '&' through the ';': for "&#x41;" at 0 the digits end at 5, which gives 6.
    length = i + 1 - at;
    // Zero, the surrogates D800 to DFFF and values above 10FFFF name no character, so "&#0;" has
    // the form of a reference but is reported as invalid.
    const bool valid = !overflow && codePoint != 0 && (codePoint < 0xD800 || codePoint > 0xDFFF);
    return valid ? Reference::kCharacter : Reference::kInvalidCharacter;
}

// The text a lookup of the attribute returns, as UTF-8.
std::string LibraryReads(const TiXmlAttribute& attribute) {
    const std::string_view value = attribute.Value();
    return wide_utf8::Utf8ThroughWide(value.data(), value.data() + value.size());
}

// Works on the spelling in the file, since the parsed value no longer shows which '&' was written
// as a reference. An attribute gets at most one finding, for its first faulty '&', because the
// message already quotes the whole text as read.
void CheckAmpersands(const LoadedXmlFile& file, XmlSpans& spans, const TiXmlAttribute& attribute,
                     std::vector<Diagnostic>& found) {
    const std::optional<std::string_view> raw = RawValue(file.text, spans, attribute);
    if (!raw) {
        return;
    }
    for (std::size_t at = raw->find('&'); at != std::string::npos; at = raw->find('&', at + 1)) {
        std::size_t length = 1;
        const Reference reference = ReferenceAt(*raw, at, length);
        if (reference == Reference::kNone) {
            // At most eight bytes from the '&' on; substr stops at the end of a shorter value.
            const std::string_view context = raw->substr(at, 8);
            found.push_back(DiagnosticAt(
                file, attribute, "bare-ampersand",
                std::string(attribute.Name()) + " has a '&' that begins no reference (at " +
                    Quoted(context) + "), which the library drops: the library reads " +
                    Quoted(LibraryReads(attribute)) + "; write &amp; for a literal '&'"));
            return;
        }
        if (reference == Reference::kInvalidCharacter) {
            found.push_back(DiagnosticAt(
                file, attribute, "bare-ampersand",
                std::string(attribute.Name()) + " has " + Quoted(raw->substr(at, length)) +
                    ", which names no valid character: the library reads " +
                    Quoted(LibraryReads(attribute)) + "; write &amp; for a literal '&'"));
            return;
        }
        // Moves to the reference's last character, so the search resumes right after it. In
        // "&amp;&lt;" the first reference has length 5, `at` becomes 4 and the next search starts
        // at 5.
        at += length - 1;
    }
}

// A file saved in another encoding than it declares, or declared as Latin-1, keeps its bytes
// as they are: a host's names never match them, and texts show replacement characters.
void CheckUtf8(const LoadedXmlFile& file, const TiXmlAttribute& attribute,
               std::vector<Diagnostic>& found) {
    const std::string_view name = attribute.Name();
    // These three are compared with what a host passes, while String is only shown, hence the two
    // messages. Other attributes are left unchecked.
    const bool isName = name == "Module" || name == "Sub" || name == "ID";
    if (!isName && name != "String") {
        return;
    }
    const std::string_view value = attribute.Value();
    if (utf8::is_valid(value.begin(), value.end())) {
        return;
    }
    found.push_back(DiagnosticAt(
        file, attribute, "not-utf8",
        std::string(name) + " is not UTF-8: " +
            (isName ? "no name or key a host passes ever matches it"
                    : "the library shows a replacement character for each byte it cannot read") +
            "; save the file as UTF-8"));
}

// An optional '-' and at least one digit. "-" alone, a leading '+', spaces and hex forms fail;
// leading zeros pass, so "007" is accepted.
bool IsPlainDecimal(std::string_view id) {
    const std::size_t digits = !id.empty() && id[0] == '-' ? 1 : 0;
    if (id.size() == digits) {
        return false;
    }
    for (std::size_t i = digits; i < id.size(); ++i) {
        if (!IsDigit(id[i], false)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void CheckTexts(const LoadedXmlFile& file, std::vector<Diagnostic>& found) {
    // The entries of every Sub "Num", as LanguageFileEntries lists them.
    const TiXmlElement* root = file.document->RootElement();
    // A document without a root skips this loop, and the walk further down as well.
    for (const TiXmlElement* module = root ? root->FirstChildElement("Module") : nullptr;
         module != nullptr; module = module->NextSiblingElement("Module")) {
        for (const TiXmlElement* sub = module->FirstChildElement("Sub"); sub != nullptr;
             sub = sub->NextSiblingElement("Sub")) {
            const char* subName = sub->Attribute("Sub");
            if (subName == nullptr || std::strcmp(subName, "Num") != 0) {
                continue;
            }
            for (const TiXmlElement* ids = sub->FirstChildElement("IDS"); ids != nullptr;
                 ids = ids->NextSiblingElement("IDS")) {
                const char* id = ids->Attribute("ID");
                int value = 0;
                // Reports only an ID that does read as an integer but is not spelled as a plain
                // one. An ID that gives no number at all gets no finding here.
                if (id != nullptr && ReadXmlInteger(id, value) && !IsPlainDecimal(id)) {
                    found.push_back(DiagnosticAt(
                        file, PlaceOfAttribute(*ids, "ID"), "id-not-decimal",
                        "ID " + Quoted(id) + " is read as the number " + std::to_string(value) +
                            "; write it as " + Quoted(std::to_string(value))));
                }
            }
        }
    }
    // Every element's String and ID, wherever it stands, and the names the lookups compare; in
    // document order, as the places are found fastest.
    XmlSpans spans(file.text, *file.document);
    // Steps through nodes of every kind, as comments and text may stand between elements; only
    // elements have their attributes checked.
    const TiXmlNode* node = file.document->RootElement();
    while (node != nullptr) {
        if (const TiXmlElement* element = node->ToElement()) {
            for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
                 attribute = attribute->Next()) {
                if (std::strcmp(attribute->Name(), "String") == 0 ||
                    std::strcmp(attribute->Name(), "ID") == 0) {
                    CheckAmpersands(file, spans, *attribute, found);
                }
                CheckUtf8(file, *attribute, found);
            }
        }
        if (node->FirstChild() != nullptr) {
            node = node->FirstChild();
            continue;
        }
        // After the last node the climb passes the root and reaches the document, which has
        // neither sibling nor parent, so `node` becomes null and the walk ends. Nodes that follow
        // the root at the top level are visited too.
        while (node != nullptr && node->NextSibling() == nullptr) {
            node = node->Parent();
        }
        node = node ? node->NextSibling() : nullptr;
    }
}

}  // namespace qarvel::tool
