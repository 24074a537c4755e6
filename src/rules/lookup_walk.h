// The first-match walks by which a language file's texts are found: a module by name or by the
// range that holds a number, a Sub by name, an IDS by identifier or by ID text. The lookups
// answer with them, and the translators' tool asks them which entries a lookup can reach.
#ifndef QARVEL_RULES_LOOKUP_WALK_H
#define QARVEL_RULES_LOOKUP_WALK_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

class TiXmlElement;

namespace qarvel {

// A name or key as the caller passed it, measured once. The walks compare it with attribute
// texts as UTF-8, encoding while comparing, and allocate nothing.
struct WideText {
    const wchar_t* text;
    std::size_t length;
};

WideText Measured(const wchar_t* text);

// The first element from the root's first Module on, over following siblings of any name,
// whose Module attribute is the name.
const TiXmlElement* FindModule(const TiXmlElement& root, WideText name);

// The module's first Sub element whose Sub attribute is the name.
const TiXmlElement* FindSub(const TiXmlElement& module, WideText name);

// In the module's first Sub "Num", from its first IDS on over following siblings of any name,
// the first whose ID reads as the identifier's 32-bit pattern.
const TiXmlElement* FindIdsById(const TiXmlElement& module, std::uint32_t id);

// Through every Sub of the module in document order, "Num" included, the first element whose
// ID text is the key.
const TiXmlElement* FindIdsByKey(const TiXmlElement& module, WideText key);

// A composite key is prefix "_" number, split at its last '_', with something after it.
struct CompositeKey {
    WideText prefix;
    std::int32_t number;
};

bool SplitCompositeKey(WideText key, CompositeKey& parts);

// The first Module element whose readable Min..Max holds the number; no later one is tried.
const TiXmlElement* FindModuleServing(const TiXmlElement& root, std::int32_t number);

// The element a composite key reaches: in the module serving its number, the first Sub named by
// its prefix, the first element there whose ID text is the whole key.
const TiXmlElement* FindIdsByCompositeKey(const TiXmlElement& root, WideText key);

// The same within the module FindModuleServing found for the split key.
const TiXmlElement* FindIdsInServingModule(const TiXmlElement& module, const CompositeKey& parts,
                                           WideText key);

// An element the walks pass in a module's Subs. An index keyed as the walks key keeps, per
// identifier or key, the first element passed that matches, and so answers as they do.
struct WalkedElement {
    const TiXmlElement& element;
    const TiXmlElement& sub;
    const char* subName;  // null when the Sub has none
    // Only the first Sub of a name is reached by name: by a composite key's prefix, and "Num"
    // by identifier.
    bool firstSubOfName;
};

// In the order the walks pass them: the module's Sub elements in document order, in each from
// its first IDS on over following siblings of any name.
void ForEachWalkedElement(const TiXmlElement& module,
                          const std::function<void(const WalkedElement&)>& visit);

// Whether lookups by identifier pass the element: it stands in the module's first Sub "Num".
bool SearchedById(const WalkedElement& walked);

// Whether a composite key, the element's whole ID, passes it: the part of the ID before its last
// '_', with something after it, names the element's Sub, the first of that name. That part is
// the same in the key's wide form, as '_' is ASCII.
bool SearchedByCompositeKey(const WalkedElement& walked, std::string_view id);

}  // namespace qarvel

#endif  // QARVEL_RULES_LOOKUP_WALK_H
