// The entries of a language file (Module / Sub / IDS) or of an export file (Module / IDS), in
// document order, with where they stand.
#ifndef QARVEL_TOOL_LANGUAGE_ENTRIES_H
#define QARVEL_TOOL_LANGUAGE_ENTRIES_H

#include <tinyxml.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qarvel::tool {

struct Entry {
    const TiXmlElement* element = nullptr;
    const TiXmlElement* module = nullptr;
    const TiXmlElement* sub = nullptr;  // null in an export file
    std::string moduleName;
    std::string subName;
    std::string id;
    std::string text;  // the String attribute, empty when absent
    bool hasId = false;
    bool hasText = false;
};

// Every IDS element under a Sub under a Module element of the root, in document order.
std::vector<Entry> LanguageFileEntries(const TiXmlDocument& document);

// How many there are: the size of LanguageFileEntries, without making them.
std::size_t LanguageFileEntryCount(const TiXmlDocument& document);

// The key under which the same text stands in every language: module name and ID text.
struct EntryKey {
    std::string module;
    std::string id;

    bool operator<(const EntryKey& other) const {
        return module != other.module ? module < other.module : id < other.id;
    }
    bool operator==(const EntryKey& other) const {
        return module == other.module && id == other.id;
    }
};

inline EntryKey KeyOf(const Entry& entry) {
    return {entry.moduleName, entry.id};
}

// A key as the tool's reports spell it and its command line takes it: "MODULE ID".
std::string KeyText(const EntryKey& key);

// The key of "MODULE ID", split at the last space (an ID never holds one, a module name may);
// none without a space or with an empty ID.
std::optional<EntryKey> KeyFromText(const std::string& text);

// The order of keys that FirstEntries keeps: by module name, then ID, byte by byte.
bool KeyBefore(const Entry& a, const Entry& b);

// The entry a lookup meets first for each key, in the order of the keys; later ones of the same
// key are never read. It points into the entries it was made of.
class FirstEntries {
public:
    explicit FirstEntries(const std::vector<Entry>& entries);

    // Null when no entry has the key.
    const Entry* find(const EntryKey& key) const;

    std::vector<const Entry*>::const_iterator begin() const { return first_.begin(); }
    std::vector<const Entry*>::const_iterator end() const { return first_.end(); }

private:
    std::vector<const Entry*> first_;
};

inline FirstEntries FirstOfEachKey(const std::vector<Entry>& entries) {
    return FirstEntries(entries);
}

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_LANGUAGE_ENTRIES_H
