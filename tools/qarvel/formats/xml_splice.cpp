#include "formats/xml_splice.h"

#include <utf8.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "formats/xml_spans.h"
#include "formats/xml_writer.h"
#include "tinyxml_steps.h"
#include "xml_prescan.h"

namespace qarvel::tool {

namespace {

bool IsIndent(char c) {
    return c == ' ' || c == '\t';
}

bool AllIndent(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsIndent);
}

// A value as TinyXML and every strict XML reader read it back, spelled as the file spells its
// values: markup characters and the quote as entities, control characters, line breaks and tabs
// among them, as references, which a strict reader would otherwise normalise to spaces. Where
// TinyXML reads UTF-8, a lead byte takes the bytes of its step with it, whatever they are, and so
// they are written as they are; nothing for a value whose last step runs past its end, as it
// would take the closing quote.
std::optional<std::string> Escaped(std::string_view value, char quote, const XmlLayout& layout,
                                   bool utf8) {
    std::string escaped;
    escaped.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        const char c = value[i];
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t step = utf8 ? static_cast<std::size_t>(TinyXmlUtf8Step(byte)) : 1;
        if (step > 1) {
            if (i + step > value.size()) {
                return std::nullopt;
            }
            escaped.append(value.substr(i, step));
            i += step;
            continue;
        }
        if (c == '&') {
            escaped += "&amp;";
        } else if (c == '<') {
            escaped += "&lt;";
        } else if (c == '>' && layout.greaterThanAsEntity) {
            escaped += "&gt;";
        } else if (c == '"' && quote == '"') {
            escaped += "&quot;";
        } else if (c == '\'' && quote == '\'') {
            escaped += "&apos;";
        } else if (byte < 0x20) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            escaped += layout.decimalCharacterReferences
                           ? "&#" + std::to_string(byte) + ";"
                           : std::string{'&', '#', 'x', kHex[byte >> 4], kHex[byte & 0xF], ';'};
        } else {
            escaped += c;
        }
        ++i;
    }
    return escaped;
}

bool SameAttributes(const TiXmlElement& original, const TiXmlElement& edited) {
    std::size_t count = 0;
    for (const TiXmlAttribute* attribute = edited.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next(), ++count) {
        const char* value = original.Attribute(attribute->Name());
        if (value == nullptr || std::strcmp(value, attribute->Value()) != 0) {
            return false;
        }
    }
    for (const TiXmlAttribute* attribute = original.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        if (count-- == 0) {
            return false;
        }
    }
    return count == 0;
}

struct Edit {
    std::size_t start;  // in the parsed text, as `end`
    std::size_t end;
    std::string bytes;
};

