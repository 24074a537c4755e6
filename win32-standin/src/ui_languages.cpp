// The user's preferred UI languages, taken from the POSIX locale variables.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "win32_standin.h"

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

wchar_t Lower(char c) {
    return static_cast<wchar_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

wchar_t Upper(char c) {
    return static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// A subtag in the case BCP 47 writes it: the language in lower case, a script ("Hant") in title
// case, a region ("AT", "419") in upper case, anything after lower.
void AppendSubtag(std::string_view subtag, std::size_t index, std::wstring& tag) {
    const bool letters = std::all_of(subtag.begin(), subtag.end(), IsAsciiLetter);
    const bool script = index > 0 && subtag.size() == 4 && letters;
    const bool region =
        index > 0 &&
        ((subtag.size() == 2 && letters) ||
         (subtag.size() == 3 && std::all_of(subtag.begin(), subtag.end(), IsAsciiDigit)));
    for (std::size_t i = 0; i < subtag.size(); ++i) {
        tag += region || (script && i == 0) ? Upper(subtag[i]) : Lower(subtag[i]);
    }
}

bool IsSubtag(std::string_view subtag, std::size_t index) {
    if (index == 0) {
        return subtag.size() >= 2 && subtag.size() <= 3 &&
               std::all_of(subtag.begin(), subtag.end(), IsAsciiLetter);
    }
    return !subtag.empty() && subtag.size() <= 8 &&
           std::all_of(subtag.begin(), subtag.end(),
                       [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); });
}

// "de_AT.UTF-8" or "de-AT" as de-AT; empty for C, POSIX and anything that is no language name:
// a language of two or three letters, then subtags of one to eight letters or digits.
std::wstring TagOf(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    std::wstring tag;
    std::size_t index = 0;
    std::size_t start = 0;
    do {
        const std::size_t end = std::min(name.find_first_of("_-", start), name.size());
        const std::string_view subtag = name.substr(start, end - start);
        if (!IsSubtag(subtag, index)) {
            return {};
        }
        if (index > 0) {
            tag += L'-';
        }
        AppendSubtag(subtag, index++, tag);
        start = end + 1;
    } while (start <= name.size());
    return tag;
}

// The locale of messages as POSIX sets it.
std::string_view MessagesLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return {};
}

std::vector<std::wstring> PreferredLanguages() {
    std::vector<std::wstring> tags;
    const auto add = [&tags](std::wstring tag) {
        if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) {
            tags.push_back(std::move(tag));
        }
    };
    const std::wstring locale = TagOf(MessagesLocale());
    // As gettext reads it: LANGUAGE counts only beside a locale that names a language.
    if (!locale.empty()) {
        const char* languages = std::getenv("LANGUAGE");
        std::string_view list = languages != nullptr ? languages : "";
        while (!list.empty()) {
            const std::size_t end = std::min(list.find(':'), list.size());
            add(TagOf(list.substr(0, end)));
            list = end < list.size() ? list.substr(end + 1) : std::string_view();
        }
        add(locale);
    }
    if (tags.empty()) {
        tags.emplace_back(L"en-US");
    }
    return tags;
}

}  // namespace

BOOL GetUserPreferredUILanguages(DWORD flags, PULONG numLanguages, PZZWSTR buffer,
                                 PULONG bufferSize) {
    if (numLanguages == nullptr || bufferSize == nullptr ||
        (flags & ~static_cast<DWORD>(MUI_LANGUAGE_ID | MUI_LANGUAGE_NAME)) != 0 ||
        flags == (MUI_LANGUAGE_ID | MUI_LANGUAGE_NAME)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if ((flags & MUI_LANGUAGE_ID) != 0) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    const std::vector<std::wstring> tags = PreferredLanguages();
    std::wstring list;
    for (const std::wstring& tag : tags) {
        list += tag;
        list += L'\0';
    }
    list += L'\0';
    const ULONG size = static_cast<ULONG>(list.size());
    if (buffer == nullptr && *bufferSize == 0) {
        *bufferSize = size;
        *numLanguages = static_cast<ULONG>(tags.size());
        return TRUE;
    }
    if (buffer == nullptr || *bufferSize < size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::copy(list.begin(), list.end(), buffer);
    *bufferSize = size;
    *numLanguages = static_cast<ULONG>(tags.size());
    return TRUE;
}
