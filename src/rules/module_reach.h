// The elements the first-match walks of lookup_walk.h reach in one module, found in one pass
// over it and kept per identifier and per key, so that asking for many costs no walk each.
#ifndef QARVEL_RULES_MODULE_REACH_H
#define QARVEL_RULES_MODULE_REACH_H

#include <cstdint>
#include <string_view>
#include <unordered_map>

class TiXmlElement;

namespace qarvel {

// Keys are the UTF-8 texts the walks compare attributes with: the encoded form of a caller's
// wide text, which is always valid UTF-8. The tables point into the module's document.
class ModuleReach {
public:
    explicit ModuleReach(const TiXmlElement& module);

    // Each null where its walk finds nothing: FindIdsById, FindIdsByKey, and the element a
    // composite key reaches once this module serves its number.
    const TiXmlElement* byId(std::uint32_t id) const;
    const TiXmlElement* byKey(std::string_view key) const;
    const TiXmlElement* byCompositeKey(std::string_view key) const;

private:
    std::unordered_map<std::uint32_t, const TiXmlElement*> byId_;
    std::unordered_map<std::string_view, const TiXmlElement*> byKey_;
    std::unordered_map<std::string_view, const TiXmlElement*> byCompositeKey_;
};

}  // namespace qarvel

#endif  // QARVEL_RULES_MODULE_REACH_H