class Splicer {
public:
    Splicer(const std::string& bytes, const std::string& text, const TiXmlDocument& original)
        : bytes_(bytes), text_(text), spans_(text, original), layout_(LayoutOf(bytes)) {
        // Where the loader made a CR LF one LF, by that LF's place in the text.
        for (std::size_t i = 0, at = 0; i < bytes.size() && at < text.size(); ++i, ++at) {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                joined_.push_back(at);
                ++i;
            }
        }
        lineStarts_.push_back(0);
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + 1)) {
            lineStarts_.push_back(at + 1);
        }
        quote_ = firstQuote(original.RootElement());
    }

    // The edited node's children placed among the original's.
    bool children(const TiXmlNode& original, const TiXmlNode& edited) {
        const TiXmlNode* old = original.FirstChild();
        const TiXmlNode* lastKept = nullptr;
        std::vector<const TiXmlElement*> added;
        for (const TiXmlNode* node = edited.FirstChild(); node != nullptr;
             node = node->NextSibling()) {
            if (node->Row() <= 0) {
                const TiXmlElement* element = node->ToElement();
                if (element == nullptr) {
                    return false;
                }
                added.push_back(element);
                continue;
            }
            // Nodes keep their order; those the edit passed over are gone.
            while (old != nullptr &&
                   (old->Row() != node->Row() || old->Column() != node->Column())) {
                if (!remove(*old)) {
                    return false;
                }
                old = old->NextSibling();
            }
            if (old == nullptr) {
                return false;
            }
            if (!added.empty() && !insert(original, lastKept, old, added)) {
                return false;
            }
            added.clear();
            if (!same(*old, *node)) {
                return false;
            }
            lastKept = old;
            old = old->NextSibling();
        }
        for (; old != nullptr; old = old->NextSibling()) {
            if (!remove(*old)) {
                return false;
            }
        }
        return added.empty() || insert(original, lastKept, nullptr, added);
    }

    std::optional<std::string> result() {
        std::stable_sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) {
            return a.start != b.start ? a.start < b.start : a.end < b.end;
        });
        std::string spliced;
        spliced.reserve(bytes_.size());
        std::size_t cursor = 0;
        for (const Edit& edit : edits_) {
            if (edit.end < edit.start) {
                return std::nullopt;
            }
            // Removals may overlap where each takes the bytes between two removed nodes.
            if (edit.start < cursor) {
                if (!edit.bytes.empty() || edit.start == edit.end) {
                    return std::nullopt;
                }
                cursor = std::max(cursor, edit.end);
                continue;
            }
            spliced.append(bytes_, byteOf(cursor), byteOf(edit.start) - byteOf(cursor));
            spliced += edit.bytes;
            cursor = edit.end;
        }
        // What follows the text, after a NUL the loader stopped at, stays too.
        spliced.append(bytes_, byteOf(cursor), std::string::npos);
        return spliced;
    }

