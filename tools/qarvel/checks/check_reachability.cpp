// Entries no lookup reaches, asked of the library's own first-match walks.
#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "checks/check_rules.h"
#include "language_entries.h"
#include "lookup_walk.h"
#include "module_reach.h"
#include "module_table.h"
#include "wide_utf8.h"
#include "xml_integer.h"

namespace qarvel::tool {

namespace {

// Keeps the wide text a WideText points into.
struct Wide {
    // Both forms are made from the same UTF-8 text up front: the wide one for splitting keys and
    // finding Subs, the encoded one for the lookups by name and key.
    explicit Wide(std::string_view utf8)
        : text(wide_utf8::WideFromUtf8(utf8.data(), utf8.data() + utf8.size())),
          encoded(wide_utf8::Utf8ThroughWide(utf8.data(), utf8.data() + utf8.size())) {}
    // The view borrows from text, so this object has to outlive it. A temporary Wide serves within
    // one call expression, not beyond it.
    WideText view() const { return {text.c_str(), text.size()}; }
    std::wstring text;
    std::string encoded;  // as the walks compare it with attribute texts
};

// What the walks reach in this file, from tables made once per file and once per module.
class FileReach {
public:
    explicit FileReach(const TiXmlElement& root) : modules_(&root) {}

    const ModuleTable& modules() const { return modules_; }

    // Builds a module's tables on the first request and returns the kept ones afterwards. The
    // reference stays valid while other modules are added, because an unordered_map does not move
    // its elements when it grows.
    const ModuleReach& in(const TiXmlElement& module) {
        const auto found = reaches_.find(&module);
        return found != reaches_.end() ? found->second
                                       : reaches_.try_emplace(&module, module).first->second;
    }

