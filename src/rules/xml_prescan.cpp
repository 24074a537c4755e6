#include "xml_prescan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include <utf8.h>

#include "tinyxml_steps.h"

// The scan follows TinyXML 2.6's parser step for step: the same white space, names, entities,
// multi-byte steps and node kinds, so that markup hidden in attribute values, comments, CDATA or
// swallowed by a multi-byte step counts exactly as TinyXML counts it. Where TinyXML reports an
// error or stops, the scan stops too: what follows, TinyXML never reads. Anything it cannot
// vouch TinyXML reads without an error, or reads in a way a module-at-a-time parse would not
// repeat, is a doubt, and leaves the text without an outline.

namespace qarvel {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// TinyXML takes every byte from 127 up for a letter.
bool IsNameStart(char c) {
    return static_cast<unsigned char>(c) >= 127 || IsAsciiLetter(c) || c == '_';
}

bool IsNameChar(char c) {
    return static_cast<unsigned char>(c) >= 127 || IsAsciiLetter(c) || (c >= '0' && c <= '9') ||
           c == '_' || c == '-' || c == '.' || c == ':';
}

enum class NodeKind { kDeclaration, kComment, kCdata, kUnknown, kElement };

// A root's child element by its place in the text.
struct ChildSpan {
    const char* start;
    const char* contentStart;
    const char* end;
};

class TextScanner {
public:
    // `declarationAllowed`: whether a declaration may still come first at the document level.
    TextScanner(bool utf8, bool declarationAllowed)
        : utf8_(utf8), declarationAllowed_(declarationAllowed) {
        for (int byte = 0; byte < 256; ++byte) {
            const bool space = IsTinyXmlWhiteSpace(static_cast<char>(byte));
            const bool multiByte = utf8 && TinyXmlUtf8Step(static_cast<unsigned char>(byte)) > 1;
            const bool common = byte == '\0' || byte == '&';
            unsigned char flags = space ? kSpace : 0;
            // Text trims white space before it steps over a character; attribute values do not.
            if (common || byte == '<' || (multiByte && !space)) {
                flags |= kEndsPlainText;
            }
            if (common || byte == '\'' || byte == '"' || multiByte) {
                flags |= kEndsPlainValue;
            }
            if (IsNameChar(static_cast<char>(byte))) {
                flags |= kName;
            }
            classes_[static_cast<std::size_t>(byte)] = flags;
        }
    }

    int depth() const { return depth_; }
    int attributes() const { return attributes_; }
    // The encoding value of the last declaration scanned, as written; empty when it named none.
    std::string_view declaredEncoding() const { return encoding_; }
    // Whether the text scanned so far holds no element and raised no doubt.
    bool cleanWithoutElement() const { return !doubt_ && documentElements_ == 0; }
    // Whether the whole text scanned is one root element, proved as XmlPrescan::outline says.
    bool proved() const { return !doubt_ && documentElements_ == 1; }
    const std::vector<ChildSpan>& rootChildren() const { return rootChildren_; }

    // Scans nodes at the document level from p. With stopAfterDeclaration, returns just past
    // the first declaration, where TinyXML settles the encoding; otherwise returns null.
    const char* ScanDocument(const char* p, bool stopAfterDeclaration, bool* sawDeclaration) {
        *sawDeclaration = false;
        p = SkipWhiteSpace(p);
        while (p != nullptr && *p == '<') {
            const NodeKind kind = Identify(p);
            if (kind == NodeKind::kElement) {
                ++documentElements_;
                p = ScanElement(p);
            } else {
                const bool firstDeclaration =
                    kind == NodeKind::kDeclaration && declarationAllowed_ && documentElements_ == 0;
                if (kind != NodeKind::kComment && !firstDeclaration) {
                    doubt_ = true;
                }
                if (kind == NodeKind::kDeclaration) {
                    declarationAllowed_ = false;
                }
                p = SkipNode(kind, p);
                if (kind == NodeKind::kDeclaration && stopAfterDeclaration) {
                    *sawDeclaration = true;
                    return p;
                }
            }
            if (p == nullptr) {
                doubt_ = true;
                return nullptr;
            }
            p = SkipWhiteSpace(p);
        }
        // Text at the document level: TinyXML stops there without a word.
        if (p != nullptr && *p != '\0') {
            doubt_ = true;
        }
        return nullptr;
    }

private:
    // Bytes that the hot loops below step over one at a time, and those they stop at.
    static constexpr unsigned char kSpace = 1;
    static constexpr unsigned char kEndsPlainText = 2;
    static constexpr unsigned char kEndsPlainValue = 4;
    static constexpr unsigned char kName = 8;

