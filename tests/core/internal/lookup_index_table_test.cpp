// The lookup index's open-addressed tables: the first text of a key wins, every key added is found
// at any fill, and a key never added misses, however full the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/lookup_index_table.h"

namespace qarvel {
namespace {

// The texts are the entries' own strings, told apart by address.
TEST(IdTextTableTest, EveryIdIsFoundWithItsFirstTextAtEverySize) {
    const std::vector<std::string> texts = {"a", "b", "c"};
    for (std::uint32_t count = 0; count <= 200; ++count) {
        std::vector<std::pair<std::uint32_t, const char*>> entries;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Spaced and at both ends of the range, each twice: the first must stay.
            const std::uint32_t id = i % 2 == 0 ? i * 4096 : 0xFFFFFFFFu - i;
            entries.emplace_back(id, texts[0].c_str());
            entries.emplace_back(id, texts[1].c_str());
        }
        const IdTextTable table(entries);
        for (const auto& [id, text] : entries) {
            ASSERT_EQ(table.find(id), texts[0].c_str()) << id << " of " << count;
        }
        EXPECT_EQ(table.find(1), nullptr) << count;
        EXPECT_EQ(table.find(4095), nullptr) << count;
    }
    EXPECT_EQ(IdTextTable().find(0), nullptr) << "an empty table";
}

TEST(KeyTextTableTest, EveryKeyIsFoundWithItsFirstTextAtEverySize) {
    const std::string first = "first";
    const std::string second = "second";
    for (int count = 0; count <= 200; ++count) {
        // Keys that are prefixes of each other, the empty one among them.
        std::vector<std::string> keys;
        for (int i = 0; i < count; ++i) {
            keys.push_back(std::string(static_cast<std::size_t>(i), 'k'));
        }
        std::vector<std::pair<std::string_view, const char*>> entries;
        for (const std::string& key : keys) {
            entries.emplace_back(key, first.c_str());
        }
        for (const std::string& key : keys) {
            entries.emplace_back(key, second.c_str());
        }
        const KeyTextTable table(entries);
        keys.clear();  // the table keeps copies of its keys
        for (int i = 0; i < count; ++i) {
            const std::string key(static_cast<std::size_t>(i), 'k');
            ASSERT_EQ(table.find(key), first.c_str()) << i << " of " << count;
        }
        EXPECT_EQ(table.find(std::string(static_cast<std::size_t>(count), 'k')), nullptr) << count;
        EXPECT_EQ(table.find("j"), nullptr) << count;
    }
    EXPECT_EQ(KeyTextTable().find(""), nullptr) << "an empty table";
}

// A file may be made of keys that all hash alike: a table of them still answers as any other,
// the first text of a key winning, and is built without a probe sequence as long as the file.
TEST(IdTextTableTest, IdsThatAllCollideAreStillFoundWithTheirFirstText) {
    const std::string first = "first";
    const std::string second = "second";
    std::vector<std::pair<std::uint32_t, const char*>> entries;
    constexpr std::uint32_t kCount = 100000;
    for (std::uint32_t i = 0; i < kCount; ++i) {
        entries.emplace_back(i * 3, first.c_str());
    }
    for (std::uint32_t i = 0; i < kCount; ++i) {
        entries.emplace_back(i * 3, second.c_str());
    }
    const IdTextTable table(entries, [](std::uint32_t) -> std::size_t { return 7; });
    for (std::uint32_t i = 0; i < kCount; ++i) {
        ASSERT_EQ(table.find(i * 3), first.c_str()) << i * 3;
        ASSERT_EQ(table.find(i * 3 + 1), nullptr) << i * 3 + 1;
    }
    EXPECT_EQ(table.find(kCount * 3), nullptr);
}

TEST(KeyTextTableTest, KeysThatAllCollideAreStillFoundWithTheirFirstText) {
    const std::string first = "first";
    const std::string second = "second";
    std::vector<std::string> keys;
    constexpr int kCount = 100000;
    for (int i = 0; i < kCount; ++i) {
        keys.push_back("k" + std::to_string(i));
    }
    std::vector<std::pair<std::string_view, const char*>> entries;
    for (const std::string& key : keys) {
        entries.emplace_back(key, first.c_str());
    }
    for (const std::string& key : keys) {
        entries.emplace_back(key, second.c_str());
    }
    const KeyTextTable table(entries, [](std::string_view) -> std::uint64_t { return 7; });
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(table.find(keys[static_cast<std::size_t>(i)]), first.c_str()) << i;
        ASSERT_EQ(table.find("j" + std::to_string(i)), nullptr) << i;
    }
    EXPECT_EQ(table.find(""), nullptr);
}

}  // namespace
}  // namespace qarvel