private:
    std::size_t byteOf(std::size_t at) const {
        const auto before = std::lower_bound(joined_.begin(), joined_.end(), at);
        return at + static_cast<std::size_t>(before - joined_.begin());
    }

    std::string bytesBetween(std::size_t start, std::size_t end) const {
        return bytes_.substr(byteOf(start), byteOf(end) - byteOf(start));
    }

    // Found in a table of line starts, however long the line.
    std::size_t lineStart(std::size_t at) const {
        return *std::prev(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at));
    }

    // At the line's LF, or the end of the text.
    std::size_t lineEnd(std::size_t at) const {
        const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at);
        return next == lineStarts_.end() ? text_.size() : *next - 1;
    }

    // The white space before a node that begins its line.
    std::optional<std::string> indentOf(std::size_t start) const {
        const std::size_t line = lineStart(start);
        if (!AllIndent(std::string_view(text_).substr(line, start - line))) {
            return std::nullopt;
        }
        return text_.substr(line, start - line);
    }

    // The line break that ends the line before, as the file spells it.
    std::string lineBreakBefore(std::size_t start) const {
        const std::size_t line = lineStart(start);
        return line == 0 ? layout_.lineBreak : bytesBetween(line - 1, line);
    }

    char firstQuote(const TiXmlElement* element) {
        for (; element != nullptr; element = element->FirstChildElement()) {
            if (const TiXmlAttribute* attribute = element->FirstAttribute()) {
                const std::optional<AttributeSpan> span = spans_.SpanOf(*attribute);
                return span && span->quote != '\0' ? span->quote : '"';
            }
        }
        return '"';
    }

    // For a value written at `at`.
    std::optional<std::string> escaped(std::string_view value, char quote, std::size_t at) const {
        return Escaped(value, quote, layout_, spans_.ReadsUtf8At(at));
    }

    bool same(const TiXmlNode& original, const TiXmlNode& edited) {
        if (original.Type() != edited.Type() ||
            std::strcmp(original.Value(), edited.Value()) != 0) {
            return false;
        }
        if (const TiXmlElement* element = original.ToElement()) {
            return attributes(*element, *edited.ToElement()) && children(original, edited);
        }
        if (const TiXmlText* text = original.ToText()) {
            return text->CDATA() == edited.ToText()->CDATA();
        }
        if (const TiXmlDeclaration* declaration = original.ToDeclaration()) {
            const TiXmlDeclaration& other = *edited.ToDeclaration();
            return std::strcmp(declaration->Version(), other.Version()) == 0 &&
                   std::strcmp(declaration->Encoding(), other.Encoding()) == 0 &&
                   std::strcmp(declaration->Standalone(), other.Standalone()) == 0;
        }
        return original.FirstChild() == nullptr && edited.FirstChild() == nullptr;
    }

    // Values changed in place, attributes removed with the space before them, and attributes
    // added after the last, each as the one before it is spelled.
    bool attributes(const TiXmlElement& original, const TiXmlElement& edited) {
        if (SameAttributes(original, edited)) {
            return true;
        }
        const std::optional<StartTag> tag = spans_.StartTagOf(original);
        if (!tag) {
            return false;
        }
        char quote = quote_;
        std::string separator = " ";
        for (const TiXmlAttribute* attribute = original.FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            const std::optional<AttributeSpan> span = spans_.SpanOf(*attribute);
            if (!span) {
                return false;
            }
            std::size_t spaceStart = span->start;
            while (spaceStart > 0 && IsTinyXmlWhiteSpace(text_[spaceStart - 1])) {
                --spaceStart;
            }
            const std::string space = bytesBetween(spaceStart, span->start);
            if (!space.empty() && space.find_first_not_of(" \t\r\n") == std::string::npos) {
                separator = space;
            }
            const char* value = edited.Attribute(attribute->Name());
            if (value == nullptr) {
                // The space before goes too, unless the next attribute follows without one.
                const char next = span->end < text_.size() ? text_[span->end] : '\0';
                const bool joined = !IsTinyXmlWhiteSpace(next) && next != '/' && next != '>';
                edits_.push_back({joined ? span->start : spaceStart, span->end, {}});
            } else if (std::strcmp(value, attribute->Value()) != 0) {
                const char valueQuote = span->quote != '\0' ? span->quote : quote;
                std::optional<std::string> spelled = escaped(value, valueQuote, span->valueStart);
                if (!spelled) {
                    return false;
                }
                if (span->quote == '\0') {
                    spelled = valueQuote + *spelled + valueQuote;
                }
                edits_.push_back({span->valueStart, span->valueEnd, std::move(*spelled)});
            }
            if (span->quote != '\0') {
                quote = span->quote;
            }
        }
        std::string added;
        for (const TiXmlAttribute* attribute = edited.FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            if (original.Attribute(attribute->Name()) == nullptr) {
                const std::optional<std::string> spelled =
                    escaped(attribute->Value(), quote, tag->attributesEnd);
                if (!spelled) {
                    return false;
                }
                added += separator + attribute->Name() + "=" + quote + *spelled + quote;
            }
        }
        if (!added.empty()) {
            // An empty value without quotes, which only the tag's end may follow, gets quotes.
            const TiXmlAttribute* last = original.LastAttribute();
            const std::optional<AttributeSpan> lastSpan =
                last != nullptr ? spans_.SpanOf(*last) : std::nullopt;
            if (lastSpan && lastSpan->quote == '\0' && lastSpan->valueStart == lastSpan->valueEnd &&
                edited.Attribute(last->Name()) != nullptr && *last->Value() == '\0') {
                edits_.push_back({lastSpan->valueStart, lastSpan->valueEnd, {quote, quote}});
            }
            edits_.push_back({tag->attributesEnd, tag->attributesEnd, std::move(added)});
        }
        return true;
    }

    // Where the bytes before a node that belong to no node begin: after the node before it, or
    // after its parent's start tag.
    std::optional<std::size_t> gapBefore(const TiXmlNode& node, std::size_t start) {
        if (const TiXmlNode* previous = node.PreviousSibling()) {
            return spans_.EndOf(*previous);
        }
        const TiXmlElement* parent = node.Parent() ? node.Parent()->ToElement() : nullptr;
        if (parent == nullptr) {
            return start;  // the document's own bytes before its first node stay
        }
        const std::optional<StartTag> tag = spans_.StartTagOf(*parent);
        return tag ? std::optional<std::size_t>(tag->end) : std::nullopt;
    }

    // Where the bytes after a node that belong to no node end: at the next node, or at its
    // parent's end tag.
    std::optional<std::size_t> gapAfter(const TiXmlNode& node, std::size_t end) {
        if (const TiXmlNode* next = node.NextSibling()) {
            return spans_.StartOf(*next);
        }
        if (node.Parent() == nullptr || node.Parent()->ToElement() == nullptr) {
            return end;
        }
        const std::size_t endTag = text_.find("</", end);
        return endTag != std::string::npos ? std::optional<std::size_t>(endTag) : std::nullopt;
    }

    // A node goes with its line when nothing else stands on it. Beside it TinyXML may have
    // dropped texts of white space written as references, or empty CDATA sections; those go
    // with it, so that they never join a text the node kept apart from them.
    bool remove(const TiXmlNode& node) {
        const std::optional<std::size_t> start = spans_.StartOf(node);
        const std::optional<std::size_t> end = start ? spans_.EndOf(node) : std::nullopt;
        const std::optional<std::size_t> before = end ? gapBefore(node, *start) : std::nullopt;
        const std::optional<std::size_t> after = before ? gapAfter(node, *end) : std::nullopt;
        if (!after || *before > *start || *after < *end) {
            return false;
        }
        const std::string_view text(text_);
        const auto plain = [&text](std::size_t from, std::size_t to) {
            return text.substr(from, to - from).find_first_not_of(" \t\n") ==
                   std::string_view::npos;
        };
        const bool plainBefore = plain(*before, *start);
        const bool plainAfter = plain(*end, *after);
        const std::size_t line = lineStart(*start);
        const std::size_t lineBreak = lineEnd(*end);
        if (plainBefore && plainAfter && AllIndent(text.substr(line, *start - line)) &&
            AllIndent(text.substr(*end, lineBreak - *end))) {
            edits_.push_back({line, std::min(lineBreak + 1, text_.size()), {}});
        } else {
            edits_.push_back({plainBefore ? *start : *before, plainAfter ? *end : *after, {}});
        }
        return true;
    }

    // The element at `indent` on lines broken by `lineBreak`, its children a unit deeper; all on
    // one line when the line break is empty.
    std::optional<std::string> print(const TiXmlElement& element, const std::string& indent,
                                     const std::string& lineBreak, std::size_t at) const {
        std::string printed = std::string("<") + element.Value();
        for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            const std::optional<std::string> spelled = escaped(attribute->Value(), quote_, at);
            if (!spelled) {
                return std::nullopt;
            }
            printed += std::string(" ") + attribute->Name() + "=" + quote_ + *spelled + quote_;
        }
        if (element.FirstChild() == nullptr) {
            return printed + (layout_.spaceBeforeEmptyElementEnd ? " />" : "/>");
        }
        printed += ">";
        const std::string inner = lineBreak.empty() ? indent : indent + layout_.indent;
        for (const TiXmlNode* child = element.FirstChild(); child != nullptr;
             child = child->NextSibling()) {
            const TiXmlElement* childElement = child->ToElement();
            const std::optional<std::string> printedChild =
                childElement != nullptr ? print(*childElement, inner, lineBreak, at) : std::nullopt;
            if (!printedChild) {
                return std::nullopt;
            }
            printed += (lineBreak.empty() ? "" : lineBreak + inner) + *printedChild;
        }
        return printed + (lineBreak.empty() ? "" : lineBreak + indent) + "</" + element.Value() +
               ">";
    }

    std::optional<std::string> printAll(const std::vector<const TiXmlElement*>& elements,
                                        const std::optional<std::string>& indent,
                                        const std::string& lineBreak, bool breakFirst,
                                        std::size_t at) const {
        const std::string newLine = indent ? lineBreak + *indent : "";
        std::string printed;
        for (const TiXmlElement* element : elements) {
            const std::optional<std::string> one =
                print(*element, indent.value_or(""), indent ? lineBreak : "", at);
            if (!one) {
                return std::nullopt;
            }
            printed += breakFirst ? newLine + *one : *one + newLine;
        }
        return printed;
    }

    // New elements after the last kept node before them, before the next kept one, or as the
    // only children of their parent, on lines of their own as their neighbours stand.
    bool insert(const TiXmlNode& parent, const TiXmlNode* lastKept, const TiXmlNode* next,
                const std::vector<const TiXmlElement*>& added) {
        if (lastKept != nullptr || next != nullptr) {
            const TiXmlNode& neighbour = lastKept != nullptr ? *lastKept : *next;
            const std::optional<std::size_t> start = spans_.StartOf(neighbour);
            const std::optional<std::size_t> at =
                lastKept != nullptr ? spans_.EndOf(*lastKept) : start;
            if (!start || !at) {
                return false;
            }
            const std::optional<std::string> printed = printAll(
                added, indentOf(*start), lineBreakBefore(*start), lastKept != nullptr, *at);
            if (!printed) {
                return false;
            }
            edits_.push_back({*at, *at, *printed});
            return true;
        }
        const TiXmlElement* element = parent.ToElement();
        const std::optional<std::size_t> start = element ? spans_.StartOf(*element) : std::nullopt;
        const std::optional<StartTag> tag = start ? spans_.StartTagOf(*element) : std::nullopt;
        if (!tag) {
            return false;
        }
        const std::optional<std::string> indent = indentOf(*start);
        const std::string lineBreak = lineBreakBefore(*start);
        const std::optional<std::string> inner =
            indent ? std::optional<std::string>(*indent + layout_.indent) : std::nullopt;
        const std::optional<std::string> printed =
            printAll(added, inner, lineBreak, true, tag->attributesEnd);
        if (!printed) {
            return false;
        }
        const std::string close = indent ? lineBreak + *indent : "";
        if (tag->empty) {
            edits_.push_back({tag->attributesEnd, tag->end,
                              ">" + *printed + close + "</" + element->Value() + ">"});
            return true;
        }
        edits_.push_back({tag->end, tag->end, *printed});
        // An end tag that followed its start tag on the same line gets a line of its own.
        const std::optional<std::size_t> end = spans_.EndOf(*element);
        const std::size_t endTag = end ? text_.rfind("</", *end) : std::string::npos;
        if (endTag == std::string::npos || endTag < tag->end) {
            return false;
        }
        if (lineStart(tag->end) == lineStart(endTag)) {
            edits_.push_back({endTag, endTag, close});
        }
        return true;
    }

    const std::string& bytes_;
    const std::string& text_;
    XmlSpans spans_;
    XmlLayout layout_;
    std::vector<std::size_t> joined_;
    std::vector<std::size_t> lineStarts_;
    char quote_ = '"';
    std::vector<Edit> edits_;
};

}  // namespace

