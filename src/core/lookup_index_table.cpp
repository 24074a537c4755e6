#include "core/lookup_index_table.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace qarvel {

namespace {

// A power of two at least a third larger than the entries, so that probes stay short and every
// probe sequence meets a free slot.
std::size_t SlotCount(std::size_t entries) {
    std::size_t count = 8;
    while (count - count / 4 <= entries) {
        count *= 2;
    }
    return count;
}

// Fibonacci hashing spreads consecutive identifiers, the common case, over the whole table.
std::size_t IdHash(std::uint32_t id) {
    const std::uint64_t mixed = static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed ^ (mixed >> 32));
}

std::uint64_t KeyHash(std::string_view key) {
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(key));
}

std::uint32_t Tag(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> 32);
}

}  // namespace

IdTextTable::IdTextTable(const std::vector<std::pair<std::uint32_t, const char*>>& entries)
    : slots_(SlotCount(entries.size())), mask_(slots_.size() - 1) {
    for (const auto& [id, text] : entries) {
        for (std::size_t i = IdHash(id) & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.text == nullptr) {
                slot = {id, text};
                break;
            }
            if (slot.id == id) {
                break;  // the first one stays
            }
        }
    }
}

const char* IdTextTable::find(std::uint32_t id) const {
    if (slots_.empty()) {
        return nullptr;
    }
    for (std::size_t i = IdHash(id) & mask_;; i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        if (slot.text == nullptr || slot.id == id) {
            return slot.text;
        }
    }
}

KeyTextTable::KeyTextTable(const std::vector<std::pair<std::string_view, const char*>>& entries)
    : slots_(SlotCount(entries.size())), mask_(slots_.size() - 1) {
    std::size_t bytes = 0;
    for (const auto& entry : entries) {
        bytes += entry.first.size();
    }
    keys_.reserve(bytes);
    for (const auto& [key, text] : entries) {
        if (key.size() > std::numeric_limits<std::uint32_t>::max()) {
            continue;
        }
        const std::uint64_t hash = KeyHash(key);
        const std::uint32_t tag = Tag(hash);
        for (std::size_t i = static_cast<std::size_t>(hash) & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.text == nullptr) {
                slot = {tag, static_cast<std::uint32_t>(key.size()), keys_.size(), text};
                keys_.insert(keys_.end(), key.begin(), key.end());
                break;
            }
            if (slot.tag == tag && slot.length == key.size() &&
                std::equal(key.begin(), key.end(), keys_.begin() + slot.start)) {
                break;  // the first one stays
            }
        }
    }
}

const char* KeyTextTable::find(std::string_view key) const {
    if (slots_.empty()) {
        return nullptr;
    }
    const std::uint64_t hash = KeyHash(key);
    const std::uint32_t tag = Tag(hash);
    for (std::size_t i = static_cast<std::size_t>(hash) & mask_;; i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        if (slot.text == nullptr) {
            return nullptr;
        }
        if (slot.tag == tag && slot.length == key.size() &&
            std::string_view(keys_.data() + slot.start, slot.length) == key) {
            return slot.text;
        }
    }
}

}  // namespace qarvel