    bool Has(char c, unsigned char flag) const {
        return (classes_[static_cast<unsigned char>(c)] & flag) != 0;
    }

    // TinyXML's SkipWhiteSpace: null at the end of the text. In UTF-8, byte-order marks and the
    // two non-characters EF BF BE / EF BF BF count as white space.
    const char* SkipWhiteSpace(const char* p) const {
        if (p == nullptr || *p == '\0') {
            return nullptr;
        }
        while (*p != '\0') {
            if (utf8_ && IsTinyXmlZeroWidth(p)) {
                p += 3;
            } else if (Has(*p, kSpace)) {
                ++p;
            } else {
                break;
            }
        }
        return p;
    }

    // TinyXML lowers every byte in either mode: its UTF-8 test for ASCII is true of any
    // signed char.
    static int ToLower(char c) { return std::tolower(static_cast<unsigned char>(c)); }

    static bool StartsWith(const char* p, const char* tag, bool ignoreCase = false) {
        for (; *tag != '\0'; ++p, ++tag) {
            if (*p == '\0' || (ignoreCase ? ToLower(*p) != ToLower(*tag) : *p != *tag)) {
                return false;
            }
        }
        return true;
    }

    static NodeKind Identify(const char* p) {
        if (StartsWith(p, "<?xml", true)) {
            return NodeKind::kDeclaration;
        }
        if (StartsWith(p, "<!--")) {
            return NodeKind::kComment;
        }
        if (StartsWith(p, "<![CDATA[")) {
            return NodeKind::kCdata;
        }
        if (StartsWith(p, "<!")) {
            return NodeKind::kUnknown;
        }
        return IsNameStart(p[1]) ? NodeKind::kElement : NodeKind::kUnknown;
    }

    const char* ReadName(const char* p) const {
        if (p == nullptr || !IsNameStart(*p)) {
            return nullptr;
        }
        while (Has(*p, kName)) {
            ++p;
        }
        return p;
    }

    // One character of text as TinyXML's GetChar steps over it; null for a malformed entity.
    // Printable ASCII other than '&' is one byte in either mode: the common case first.
    const char* NextChar(const char* p) const {
        if (*p > ' ' && *p < 127 && *p != '&') {
            return p + 1;
        }
        const int length = utf8_ ? TinyXmlUtf8Step(static_cast<unsigned char>(*p)) : 1;
        if (length > 1) {
            return p + length;
        }
        return *p == '&' ? TinyXmlEntityEnd(p) : p + 1;
    }

    // Characters up to `end` or the end of the text, bytes without `stops` one at a time, the
    // others as NextChar steps; null for a malformed entity.
    const char* SkipCharacters(const char* p, unsigned char stops, char end) const {
        for (;;) {
            while (!Has(*p, stops)) {
                ++p;
            }
            if (*p == end || *p == '\0') {
                return p;
            }
            p = NextChar(p);
            if (p == nullptr) {
                return nullptr;
            }
        }
    }

