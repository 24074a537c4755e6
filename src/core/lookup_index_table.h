// The tables of the lookup index: open-addressed, so that a probe reads one slot where a node-based
// map reads a bucket, then a node, then the key it points at. A key table holds copies of its keys
// side by side, compared only where the hash agrees. Each keeps the first element added under a
// key, and is built once from all its entries: a lookup only reads. The files are untrusted and may
// be made of keys that collide: past a few probes an entry goes to a sorted overflow, so a build
// stays n log n and a lookup logarithmic whatever the hash does.
#ifndef QARVEL_CORE_LOOKUP_INDEX_TABLE_H
#define QARVEL_CORE_LOOKUP_INDEX_TABLE_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class TiXmlElement;

namespace qarvel {

// The entry a lookup finds: its element and the element's String (the empty text when it has
// none), kept beside it so that a lookup of String reads no node of the document. An element is
// never null, so a null one marks a free slot and a miss.
struct FoundEntry {
    const TiXmlElement* element = nullptr;
    const char* string = nullptr;
};

class IdElementTable {
public:
    using Hash = std::size_t (*)(std::uint32_t id);

    IdElementTable() = default;
    // In the order the walk reaches them.
    explicit IdElementTable(const std::vector<std::pair<std::uint32_t, FoundEntry>>& entries,
                            Hash hash = nullptr);

    FoundEntry find(std::uint32_t id) const;

private:
    struct Slot {
        std::uint32_t id = 0;
        FoundEntry entry;
    };

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    Hash hash_ = nullptr;
    std::vector<Slot> overflow_;  // sorted by identifier
};

class KeyElementTable {
public:
    using Hash = std::uint64_t (*)(std::string_view key);

    KeyElementTable() = default;
    // In the order the walk reaches them; the keys are copied. A key of 4 GiB or more is left
    // out: no lookup asks for one, a caller's key reaching the index being a few kilobytes at most.
    explicit KeyElementTable(const std::vector<std::pair<std::string_view, FoundEntry>>& entries,
                             Hash hash = nullptr);

    FoundEntry find(std::string_view key) const;

private:
    struct Slot {
        std::uint32_t tag = 0;  // the hash's upper half
        std::uint32_t length = 0;
        std::size_t start = 0;  // of the key in keys_
        FoundEntry entry;
    };

    std::string_view keyOf(const Slot& slot) const {
        return std::string_view(keys_.data() + slot.start, slot.length);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    Hash hash_ = nullptr;
    std::vector<char> keys_;
    std::vector<Slot> overflow_;  // sorted by key
};

}  // namespace qarvel

#endif  // QARVEL_CORE_LOOKUP_INDEX_TABLE_H
