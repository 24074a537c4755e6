/*
 * Turns TinyXML nodes and attributes into byte offsets by reading the text again from each stamped
 * position. The position is first checked against the text, then the end is found by scanning
 * forward; a start tag is built from its attributes' spans, and an element's end from its start
 * tag and its last child. A mismatch at any step gives an empty optional, which the callers pass
 * up.
 */
#include "formats/xml_spans.h"

#include <cstring>

#include "tinyxml_steps.h"

namespace qarvel::tool {

XmlSpans::XmlSpans(const std::string& text, const TiXmlDocument& document)
    : text_(text), places_(text, document) {}

// White space and zero-width marks may alternate in a run. A mark takes three bytes and counts
// only where the text is read as UTF-8; the result never passes the end of the text if the offset
// did not.
std::size_t XmlSpans::skipWhiteSpace(std::size_t offset) const {
    while (offset < text_.size()) {
        if (places_.ReadsUtf8At(offset) && offset + 2 < text_.size() &&
            IsTinyXmlZeroWidth(text_.c_str() + offset)) {
            offset += 3;
        } else if (IsTinyXmlWhiteSpace(text_[offset])) {
            ++offset;
        } else {
            break;
        }
    }
    return offset;
}

// The step may carry the offset past the end of the text when a lead byte stands near it, so
// callers compare with the size before they read again.
std::size_t XmlSpans::stepOver(std::size_t offset) const {
    // A numeric reference runs to the next ';', past any quote or '<' between.
    if (at(offset) == '&') {
        const char* p = text_.c_str() + offset;
        const char* end = TinyXmlEntityEnd(p);
        return end != nullptr ? static_cast<std::size_t>(end - p) : 1;
    }
    return places_.ReadsUtf8At(offset)
               ? static_cast<std::size_t>(TinyXmlUtf8Step(static_cast<unsigned char>(at(offset))))
               : 1;
}

// Gives the offset behind the first match: in "<!--a-->", searching from 4 for "-->" finds 5 and
// returns 8.
std::optional<std::size_t> XmlSpans::after(std::size_t from, std::string_view end) const {
    const std::size_t found = text_.find(end.data(), from, end.size());
    if (found == std::string::npos) {
        return std::nullopt;
    }
    return found + end.size();
}

std::optional<std::size_t> XmlSpans::placeOf(const TiXmlBase& item) {
    std::optional<std::size_t> place = places_.OffsetOf(item.Row(), item.Column());
    // A mark TinyXML skips has no column: what it stamped stands after the marks.
    while (place && places_.ReadsUtf8At(*place) && *place + 2 < text_.size() &&
           IsTinyXmlZeroWidth(text_.c_str() + *place)) {
        *place += 3;
    }
    return place;
}

std::optional<std::size_t> XmlSpans::StartOf(const TiXmlNode& node) {
    const std::optional<std::size_t> start = placeOf(node);
    const TiXmlText* text = node.ToText();
    // Everything but plain text, CDATA included, must begin with '<'. A start below the text's
    // size also lets callers look one byte further without leaving the range that compare accepts.
    if (!start || *start >= text_.size() ||
        ((text == nullptr || text->CDATA()) && text_[*start] != '<')) {
        return std::nullopt;
    }
    return start;
}

// For id = "ab" at offset 0, the '=' is found at 3 and the quote at 5, so valueStart is 6,
// valueEnd 8 and end 9.
std::optional<AttributeSpan> XmlSpans::SpanOf(const TiXmlAttribute& attribute) {
    const std::optional<std::size_t> start = placeOf(attribute);
    const std::string_view name = attribute.Name();
    if (!start || name.empty() || !has(*start, name)) {
        return std::nullopt;
    }
    AttributeSpan span;
    span.start = *start;
    std::size_t i = skipWhiteSpace(*start + name.size());
    if (at(i) != '=') {
        return std::nullopt;
    }
    i = skipWhiteSpace(i + 1);
    const char quote = at(i);
    if (quote == '"' || quote == '\'') {
        span.quote = quote;
        span.valueStart = ++i;
        // Only the kind of quote that opened the value closes it, and whole steps are taken so
        // that a quote inside a reference or a UTF-8 step is passed over.
        while (i < text_.size() && text_[i] != quote) {
            if (text_[i] == '\0') {
                return std::nullopt;
            }
            i += stepOver(i);
        }
        if (i >= text_.size()) {
            return std::nullopt;
        }
        span.valueEnd = i;
        span.end = i + 1;
        return span;
    }
    // TinyXML reads a value without quotes byte by byte, up to white space or the tag's end.
    span.valueStart = i;
    while (i < text_.size() && text_[i] != '\0' && !IsTinyXmlWhiteSpace(text_[i]) &&
           text_[i] != '/' && text_[i] != '>') {
        ++i;
    }
    // With no closing quote to step over, both ends coincide, and quote stays NUL to tell the
    // caller so.
    span.valueEnd = span.end = i;
    return span;
}

std::optional<StartTag> XmlSpans::StartTagOf(const TiXmlElement& element) {
    const std::optional<std::size_t> start = StartOf(element);
    if (!start) {
        return std::nullopt;
    }
    const std::string_view name = element.Value();
    std::size_t i = skipWhiteSpace(*start + 1);
    if (name.empty() || !has(i, name)) {
        return std::nullopt;
    }
    i += name.size();
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        const std::optional<AttributeSpan> span = SpanOf(*attribute);
        // Each attribute must begin where the one before ended, white space aside. This ties the
        // list to the text, and an attribute added since parsing breaks the chain.
        if (!span || skipWhiteSpace(i) != span->start) {
            return std::nullopt;
        }
        i = span->end;
    }
    StartTag tag;
    // Taken before the white space is skipped, so that new attributes go right behind the last
    // one: in <a b="1" /> attributesEnd is 8 and end is 11.
    tag.attributesEnd = i;
    i = skipWhiteSpace(i);
    if (at(i) == '/' && at(i + 1) == '>') {
        tag.empty = true;
        tag.end = i + 2;
    } else if (at(i) == '>') {
        tag.end = i + 1;
    } else {
        return std::nullopt;
    }
    return tag;
}

