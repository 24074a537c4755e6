/*
 * Keeps the translator's comment in one attribute of the entry's element, a missing attribute
 * reading as empty.
 */
#include "translator_comment.h"

#include <tinyxml.h>

namespace qarvel::tool {

std::string TranslatorComment(const TiXmlElement& entry) {
    const char* comment = entry.Attribute(kTranslatorCommentAttribute);
    return comment != nullptr ? comment : "";
}

bool SetTranslatorComment(TiXmlElement& entry, const std::string& comment) {
    const char* old = entry.Attribute(kTranslatorCommentAttribute);
    // A missing attribute equals an empty comment, so setting none where none was reports no
    // change.
    if (old == nullptr ? comment.empty() : comment == old) {
        return false;
    }
    if (comment.empty()) {
        entry.RemoveAttribute(kTranslatorCommentAttribute);
    } else {
        entry.SetAttribute(kTranslatorCommentAttribute, comment);
    }
    return true;
}

}  // namespace qarvel::tool
