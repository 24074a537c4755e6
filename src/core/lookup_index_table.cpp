/*
 * Builds and searches two hash tables with linear probing, one keyed by number and one by text. A
 * constructor sizes the slots, places its entries in order and sorts whatever found no place
 * within kMaxProbes; find walks the same probe sequence and turns to that sorted rest only after
 * passing kMaxProbes slots taken by other keys. Both sides must therefore use the same hash and
 * mask. Nothing is ever removed, which is why a free slot ends a search as a miss.
 */
#include "core/lookup_index_table.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace qarvel {

namespace {

// A power of two at least a third larger than the entries, so that probes stay short and every
// probe sequence meets a free slot.
std::size_t SlotCount(std::size_t entries) {
    // With 5 entries, 8 - 2 = 6 is enough and 8 slots do; 6 entries give 16 and 12 give 32. A
    // power of two also lets a mask of size - 1 stand in for a modulo.
    std::size_t count = 8;
    while (count - count / 4 <= entries) {
        count *= 2;
    }
    return count;
}

// Fibonacci hashing spreads consecutive identifiers, the common case, over the whole table.
std::size_t IdHash(std::uint32_t id) {
    // Multiplication mixes best into the high bits while the mask keeps the low ones, so the shift
    // folds the upper half down.
    const std::uint64_t mixed = static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed ^ (mixed >> 32));
}

// Callers take the slot from the low bits and the tag from the upper half. Where size_t has 32
// bits that half is zero, so tags all agree and length and text alone tell keys apart.
std::uint64_t KeyHash(std::string_view key) {
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(key));
}

std::uint32_t Tag(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> 32);
}

// Far beyond what an ordinary file's keys need at this fill.
constexpr std::size_t kMaxProbes = 32;

}  // namespace

// An entry that finds every one of its first kMaxProbes slots taken goes to the overflow; a later
// entry of the same key finds them taken too, so the overflow keeps the first of a key once sorted
// stably.
IdElementTable::IdElementTable(const std::vector<std::pair<std::uint32_t, FoundEntry>>& entries,
                               Hash hash)
    : slots_(SlotCount(entries.size())), mask_(slots_.size() - 1), hash_(hash) {
    for (const auto& [id, entry] : entries) {
        std::size_t i = (hash_ ? hash_(id) : IdHash(id)) & mask_;
        std::size_t probes = 0;
        // In a table of up to 32 slots the probes wrap round and still meet a free one, so only
        // larger tables can overflow.
        for (; probes < kMaxProbes; ++probes, i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            // This test must come before the identifier's: a free slot has id 0, and an entry with
            // identifier 0 would otherwise be taken for a duplicate and dropped.
            if (slot.entry.element == nullptr) {
                slot = {id, entry};
                break;
            }
            if (slot.id == id) {
                break;  // the first one stays
            }
        }
        if (probes == kMaxProbes) {
            overflow_.push_back({id, entry});
        }
    }
    std::stable_sort(overflow_.begin(), overflow_.end(),
                     [](const Slot& a, const Slot& b) { return a.id < b.id; });
    // Identifiers 7, 3, 7 are sorted to 3, 7, 7 and shortened to 3, 7.
    overflow_.erase(std::unique(overflow_.begin(), overflow_.end(),
                                [](const Slot& a, const Slot& b) { return a.id == b.id; }),
                    overflow_.end());
}

FoundEntry IdElementTable::find(std::uint32_t id) const {
    // A default-constructed table has no slots to index; one built from an empty list has 8 free
    // ones.
    if (slots_.empty()) {
        return {};
    }
    std::size_t i = (hash_ ? hash_(id) : IdHash(id)) & mask_;
    for (std::size_t probes = 0; probes < kMaxProbes; ++probes, i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        // A free slot holds a null entry, so one return serves both hit and miss.
        if (slot.entry.element == nullptr || slot.id == id) {
            return slot.entry;
        }
    }
    const auto found =
        std::lower_bound(overflow_.begin(), overflow_.end(), id,
                         [](const Slot& slot, std::uint32_t key) { return slot.id < key; });
    return found != overflow_.end() && found->id == id ? found->entry : FoundEntry{};
}

KeyElementTable::KeyElementTable(
    const std::vector<std::pair<std::string_view, FoundEntry>>& entries, Hash hash)
    : slots_(SlotCount(entries.size())), mask_(slots_.size() - 1), hash_(hash) {
    // Duplicates count too, so this is an upper bound and keys_ is allocated once.
    std::size_t bytes = 0;
    for (const auto& entry : entries) {
        bytes += entry.first.size();
    }
    keys_.reserve(bytes);
    for (const auto& [key, entry] : entries) {
        if (key.size() > std::numeric_limits<std::uint32_t>::max()) {
            continue;
        }
        const std::uint64_t hashed = hash_ ? hash_(key) : KeyHash(key);
        const std::uint32_t tag = Tag(hashed);
        std::size_t i = static_cast<std::size_t>(hashed) & mask_;
        std::size_t probes = 0;
        for (; probes < kMaxProbes; ++probes, i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.entry.element == nullptr) {
                // The start is taken before the key is appended: "ab" and then "cde" start at 0
                // and 2. Slots keep offsets, which stay right even if keys_ moves.
                slot = {tag, static_cast<std::uint32_t>(key.size()), keys_.size(), entry};
                keys_.insert(keys_.end(), key.begin(), key.end());
                break;
            }
            // Tag and length are in the slot itself, so keys_ is read only when both agree.
            if (slot.tag == tag && slot.length == key.size() && keyOf(slot) == key) {
                break;  // the first one stays
            }
        }
        if (probes == kMaxProbes) {
            overflow_.push_back({tag, static_cast<std::uint32_t>(key.size()), keys_.size(), entry});
            keys_.insert(keys_.end(), key.begin(), key.end());
        }
    }
    // Sorting waits until here because the comparison reads the texts from keys_. Dropping
    // duplicates afterwards removes their slots but leaves their bytes.
    std::stable_sort(overflow_.begin(), overflow_.end(),
                     [this](const Slot& a, const Slot& b) { return keyOf(a) < keyOf(b); });
    overflow_.erase(
        std::unique(overflow_.begin(), overflow_.end(),
                    [this](const Slot& a, const Slot& b) { return keyOf(a) == keyOf(b); }),
        overflow_.end());
}

FoundEntry KeyElementTable::find(std::string_view key) const {
    if (slots_.empty()) {
        return {};
    }
    const std::uint64_t hashed = hash_ ? hash_(key) : KeyHash(key);
    const std::uint32_t tag = Tag(hashed);
    std::size_t i = static_cast<std::size_t>(hashed) & mask_;
    for (std::size_t probes = 0; probes < kMaxProbes; ++probes, i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        if (slot.entry.element == nullptr) {
            return {};
        }
        if (slot.tag == tag && slot.length == key.size() && keyOf(slot) == key) {
            return slot.entry;
        }
    }
    const auto found = std::lower_bound(
        overflow_.begin(), overflow_.end(), key,
        [this](const Slot& slot, std::string_view wanted) { return keyOf(slot) < wanted; });
    // The search gives the first key not less than the wanted one, which may be a different key,
    // hence the comparison.
    return found != overflow_.end() && keyOf(*found) == key ? found->entry : FoundEntry{};
}

}  // namespace qarvel