    // FindIdsByCompositeKey's answer.
    const TiXmlElement* byCompositeKey(const Wide& key) {
        // The key's number alone picks the module, and the whole key is then looked up in that
        // module only. Null therefore means that the key does not split, that no module serves its
        // number, or that the serving module lacks it.
        CompositeKey parts{};
        if (!SplitCompositeKey(key.view(), parts)) {
            return nullptr;
        }
        const TiXmlElement* module = modules_.serving(parts.number);
        return module != nullptr ? in(*module).byCompositeKey(key.encoded) : nullptr;
    }

private:
    ModuleTable modules_;
    std::unordered_map<const TiXmlElement*, ModuleReach> reaches_;
};

std::string LineOf(const TiXmlElement& element) {
    return "line " + std::to_string(element.Row());
}

std::string ModuleLabel(const TiXmlElement& module) {
    const char* name = module.Attribute("Module");
    return (name ? "Module " + Quoted(name) : std::string("the unnamed Module")) + " (" +
           LineOf(module) + ")";
}

struct Range {
    int min = 0;
    int max = 0;
};

// Both bounds have to be readable, or there is no range. Min greater than Max is still returned,
// so callers test for that themselves.
std::optional<Range> ReadableRange(const TiXmlElement& module) {
    Range range;
    if (ReadXmlInteger(module.Attribute("Min"), range.min) &&
        ReadXmlInteger(module.Attribute("Max"), range.max)) {
        return range;
    }
    return std::nullopt;
}

// An ID counts as a composite key only if it splits and its prefix equals the name of the Sub it
// stands in; other IDs with a '_' are plain ones. On success parts is filled for the caller, who
// keeps id alive while using it, as the prefix is a piece of wide text.
bool IsCompositeKey(const Entry& entry, CompositeKey& parts, const Wide& id) {
    if (!entry.hasId || entry.sub->Attribute("Sub") == nullptr ||
        !SplitCompositeKey(id.view(), parts)) {
        return false;
    }
    const Wide subName(entry.subName);
    return std::wstring(parts.prefix.text, parts.prefix.length) == subName.text;
}

// Looks at modules and Subs alone, without their entries: names already taken by an earlier
// element, then ranges that are empty or overlap. Modules are visited in document order, so the
// later one gets the finding.
void CheckModules(const LoadedXmlFile& file, const TiXmlElement& root, const ModuleTable& modules,
                  std::vector<Diagnostic>& found) {
    std::vector<std::pair<const TiXmlElement*, Range>> ranges;
    for (const TiXmlElement* module = root.FirstChildElement("Module"); module != nullptr;
         module = module->NextSiblingElement("Module")) {
        if (const char* name = module->Attribute("Module")) {
            // Null for a name that is no valid UTF-8: no name passed in matches any such.
            const TiXmlElement* first = modules.named(Wide(name).encoded);
            if (first != nullptr && first != module) {
                found.push_back(DiagnosticAt(
                    file, *module, "duplicate-module",
                    "Module " + Quoted(name) + " is never found by name: lookups by name reach " +
                        "the one at " + LineOf(*first) + " and never this one's entries"));
            }
        }
        for (const TiXmlElement* sub = module->FirstChildElement("Sub"); sub != nullptr;
             sub = sub->NextSiblingElement("Sub")) {
            const char* name = sub->Attribute("Sub");
            if (name == nullptr) {
                continue;
            }
            // Asking the lookup itself which Sub it finds, and comparing elements, shows whether
            // this one is hidden; names are not compared here.
            const TiXmlElement* first = FindSub(*module, Wide(name).view());
            if (first == nullptr || first == sub) {
                continue;
            }
            found.push_back(DiagnosticAt(
                file, *sub, "duplicate-sub",
                std::string(name) == "Num"
                    ? "second Sub \"Num\" of this module: identifiers there are never found by "
                      "identifier, the one at " +
                          LineOf(*first) + " is searched"
                    : "second Sub " + Quoted(name) + " of this module: composite keys never " +
                          "reach it, they reach the one at " + LineOf(*first)));
        }
        const std::optional<Range> range = ReadableRange(*module);
        if (!range) {
            continue;
        }
        if (range->min > range->max) {
            found.push_back(DiagnosticAt(file, *module, "module-range-empty",
                                         "Min " + std::to_string(range->min) +
                                             " is greater than Max " + std::to_string(range->max) +
                                             ": no composite key ever selects this module"));
            continue;
        }
        // Each earlier range that is not empty is compared, so a module overlapping two others
        // gets two findings.
        for (const auto& [earlier, earlierRange] : ranges) {
            // The shared part runs from the larger Min to the smaller Max, both included: 100..199
            // and 150..250 share 150..199, and 100..199 and 199..300 still share 199..199.
            const int from = std::max(range->min, earlierRange.min);
            const int to = std::min(range->max, earlierRange.max);
            if (from <= to) {
                found.push_back(DiagnosticAt(
                    file, *module, "module-range-overlap",
                    "range " + std::to_string(range->min) + ".." + std::to_string(range->max) +
                        " overlaps that of " + ModuleLabel(*earlier) + " in " +
                        std::to_string(from) + ".." + std::to_string(to) +
                        ": composite keys with those numbers select the earlier module"));
            }
        }
        ranges.emplace_back(module, *range);
    }
}

}  // namespace

// Reports modules first, then goes through the entries in their order, asking the lookups whether
// they arrive at the entry's own element. Modules that hold composite keys but have no readable
// range are gathered on the way and reported at the end.
void CheckReachability(const LoadedXmlFile& file, const std::vector<Entry>& entries,
                       std::vector<Diagnostic>& found) {
    const TiXmlElement* root = file.document->RootElement();
    if (root == nullptr) {
        return;
    }
    FileReach reach(*root);
    CheckModules(file, *root, reach.modules(), found);

    // The first IDS of each ID text in each Sub.
    std::map<std::pair<const TiXmlElement*, std::string_view>, const TiXmlElement*> firstInSub;
    // The first composite key met in each module, kept as the example for the module-range-missing
    // finding.
    std::map<const TiXmlElement*, const Entry*> compositeInModule;
    for (const Entry& entry : entries) {
        if (!entry.hasId) {
            continue;
        }
        // The Sub is part of the key, so the same ID in two Subs is no repeat. An existing element
        // is left in place, and first then leads to the earlier IDS.
        const auto [first, isFirst] = firstInSub.try_emplace({entry.sub, entry.id}, entry.element);
        // Only a repeated ID or a composite key, whose wide form has a '_' as its UTF-8 one
        // does, is asked of the walks.
        if (isFirst && entry.id.find('_') == std::string::npos) {
            continue;
        }
        const Wide id(entry.id);
        if (!isFirst) {
            int value = 0;
            const bool isNumber = ReadXmlInteger(entry.element->Attribute("ID"), value);
            // A repeat is reported only if all three lookups miss it: by key, by composite key
            // and, for a numeric ID, by identifier. The identifier is unsigned, so an ID of -1 is
            // asked for as 4294967295.
            const bool reached =
                reach.in(*entry.module).byKey(id.encoded) == entry.element ||
                reach.byCompositeKey(id) == entry.element ||
                (isNumber &&
                 reach.in(*entry.module).byId(static_cast<std::uint32_t>(value)) == entry.element);
            if (!reached) {
                found.push_back(DiagnosticAt(
                    file, *entry.element, "duplicate-id",
                    "IDS with ID " + Quoted(entry.id) + " is never found: the one at " +
                        LineOf(*first->second) + " comes first in this Sub"));
            }
            // A repeat ends here either way, so it does not get a second finding about its
            // composite key.
            continue;
        }
        CompositeKey parts{};
        if (!IsCompositeKey(entry, parts, id)) {
            continue;
        }
        // Noted before the range is tested, since a module without a readable range would
        // otherwise be skipped below and missing from the closing loop.
        compositeInModule.try_emplace(entry.module, &entry);
        const std::optional<Range> ownRange = ReadableRange(*entry.module);
        if (!ownRange || ownRange->min > ownRange->max ||
            reach.byCompositeKey(id) == entry.element) {
            continue;  // a module no key can select is reported once, on the module
        }
        const std::string key = "composite key " + Quoted(entry.id) + " is never found: ";
        const std::string number = std::to_string(parts.number);
        // The reasons are tried in the order a lookup proceeds: module, Sub, element. In a module
        // with 100..199, a key with number 250 fails at the first step, either because no module
        // holds 250 or because another one does.
        const TiXmlElement* serving = reach.modules().serving(parts.number);
        std::string why;
        if (serving == nullptr) {
            why = "no module's Min..Max holds " + number;
        } else if (serving != entry.module) {
            why = number + " selects " + ModuleLabel(*serving);
        } else {
            const TiXmlElement* sub = FindSub(*serving, parts.prefix);
            const TiXmlElement* reached = reach.byCompositeKey(id);
            if (sub == nullptr || (sub == entry.sub && reached == nullptr)) {
                continue;  // text that is no valid UTF-8, which no key matches
            }
            // With the Sub being the entry's own, reached is not null, as the test above has left,
            // and it is another element, as reaching this one ended the pass earlier.
            why = sub != entry.sub ? "the Sub " + Quoted(entry.subName) + " at " + LineOf(*sub) +
                                         " comes first in this module"
                                   : "the element at " + LineOf(*reached) + " comes first";
        }
        found.push_back(DiagnosticAt(file, *entry.element, "composite-key-unreachable", key + why));
    }
    // One finding for each module, however many composite keys it holds. Empty ranges are readable
    // and so not repeated here; CheckModules has reported them.
    for (const auto& [module, example] : compositeInModule) {
        if (!ReadableRange(*module)) {
            found.push_back(DiagnosticAt(
                file, *module, "module-range-missing",
                "module holds composite keys (" + Quoted(example->id) + " at " +
                    LineOf(*example->element) +
                    ") but no readable Min and Max: no composite key ever selects it"));
        }
    }
}

}  // namespace qarvel::tool
