#include "module_table.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <queue>

#include "xml_integer.h"

namespace qarvel {

namespace {

// A readable range that holds a number, its end one past Max so that Max may be INT_MAX.
struct Span {
    std::int64_t min;
    std::int64_t end;
    std::size_t order;  // among Module elements: the lower serves where spans overlap
    const TiXmlElement* module;
};

struct LaterFirst {
    bool operator()(const Span* a, const Span* b) const { return a->order > b->order; }
};

std::vector<Span> SpansOf(const TiXmlElement* root) {
    std::vector<Span> spans;
    if (root == nullptr) {
        return spans;
    }
    std::size_t order = 0;
    // Over Module elements only, as FindModuleServing walks; a module whose Min is above its
    // Max holds no number and serves none.
    for (const TiXmlElement* module = root->FirstChildElement("Module"); module != nullptr;
         module = module->NextSiblingElement("Module"), ++order) {
        int max = 0;
        int min = 0;
        if (ReadXmlInteger(module->Attribute("Max"), max) &&
            ReadXmlInteger(module->Attribute("Min"), min) && min <= max) {
            spans.push_back({min, std::int64_t{max} + 1, order, module});
        }
    }
    return spans;
}

}  // namespace

ModuleTable::ModuleTable(const TiXmlElement* root) : root_(root) {
    // As FindModule walks: from the first Module element over following siblings of any name.
    for (const TiXmlElement* module = root ? root->FirstChildElement("Module") : nullptr;
         module != nullptr; module = module->NextSiblingElement()) {
        if (const char* name = module->Attribute("Module")) {
            byName_.try_emplace(name, module);
        }
    }
    findRanges();
}

void ModuleTable::findRanges() {
    segments_.clear();
    std::vector<Span> spans = SpansOf(root_);
    std::vector<std::int64_t> bounds;
    bounds.reserve(spans.size() * 2);
    for (const Span& span : spans) {
        bounds.push_back(span.min);
        bounds.push_back(span.end);
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.min < b.min; });
    // Between two neighbouring bounds the same spans hold every number: the earliest of them
    // serves the whole stretch.
    std::priority_queue<const Span*, std::vector<const Span*>, LaterFirst> holding;
    std::size_t next = 0;
    for (std::size_t b = 0; b + 1 < bounds.size(); ++b) {
        const std::int64_t from = bounds[b];
        for (; next < spans.size() && spans[next].min == from; ++next) {
            holding.push(&spans[next]);
        }
        while (!holding.empty() && holding.top()->end <= from) {
            holding.pop();
        }
        if (holding.empty()) {
            continue;
        }
        const TiXmlElement* module = holding.top()->module;
        const auto to = static_cast<std::int32_t>(bounds[b + 1] - 1);
        if (!segments_.empty() && segments_.back().module == module &&
            std::int64_t{segments_.back().max} + 1 == from) {
            segments_.back().max = to;
        } else {
            segments_.push_back({static_cast<std::int32_t>(from), to, module});
        }
    }
}

const TiXmlElement* ModuleTable::named(std::string_view name) const {
    const auto found = byName_.find(name);
    return found != byName_.end() ? found->second : nullptr;
}

const TiXmlElement* ModuleTable::serving(std::int32_t number) const {
    // The last segment starting at or below the number, if it reaches that far.
    const auto after = std::upper_bound(
        segments_.begin(), segments_.end(), number,
        [](std::int32_t value, const Segment& segment) { return value < segment.min; });
    if (after == segments_.begin()) {
        return nullptr;
    }
    const Segment& segment = *(after - 1);
    return number <= segment.max ? segment.module : nullptr;
}

void ModuleTable::appended(const TiXmlElement& module) {
    if (const char* name = module.Attribute("Module")) {
        byName_.try_emplace(name, &module);
    }
    int value = 0;
    if (ReadXmlInteger(module.Attribute("Min"), value) &&
        ReadXmlInteger(module.Attribute("Max"), value)) {
        // Rare: the tool adds modules without a range. Fills what no earlier range holds.
        findRanges();
    }
}

}  // namespace qarvel