    // An attribute: name, '=', a quoted value (with entities) or an unquoted one. The value's
    // bytes as written, between any quotes, go to `value` when asked for.
    // Its name goes to `name` when asked for.
    const char* SkipAttribute(const char* p, std::string_view* value = nullptr,
                              std::string_view* name = nullptr) const {
        const char* nameStart = SkipWhiteSpace(p);
        p = ReadName(nameStart);
        if (p == nullptr || *p == '\0') {
            return nullptr;
        }
        if (name != nullptr) {
            *name = std::string_view(nameStart, static_cast<std::size_t>(p - nameStart));
        }
        p = SkipWhiteSpace(p);
        if (p == nullptr || *p != '=') {
            return nullptr;
        }
        p = SkipWhiteSpace(p + 1);
        if (p == nullptr) {
            return nullptr;
        }
        const char* valueStart = *p == '\'' || *p == '"' ? p + 1 : p;
        if (*p == '\'' || *p == '"') {
            const char quote = *p;
            p = SkipCharacters(p + 1, kEndsPlainValue, quote);
            if (p == nullptr || *p == '\0' || p[1] == '\0') {
                return nullptr;
            }
            if (value != nullptr) {
                *value = std::string_view(valueStart, static_cast<std::size_t>(p - valueStart));
            }
            return p + 1;
        }
        while (*p != '\0' && !Has(*p, kSpace) && *p != '/' && *p != '>') {
            if (*p == '\'' || *p == '"') {
                return nullptr;
            }
            ++p;
        }
        if (value != nullptr) {
            *value = std::string_view(valueStart, static_cast<std::size_t>(p - valueStart));
        }
        return p;
    }

    // Text up to the next '<', which is returned.
    const char* SkipText(const char* p) const {
        p = SkipWhiteSpace(p);
        if (p != nullptr) {
            p = SkipCharacters(p, kEndsPlainText, '<');
        }
        if (p == nullptr || *p == '\0' || p[1] == '\0') {
            return nullptr;
        }
        return p;
    }

    // Past `end`, or at the text's end when `end` is not found, as `found` tells.
    static const char* SkipPast(const char* p, const char* end, bool* found) {
        const std::size_t length = std::strlen(end);
        while (*p != '\0' && std::strncmp(p, end, length) != 0) {
            ++p;
        }
        *found = *p != '\0';
        return *found ? p + length : p;
    }

    // Records the value of the last attribute whose name starts with "encoding": TinyXML takes
    // each such attribute for the encoding.
    const char* SkipDeclaration(const char* p) {
        p += 5;
        while (p != nullptr && *p != '\0') {
            if (*p == '>') {
                return p + 1;
            }
            p = SkipWhiteSpace(p);
            if (p == nullptr || *p == '\0') {
                break;
            }
            if (StartsWith(p, "encoding", true)) {
                std::string_view value;
                p = SkipAttribute(p, &value);
                encoding_ = value;
            } else if (StartsWith(p, "version", true) || StartsWith(p, "standalone", true)) {
                p = SkipAttribute(p);
            } else {
                while (*p != '\0' && *p != '>' && !Has(*p, kSpace)) {
                    ++p;
                }
            }
        }
        return nullptr;
    }

    const char* SkipNode(NodeKind kind, const char* p) {
        bool found = false;
        switch (kind) {
            case NodeKind::kDeclaration:
                return SkipDeclaration(p);
            case NodeKind::kComment:
                // TinyXML takes the rest of the text into a comment left open, and says nothing.
                p = SkipPast(p + 4, "-->", &found);
                doubt_ = doubt_ || !found;
                return p;
            case NodeKind::kCdata:
                p = SkipPast(p + 9, "]]>", &found);
                // TinyXML takes CDATA that ends the text for an error.
                return *p != '\0' ? p : nullptr;
            case NodeKind::kUnknown:
                p = std::strchr(p + 1, '>');
                return p != nullptr ? p + 1 : nullptr;
            case NodeKind::kElement:
                break;
        }
        return nullptr;
    }

