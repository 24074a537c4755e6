// Which Module element of a document serves a name and which a number, found once per document
// and answered as the first-match walks of lookup_walk.h answer, each in about constant or
// logarithmic time however many modules the file holds.
#ifndef QARVEL_RULES_MODULE_TABLE_H
#define QARVEL_RULES_MODULE_TABLE_H

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

class TiXmlElement;

namespace qarvel {

// Names are the UTF-8 texts the walks compare attributes with: the encoded form of a caller's
// wide text. The table points into the document: it must go before the document does.
class ModuleTable {
public:
    // Null for a document without a root element, where the walks find no module.
    explicit ModuleTable(const TiXmlElement* root);

    // FindModule's answer for the name; null where it finds none.
    const TiXmlElement* named(std::string_view name) const;

    // FindModuleServing's answer for the number; null where it finds none.
    const TiXmlElement* serving(std::int32_t number) const;

    // A Module element just added after the document's last one, under a name no element after
    // it carries: the walks reach it only where no earlier module answers.
    void appended(const TiXmlElement& module);

private:
    // Disjoint and sorted: each number is served by the first module whose range holds it.
    struct Segment {
        std::int32_t min;
        std::int32_t max;
        const TiXmlElement* module;
    };

    void findRanges();

    const TiXmlElement* root_;
    std::unordered_map<std::string_view, const TiXmlElement*> byName_;
    std::vector<Segment> segments_;
};

}  // namespace qarvel

#endif  // QARVEL_RULES_MODULE_TABLE_H
