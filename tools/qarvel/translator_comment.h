// A translator's comment on a translation, brought in from a PO or XLIFF file and written out
// again. It is stored on the translation's IDS element as an attribute the library never reads,
// so lookups and the lookup index answer as without it.
#ifndef QARVEL_TOOL_TRANSLATOR_COMMENT_H
#define QARVEL_TOOL_TRANSLATOR_COMMENT_H

#include <string>

class TiXmlElement;

namespace qarvel::tool {

inline constexpr const char* kTranslatorCommentAttribute = "TranslatorComment";

// Empty when the entry has none; lines apart by '\n'.
std::string TranslatorComment(const TiXmlElement& entry);

// An empty comment removes the attribute. True when the entry's comment was another.
bool SetTranslatorComment(TiXmlElement& entry, const std::string& comment);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_TRANSLATOR_COMMENT_H
