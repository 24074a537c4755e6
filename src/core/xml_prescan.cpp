#include "core/xml_prescan.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

// The scan follows TinyXML 2.6's parser step for step: the same white space, names, entities,
// multi-byte steps and node kinds, so that markup hidden in attribute values, comments, CDATA or
// swallowed by a multi-byte step counts exactly as TinyXML counts it. Where TinyXML reports an
// error or stops, the scan stops too: what follows, TinyXML never reads.

namespace qarvel {

namespace {

constexpr unsigned char kUtf8Lead0 = 0xefU;

// Bytes in the UTF-8 sequence a lead byte starts, by TinyXML's table: invalid bytes count one.
int Utf8StepLength(unsigned char lead) {
    if (lead >= 0xc2 && lead <= 0xdf) {
        return 2;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        return 4;
    }
    return 1;
}

bool IsWhiteSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r';
}

// TinyXML takes every byte from 127 up for a letter.
bool IsNameStart(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 127 ? std::isalpha(byte) != 0 : true) || c == '_';
}

bool IsNameChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 127 ? std::isalnum(byte) != 0 : true) || c == '_' || c == '-' || c == '.' ||
           c == ':';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

enum class NodeKind { kDeclaration, kComment, kCdata, kUnknown, kElement };

class TextScanner {
public:
    explicit TextScanner(bool utf8) : utf8_(utf8) {}

    int depth() const { return depth_; }
    int attributes() const { return attributes_; }

