/*
 * Completes root child elements that were loaded with only their start tags, by running TinyXML
 * over the kept text of each one's content. The constructor pairs elements with the outline's
 * spans by index and points each element's user data at its record. Complete and CompleteAll
 * recognise unparsed elements by that mark and hand the record to Parse, which clears the mark
 * and, after the last one, frees the text.
 */
#include "xml_deferred_content.h"

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <utility>

#include "tinyxml_steps.h"

namespace qarvel {

namespace {

// Sets TinyXML's white-space mode for the parse and puts back the one in force before.
class WhiteSpaceMode {
public:
    explicit WhiteSpaceMode(bool condense) : before_(TiXmlBase::IsWhiteSpaceCondensed()) {
        TiXmlBase::SetCondenseWhiteSpace(condense);
    }
    ~WhiteSpaceMode() { TiXmlBase::SetCondenseWhiteSpace(before_); }
    WhiteSpaceMode(const WhiteSpaceMode&) = delete;
    WhiteSpaceMode& operator=(const WhiteSpaceMode&) = delete;

private:
    bool before_;
};

}  // namespace

DeferredXmlContent::DeferredXmlContent(std::string text, const XmlOutline& outline,
                                       const std::vector<TiXmlElement*>& elements)
    : text_(std::move(text)),
      encoding_(outline.encoding),
      condenseWhiteSpace_(TiXmlBase::IsWhiteSpaceCondensed()) {
    for (std::size_t i = 0; i < elements.size() && i < outline.rootChildren.size(); ++i) {
        const XmlElementSpan& span = outline.rootChildren[i];
        // An empty span means nothing is left to parse, so the element gets no mark.
        if (span.contentStart < span.end) {
            pending_.push_back({elements[i], span.contentStart, span.end});
        }
    }
    // Marked once the vector stands: the marks point into it.
    for (Pending& pending : pending_) {
        pending.element->SetUserData(&pending);
    }
    unparsed_ = pending_.size();
    if (unparsed_ == 0) {
        // Swapping gives up the buffer, which clear() may keep.
        std::string().swap(text_);
    }
}

void DeferredXmlContent::Complete(const TiXmlElement& element) {
    const void* mark = element.GetUserData();
    if (mark == nullptr || pending_.empty()) {
        return;
    }
    const auto* pending = static_cast<const Pending*>(mark);
    // User data may point outside pending_; std::less orders unrelated pointers, where the
    // built-in < need not.
    const std::less<const Pending*> before;
    if (before(pending, pending_.data()) || !before(pending, pending_.data() + pending_.size())) {
        return;
    }
    Parse(pending_[static_cast<std::size_t>(pending - pending_.data())]);
}

void DeferredXmlContent::CompleteAll() {
    for (Pending& pending : pending_) {
        if (pending.element->GetUserData() == &pending) {
            Parse(pending);
        }
    }
}

// TinyXML's ReadValue for content the prescan proved holds nothing but white space, elements and
// comments before the end tag: each node parsed by TinyXML as ReadValue would parse it.
void DeferredXmlContent::Parse(Pending& pending) {
    // Restored on every exit, a throw included, as the mode is global to TinyXML.
    const WhiteSpaceMode mode(condenseWhiteSpace_);
    const bool utf8 = encoding_ == TIXML_ENCODING_UTF8;
    const char* p = text_.c_str() + pending.contentStart;
    const char* const end = text_.c_str() + pending.end;
    TiXmlElement& element = *pending.element;
    try {
        for (;;) {
            p = SkipTinyXmlWhiteSpace(p, utf8);
            if (p >= end || p[0] != '<' || p[1] == '/') {
                break;
            }
            std::unique_ptr<TiXmlNode> node;
            if (std::strncmp(p, "<!--", 4) == 0) {
                node = std::make_unique<TiXmlComment>();
            } else {
                node = std::make_unique<TiXmlElement>("");
            }
            p = node->Parse(p, nullptr, encoding_);
            // Linked before the null check, so a node whose parse failed still belongs to the
            // element.
            element.LinkEndChild(node.release());
            if (p == nullptr) {
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        // Drops the children linked so far; mark and count stay, so a later call starts again at
        // contentStart without duplicates.
        element.Clear();
        throw;
    }
    element.SetUserData(nullptr);
    if (--unparsed_ == 0) {
        std::string().swap(text_);
    }
}

}  // namespace qarvel