namespace {

// Whether TinyXML read the file as UTF-8: as the prescan decided, or by its declaration.
bool ReadAsUtf8(const TiXmlDocument& document, const std::string& text) {
    const TiXmlEncoding encoding = PrescanXml(text.c_str()).encoding;
    if (encoding != TIXML_ENCODING_UNKNOWN) {
        return encoding == TIXML_ENCODING_UTF8;
    }
    const TiXmlNode* first = document.FirstChild();
    const TiXmlDeclaration* declaration = first != nullptr ? first->ToDeclaration() : nullptr;
    std::string name = declaration != nullptr ? declaration->Encoding() : "";
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name.empty() || name == "UTF-8" || name == "UTF8";
}

}  // namespace

std::optional<std::string> SpliceXml(const std::string& bytes, const std::string& text,
                                     const TiXmlDocument& original, const TiXmlDocument& edited) {
    // TinyXML steps over a broken UTF-8 sequence by its lead byte, a '<' or '"' with it, so the
    // rows and columns of such a file do not say where to write.
    if (!utf8::is_valid(text.begin(), text.end()) && ReadAsUtf8(original, text)) {
        return std::nullopt;
    }
    Splicer splicer(bytes, text, original);
    if (!splicer.children(original, edited)) {
        return std::nullopt;
    }
    return splicer.result();
}

std::unique_ptr<SpliceSource> LoadSpliceSource(const NativeString& path) {
    auto source = std::make_unique<SpliceSource>();
    source->loaded = LoadXmlFile(source->document, path, &source->text, &source->bytes).loaded();
    return source;
}

}  // namespace qarvel::tool