    // A start tag up to and past its '>' or "/>"; the name and whether it was empty are set.
    const char* SkipStartTag(const char* p, std::string_view* name, bool* empty) {
        const char* nameStart = SkipWhiteSpace(p + 1);
        p = ReadName(nameStart);
        if (p == nullptr || *p == '\0') {
            return nullptr;
        }
        *name = std::string_view(nameStart, static_cast<std::size_t>(p - nameStart));
        attributeNames_.clear();
        for (int count = 1;; ++count) {
            p = SkipWhiteSpace(p);
            if (p == nullptr) {
                return nullptr;
            }
            if (*p == '/' || *p == '>') {
                *empty = *p == '/';
                if (*empty && p[1] != '>') {
                    return nullptr;
                }
                return p + (*empty ? 2 : 1);
            }
            attributes_ = std::max(attributes_, count);
            if (attributes_ > kMaxXmlAttributes) {
                return nullptr;
            }
            std::string_view attributeName;
            p = SkipAttribute(p, nullptr, &attributeName);
            if (p == nullptr || *p == '\0') {
                return nullptr;
            }
            // TinyXML refuses an element that names an attribute twice.
            if (std::find(attributeNames_.begin(), attributeNames_.end(), attributeName) !=
                attributeNames_.end()) {
                doubt_ = true;
            }
            attributeNames_.push_back(attributeName);
        }
    }

    // "</name", white space, '>'.
    const char* SkipEndTag(const char* p, std::string_view name) const {
        if (std::strncmp(p + 2, name.data(), name.size()) != 0) {
            return nullptr;
        }
        p = SkipWhiteSpace(p + 2 + name.size());
        return p != nullptr && *p == '>' ? p + 1 : nullptr;
    }

    // An element and everything in it, with a stack of open names in place of recursion. The
    // root's child elements are noted as they end.
    const char* ScanElement(const char* p) {
        std::vector<std::string_view> open;
        for (;;) {
            depth_ = std::max(depth_, static_cast<int>(open.size()) + 1);
            if (depth_ > kMaxXmlNesting) {
                return nullptr;
            }
            std::string_view name;
            bool empty = false;
            const char* start = p;
            p = SkipStartTag(p, &name, &empty);
            if (p == nullptr) {
                return nullptr;
            }
            if (open.size() == 1) {
                rootChildren_.push_back({start, p, p});
            }
            if (!empty) {
                open.push_back(name);
            } else if (open.empty()) {
                return p;
            }
            // The content of the innermost open element, up to a nested element's start.
            for (;;) {
                p = SkipWhiteSpace(p);
                if (p == nullptr) {
                    return nullptr;
                }
                // Directly in a child of the root, only elements and comments are parsed one
                // at a time.
                const bool inRootChild = open.size() == 2;
                if (*p != '<') {
                    doubt_ = doubt_ || inRootChild;
                    p = SkipText(p);
                } else if (StartsWith(p, "</")) {
                    p = SkipEndTag(p, open.back());
                    open.pop_back();
                    if (p != nullptr && inRootChild) {
                        rootChildren_.back().end = p;
                    }
                    if (p == nullptr || open.empty()) {
                        return p;
                    }
                } else {
                    const NodeKind kind = Identify(p);
                    if (kind == NodeKind::kElement) {
                        break;
                    }
                    if (kind != NodeKind::kComment && (kind != NodeKind::kCdata || inRootChild)) {
                        doubt_ = true;
                    }
                    p = SkipNode(kind, p);
                }
                if (p == nullptr) {
                    return nullptr;
                }
            }
        }
    }

