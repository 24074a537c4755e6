// The place in a language file of each entry an export brings, as `merge` and `new` add them.
#ifndef QARVEL_TOOL_EXPORT_ORDER_H
#define QARVEL_TOOL_EXPORT_ORDER_H

#include <tinyxml.h>

#include <cstddef>
#include <unordered_map>

#include "formats/export_file.h"
#include "language_edit.h"

namespace qarvel::tool {

// Where the entries of one export go in a language file: after the element of the nearest entry
// before them in the export that stands in the same Sub. The entries are asked for in the
// export's order, each after the ones before it have been found or added.
class ExportOrder {
public:
    ExportOrder(LanguageEdit& edit, const ExportFile& exported);

    // Null when no entry before the one at `index` stands in the Sub.
    const TiXmlElement* before(std::size_t index, const TiXmlElement& sub);

private:
    LanguageEdit& edit_;
    const ExportFile& exported_;
    // Per Sub, one past the index of the last entry found there, of those before `scanned_`;
    // it holds while no answer of the edit changes.
    std::unordered_map<const TiXmlNode*, std::size_t> lastInSub_;
    std::size_t scanned_ = 0;
    std::size_t answersChanged_ = 0;
};

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_EXPORT_ORDER_H