// An element's end is searched for only behind its last child, so the end tags of nested elements
// with the same name are not mistaken for its own.
std::optional<std::size_t> XmlSpans::EndOf(const TiXmlNode& node) {
    const std::optional<std::size_t> start = StartOf(node);
    if (!start) {
        return std::nullopt;
    }
    if (const TiXmlElement* element = node.ToElement()) {
        const std::optional<StartTag> tag = StartTagOf(*element);
        if (!tag) {
            return std::nullopt;
        }
        if (tag->empty) {
            return tag->end;
        }
        std::optional<std::size_t> from = tag->end;
        if (const TiXmlNode* last = element->LastChild()) {
            from = EndOf(*last);
        }
        // Between the last child and the end tag TinyXML drops only texts of white space and
        // empty CDATA sections, in which no "</" stands.
        const std::optional<std::size_t> close = from ? after(*from, "</") : std::nullopt;
        const std::string_view name = element->Value();
        // This compares only a prefix; the '>' required below rejects a longer name, such as </ab>
        // for an element a.
        if (!close || !has(*close, name)) {
            return std::nullopt;
        }
        const std::size_t end = skipWhiteSpace(*close + name.size());
        return at(end) == '>' ? std::optional<std::size_t>(end + 1) : std::nullopt;
    }
    if (const TiXmlText* text = node.ToText()) {
        if (text->CDATA()) {
            return has(*start, "<![CDATA[") ? after(*start + 9, "]]>") : std::nullopt;
        }
        std::size_t i = *start;
        while (i < text_.size() && text_[i] != '<' && text_[i] != '\0') {
            i += stepOver(i);
        }
        // Text must be ended by a '<'; one that runs to a NUL or to the end of the text has no
        // known end.
        return i < text_.size() && text_[i] == '<' ? std::optional<std::size_t>(i) : std::nullopt;
    }
    if (node.ToComment() != nullptr) {
        // The search starts behind the four opening bytes, so their dashes cannot serve as part of
        // the closing "-->".
        return has(*start, "<!--") ? after(*start + 4, "-->") : std::nullopt;
    }
    if (node.ToUnknown() != nullptr) {
        // The first '>' ends it, even one nested in brackets: <!DOCTYPE a [<!ELEMENT b ANY>]> ends
        // after ANY>.
        return after(*start + 1, ">");
    }
    return std::nullopt;
}

}  // namespace qarvel::tool