    bool utf8_;
    std::array<unsigned char, 256> classes_{};
    int depth_ = 0;
    int attributes_ = 0;
    std::string_view encoding_;
    bool declarationAllowed_;
    bool doubt_ = false;
    int documentElements_ = 0;
    std::vector<ChildSpan> rootChildren_;
    std::vector<std::string_view> attributeNames_;  // of the start tag being scanned
};

bool StartsWithByteOrderMark(const char* text) {
    return std::strncmp(text, "\xef\xbb\xbf", 3) == 0;
}

// Byte by byte and UTF-8 reading differ only at bytes that start a UTF-8 sequence (the marks
// TinyXML skips as white space among them).
bool HasMultiByteLead(const char* text) {
    const std::size_t length = std::strlen(text);
    return std::any_of(text, text + length,
                       [](char c) { return TinyXmlUtf8Step(static_cast<unsigned char>(c)) > 1; });
}

enum class Reading { kUtf8, kBytes, kEither };

// How TinyXML reads on after a declaration. A value with a reference in it is decoded by
// TinyXML, so either reading is possible.
Reading ReadingAfterDeclaration(std::string_view encoding) {
    if (encoding.find('&') != std::string_view::npos) {
        return Reading::kEither;
    }
    return TinyXmlReadsUtf8After(encoding) ? Reading::kUtf8 : Reading::kBytes;
}

void Take(const TextScanner& scanner, XmlPrescan* result) {
    result->depth = std::max(result->depth, scanner.depth());
    result->attributes = std::max(result->attributes, scanner.attributes());
}

TextScanner ScanRest(const char* rest, bool utf8, bool declarationAllowed, XmlPrescan* result) {
    TextScanner scanner(utf8, declarationAllowed);
    bool sawDeclaration = false;
    scanner.ScanDocument(rest, false, &sawDeclaration);
    Take(scanner, result);
    return scanner;
}

// The outline of a text whose whole document level the scanner read, when it proved one.
void TakeOutline(const TextScanner& scanner, const char* text, TiXmlEncoding encoding,
                 XmlPrescan* result) {
    if (!scanner.proved()) {
        return;
    }
    XmlOutline outline;
    outline.encoding = encoding;
    outline.rootChildren.reserve(scanner.rootChildren().size());
    for (const ChildSpan& child : scanner.rootChildren()) {
        outline.rootChildren.push_back({static_cast<std::size_t>(child.start - text),
                                        static_cast<std::size_t>(child.contentStart - text),
                                        static_cast<std::size_t>(child.end - text)});
    }
    result->outline = std::move(outline);
}

}  // namespace

bool UndeclaredTextIsUtf8(const char* text) {
    return utf8::is_valid(text, text + std::strlen(text));
}

XmlPrescan PrescanXml(const char* text) {
    XmlPrescan result;
    if (StartsWithByteOrderMark(text)) {
        const TextScanner scanner = ScanRest(text, true, true, &result);
        TakeOutline(scanner, text, TIXML_ENCODING_UTF8, &result);
        return result;
    }
    // Until a declaration names an encoding, TinyXML reads byte by byte.
    const bool readingsAgree = !HasMultiByteLead(text);
    TextScanner bytewise(readingsAgree, true);
    bool sawDeclaration = false;
    const char* rest = bytewise.ScanDocument(text, true, &sawDeclaration);
    if (!sawDeclaration) {
        // A file saved in a legacy code page is no UTF-8 file: TinyXML reads it byte by byte,
        // as it does by itself, and its ASCII stays intact.
        const bool utf8 = readingsAgree || UndeclaredTextIsUtf8(text);
        if (utf8) {
            result.encoding = TIXML_ENCODING_UTF8;
        }
        if (utf8 && !readingsAgree) {
            const TextScanner scanner = ScanRest(text, true, true, &result);
            TakeOutline(scanner, text, result.encoding, &result);
        } else {
            Take(bytewise, &result);
            TakeOutline(bytewise, text, result.encoding, &result);
        }
        return result;
    }
    Take(bytewise, &result);
    if (rest != nullptr) {
        const Reading reading = ReadingAfterDeclaration(bytewise.declaredEncoding());
        // Only a declaration, and comments, stand before the root of an outlined text.
        const bool outlined = reading != Reading::kEither && bytewise.cleanWithoutElement();
        if (reading != Reading::kBytes) {
            const TextScanner scanner = ScanRest(rest, true, false, &result);
            if (outlined) {
                TakeOutline(scanner, text, TIXML_ENCODING_UTF8, &result);
            }
        }
        if (reading != Reading::kUtf8) {
            const TextScanner scanner = ScanRest(rest, false, false, &result);
            if (outlined) {
                TakeOutline(scanner, text, TIXML_ENCODING_LEGACY, &result);
            }
        }
    }
    return result;
}

}  // namespace qarvel