    // Scans nodes at the document level from p. With stopAfterDeclaration, returns just past
    // the first declaration, where TinyXML settles the encoding; otherwise returns null.
    const char* ScanDocument(const char* p, bool stopAfterDeclaration, bool* sawDeclaration) {
        *sawDeclaration = false;
        p = SkipWhiteSpace(p);
        while (p != nullptr && *p == '<') {
            const NodeKind kind = Identify(p);
            if (kind == NodeKind::kElement) {
                p = ScanElement(p);
            } else {
                p = SkipNode(kind, p);
                if (kind == NodeKind::kDeclaration && stopAfterDeclaration) {
                    *sawDeclaration = true;
                    return p;
                }
            }
            p = SkipWhiteSpace(p);
        }
        return nullptr;
    }

private:
    // TinyXML's SkipWhiteSpace: null at the end of the text. In UTF-8, byte-order marks and the
    // two non-characters EF BF BE / EF BF BF count as white space.
    const char* SkipWhiteSpace(const char* p) const {
        if (p == nullptr || *p == '\0') {
            return nullptr;
        }
        while (*p != '\0') {
            const auto* u = reinterpret_cast<const unsigned char*>(p);
            if (utf8_ && u[0] == kUtf8Lead0 &&
                ((u[1] == 0xbbU && u[2] == 0xbfU) || (u[1] == 0xbfU && u[2] == 0xbeU) ||
                 (u[1] == 0xbfU && u[2] == 0xbfU))) {
                p += 3;
            } else if (IsWhiteSpace(*p)) {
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

    static const char* ReadName(const char* p) {
        if (p == nullptr || !IsNameStart(*p)) {
            return nullptr;
        }
        while (IsNameChar(*p)) {
            ++p;
        }
        return p;
    }

    // One character of text as TinyXML's GetChar steps over it; null for a malformed entity.
    const char* NextChar(const char* p) const {
        const int length = utf8_ ? Utf8StepLength(static_cast<unsigned char>(*p)) : 1;
        if (length > 1) {
            return p + length;
        }
        return *p == '&' ? SkipEntity(p) : p + 1;
    }

    // A numeric reference runs to the next ';', whatever lies between, and is valid when the
    // digits after its last 'x' (or '#') are; named ones are the five of XML.
    static const char* SkipEntity(const char* p) {
        if (p[1] == '#' && p[2] != '\0') {
            const bool hex = p[2] == 'x';
            if (hex && p[3] == '\0') {
                return nullptr;
            }
            const char* end = std::strchr(p + (hex ? 3 : 2), ';');
            if (end == nullptr) {
                return nullptr;
            }
            for (const char* q = end - 1; *q != (hex ? 'x' : '#'); --q) {
                if (hex ? !IsHexDigit(*q) : !(*q >= '0' && *q <= '9')) {
                    return nullptr;
                }
            }
            return end + 1;
        }
        for (const char* name : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
            const std::size_t length = std::strlen(name);
            if (std::strncmp(name, p, length) == 0) {
                return p + length;
            }
        }
        return p + 1;
    }

    // An attribute: name, '=', a quoted value (with entities) or an unquoted one.
    const char* SkipAttribute(const char* p) const {
        p = ReadName(SkipWhiteSpace(p));
        if (p == nullptr || *p == '\0') {
            return nullptr;
        }
        p = SkipWhiteSpace(p);
        if (p == nullptr || *p != '=') {
            return nullptr;
        }
        p = SkipWhiteSpace(p + 1);
        if (p == nullptr) {
            return nullptr;
        }
        if (*p == '\'' || *p == '"') {
            const char quote = *p++;
            while (p != nullptr && *p != '\0' && *p != quote) {
                p = NextChar(p);
            }
            if (p == nullptr || *p == '\0' || p[1] == '\0') {
                return nullptr;
            }
            return p + 1;
        }
        while (*p != '\0' && !IsWhiteSpace(*p) && *p != '/' && *p != '>') {
            if (*p == '\'' || *p == '"') {
                return nullptr;
            }
            ++p;
        }
        return p;
    }

    // Text up to the next '<', which is returned.
    const char* SkipText(const char* p) const {
        p = SkipWhiteSpace(p);
        while (p != nullptr && *p != '\0' && *p != '<') {
            p = IsWhiteSpace(*p) ? p + 1 : NextChar(p);
        }
        if (p == nullptr || *p == '\0' || p[1] == '\0') {
            return nullptr;
        }
        return p;
    }

    static const char* SkipPast(const char* p, const char* end) {
        const std::size_t length = std::strlen(end);
        while (*p != '\0' && std::strncmp(p, end, length) != 0) {
            ++p;
        }
        return *p != '\0' ? p + length : p;
    }

    const char* SkipDeclaration(const char* p) const {
        p += 5;
        while (p != nullptr && *p != '\0') {
            if (*p == '>') {
                return p + 1;
            }
            p = SkipWhiteSpace(p);
            if (p == nullptr || *p == '\0') {
                break;
            }
            if (StartsWith(p, "version", true) || StartsWith(p, "encoding", true) ||
                StartsWith(p, "standalone", true)) {
                p = SkipAttribute(p);
            } else {
                while (*p != '\0' && *p != '>' && !IsWhiteSpace(*p)) {
                    ++p;
                }
            }
        }
        return nullptr;
    }

    const char* SkipNode(NodeKind kind, const char* p) const {
        switch (kind) {
            case NodeKind::kDeclaration:
                return SkipDeclaration(p);
            case NodeKind::kComment:
                return SkipPast(p + 4, "-->");
            case NodeKind::kCdata:
                p = SkipPast(p + 9, "]]>");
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
            p = SkipAttribute(p);
            if (p == nullptr || *p == '\0') {
                return nullptr;
            }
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

    // An element and everything in it, with a stack of open names in place of recursion.
    const char* ScanElement(const char* p) {
        std::vector<std::string_view> open;
        for (;;) {
            depth_ = std::max(depth_, static_cast<int>(open.size()) + 1);
            if (depth_ > kMaxXmlNesting) {
                return nullptr;
            }
            std::string_view name;
            bool empty = false;
            p = SkipStartTag(p, &name, &empty);
            if (p == nullptr) {
                return nullptr;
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
                if (*p != '<') {
                    p = SkipText(p);
                } else if (StartsWith(p, "</")) {
                    p = SkipEndTag(p, open.back());
                    open.pop_back();
                    if (p == nullptr || open.empty()) {
                        return p;
                    }
                } else {
                    const NodeKind kind = Identify(p);
                    if (kind == NodeKind::kElement) {
                        break;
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
    int depth_ = 0;
    int attributes_ = 0;
};

bool StartsWithByteOrderMark(const char* text) {
    return std::strncmp(text, "\xef\xbb\xbf", 3) == 0;
}

// Scans from the document level; returns where the first declaration ends when asked to stop
// there, null otherwise.
const char* Scan(const char* text, bool utf8, bool stopAfterDeclaration, bool* sawDeclaration,
                 XmlPrescan* result) {
    TextScanner scanner(utf8);
    const char* rest = scanner.ScanDocument(text, stopAfterDeclaration, sawDeclaration);
    result->depth = std::max(result->depth, scanner.depth());
    result->attributes = std::max(result->attributes, scanner.attributes());
    return rest;
}

}  // namespace

XmlPrescan PrescanXml(const char* text) {
    XmlPrescan result;
    bool sawDeclaration = false;
    if (StartsWithByteOrderMark(text)) {
        Scan(text, true, false, &sawDeclaration, &result);
        return result;
    }
    // Until a declaration names an encoding, TinyXML reads byte by byte.
    XmlPrescan bytewise;
    const char* rest = Scan(text, false, true, &sawDeclaration, &bytewise);
    if (!sawDeclaration) {
        Scan(text, true, false, &sawDeclaration, &result);
        result.encoding = TIXML_ENCODING_UTF8;
        return result;
    }
    // The declaration's encoding decides how the rest is read; either reading must stay within
    // the limits.
    result = bytewise;
    if (rest != nullptr) {
        Scan(rest, true, false, &sawDeclaration, &result);
        Scan(rest, false, false, &sawDeclaration, &result);
    }
    return result;
}

}  // namespace qarvel
