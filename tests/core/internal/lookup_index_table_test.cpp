// The lookup index's open-addressed tables: the first element of a key wins, every key added is
// found at any fill, and a key never added misses, however full the table.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/lookup_index_table.h"

namespace qarvel {
namespace {

// The elements are told apart by address.
TEST(IdElementTableTest, EveryIdIsFoundWithItsFirstElementAtEverySize) {
    const TiXmlElement elements[] = {TiXmlElement("a"), TiXmlElement("b")};
    for (std::uint32_t count = 0; count <= 200; ++count) {
        std::vector<std::pair<std::uint32_t, FoundEntry>> entries;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Spaced and at both ends of the range, each twice: the first must stay.
            const std::uint32_t id = i % 2 == 0 ? i * 4096 : 0xFFFFFFFFu - i;
            entries.emplace_back(id, FoundEntry{&elements[0], "a"});
            entries.emplace_back(id, FoundEntry{&elements[1], "b"});
        }
        const IdElementTable table(entries);
        for (const auto& [id, element] : entries) {
            ASSERT_EQ(table.find(id).element, &elements[0]) << id << " of " << count;
            ASSERT_STREQ(table.find(id).string, "a") << id << " of " << count;
        }
        EXPECT_EQ(table.find(1).element, nullptr) << count;
        EXPECT_EQ(table.find(4095).element, nullptr) << count;
    }
    EXPECT_EQ(IdElementTable().find(0).element, nullptr) << "an empty table";
}

TEST(KeyElementTableTest, EveryKeyIsFoundWithItsFirstElementAtEverySize) {
    const TiXmlElement first("first");
    const TiXmlElement second("second");
    for (int count = 0; count <= 200; ++count) {
        // Keys that are prefixes of each other, the empty one among them.
        std::vector<std::string> keys;
        for (int i = 0; i < count; ++i) {
            keys.push_back(std::string(static_cast<std::size_t>(i), 'k'));
        }
        std::vector<std::pair<std::string_view, FoundEntry>> entries;
        for (const std::string& key : keys) {
            entries.emplace_back(key, FoundEntry{&first, "first"});
        }
        for (const std::string& key : keys) {
            entries.emplace_back(key, FoundEntry{&second, "second"});
        }
        const KeyElementTable table(entries);
        keys.clear();  // the table keeps copies of its keys
        for (int i = 0; i < count; ++i) {
            const std::string key(static_cast<std::size_t>(i), 'k');
            ASSERT_EQ(table.find(key).element, &first) << i << " of " << count;
        }
        EXPECT_EQ(table.find(std::string(static_cast<std::size_t>(count), 'k')).element, nullptr)
            << count;
        EXPECT_EQ(table.find("j").element, nullptr) << count;
    }
    EXPECT_EQ(KeyElementTable().find("").element, nullptr) << "an empty table";
}

// A file may be made of keys that all hash alike: a table of them still answers as any other,
// the first element of a key winning, and is built without a probe sequence as long as the file.
TEST(IdElementTableTest, IdsThatAllCollideAreStillFoundWithTheirFirstElement) {
    const TiXmlElement first("first");
    const TiXmlElement second("second");
    std::vector<std::pair<std::uint32_t, FoundEntry>> entries;
    constexpr std::uint32_t kCount = 100000;
    for (std::uint32_t i = 0; i < kCount; ++i) {
        entries.emplace_back(i * 3, FoundEntry{&first, "first"});
    }
    for (std::uint32_t i = 0; i < kCount; ++i) {
        entries.emplace_back(i * 3, FoundEntry{&second, "second"});
    }
    const IdElementTable table(entries, [](std::uint32_t) -> std::size_t { return 7; });
    for (std::uint32_t i = 0; i < kCount; ++i) {
        ASSERT_EQ(table.find(i * 3).element, &first) << i * 3;
        ASSERT_EQ(table.find(i * 3 + 1).element, nullptr) << i * 3 + 1;
    }
    EXPECT_EQ(table.find(kCount * 3).element, nullptr);
}

TEST(KeyElementTableTest, KeysThatAllCollideAreStillFoundWithTheirFirstElement) {
    const TiXmlElement first("first");
    const TiXmlElement second("second");
    std::vector<std::string> keys;
    constexpr int kCount = 100000;
    for (int i = 0; i < kCount; ++i) {
        keys.push_back("k" + std::to_string(i));
    }
    std::vector<std::pair<std::string_view, FoundEntry>> entries;
    for (const std::string& key : keys) {
        entries.emplace_back(key, FoundEntry{&first, "first"});
    }
    for (const std::string& key : keys) {
        entries.emplace_back(key, FoundEntry{&second, "second"});
    }
    const KeyElementTable table(entries, [](std::string_view) -> std::uint64_t { return 7; });
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(table.find(keys[static_cast<std::size_t>(i)]).element, &first) << i;
        ASSERT_EQ(table.find("j" + std::to_string(i)).element, nullptr) << i;
    }
    EXPECT_EQ(table.find("").element, nullptr);
}

}  // namespace
}  // namespace qarvel
