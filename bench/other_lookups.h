// What a program might use instead of the library to find the same texts: a gettext catalogue
// compiled from the generated file, and hash maps filled from it.
#ifndef QARVEL_BENCH_OTHER_LOOKUPS_H
#define QARVEL_BENCH_OTHER_LOOKUPS_H

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "generated_language_files.h"

namespace qarvel_bench {

// The catalogue msgfmt compiled at build time: each text under its module as context and its ID
// as message. A hit is decoded into a buffer of wide characters, as the library decodes into a
// result slot.
class GettextLookup {
public:
    // False when gettext does not find the compiled catalogue of that many texts.
    bool bind(int idsCount);

    const wchar_t* byId(const std::string& moduleUtf8, unsigned int id);
    const wchar_t* byKey(const std::string& moduleUtf8, const std::string& key);

private:
    const wchar_t* find(const std::string& moduleUtf8, std::string_view message);

    std::string domain_;
    char message_[256] = {};
    wchar_t text_[1024] = {};
};

// One map per module from identifier to text, and one from key to text, as filled from the
// same file: the identifiers of the "Num" Sub, and every ID as text, the first one winning.
class MapLookup {
public:
    explicit MapLookup(const LanguageModel& model);

    const wchar_t* byId(const wchar_t* module, unsigned int id) const;
    const wchar_t* byKey(const wchar_t* module, const wchar_t* key) const;

private:
    struct ModuleTexts {
        std::unordered_map<unsigned int, std::wstring> byId;
        std::unordered_map<std::wstring_view, std::wstring> byKey;
    };

    // Hold the names the maps' views point into.
    std::deque<std::wstring> names_;
    std::unordered_map<std::wstring_view, ModuleTexts> modules_;
};

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_OTHER_LOOKUPS_H
