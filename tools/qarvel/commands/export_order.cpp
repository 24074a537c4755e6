/*
 * Finds the element a new entry goes after by scanning the export's earlier entries once, resuming
 * where the last call stopped.
 */
#include "commands/export_order.h"

namespace qarvel::tool {

ExportOrder::ExportOrder(LanguageEdit& edit, const ExportFile& exported)
    : edit_(edit), exported_(exported), answersChanged_(edit.answersChanged()) {}

const TiXmlElement* ExportOrder::before(std::size_t index, const TiXmlElement& sub) {
    // A smaller index rescans too, as the map may hold entries at or past it.
    if (edit_.answersChanged() != answersChanged_ || index < scanned_) {
        lastInSub_.clear();
        scanned_ = 0;
        answersChanged_ = edit_.answersChanged();
    }
    // Each entry is looked at once: what it found then, it finds still.
    for (; scanned_ < index; ++scanned_) {
        if (const TiXmlElement* found =
                edit_.reached(exported_.module, exported_.entries[scanned_].id)) {
            // Later entries overwrite earlier ones: 0 and 2 found in one Sub leave 3.
            lastInSub_[found->Parent()] = scanned_ + 1;
        }
    }
    const auto last = lastInSub_.find(&sub);
    return last != lastInSub_.end()
               ? edit_.reached(exported_.module, exported_.entries[last->second - 1].id)
               : nullptr;
}

}  // namespace qarvel::tool
