/*
 * Supplies the fuzz targets with checks that abort the process, conversion of an input to text,
 * and probe values. QuotedTexts takes values from the input itself, while the two Hostile lists
 * are fixed, built on first use and returned by reference to statics that later calls share.
 */
#include "fuzz_support.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "bromix.h"

namespace qarvel_fuzz {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

void CheckResult(const wchar_t* text, const char* what) {
    Check(text != nullptr, what);
    // Reached only with a non-null text, as the check above aborts otherwise; 1023 characters is
    // the longest that passes.
    Check(std::wcslen(text) < 1024, what);
}

std::string AsString(const std::uint8_t* data, std::size_t size) {
    // The size is passed on, so zero bytes inside the input are kept.
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::vector<std::wstring> QuotedTexts(const std::string& input, std::size_t limit) {
    std::vector<std::wstring> texts;
    std::size_t open = input.find('"');
    while (open != std::string::npos && texts.size() < limit) {
        // Quotes are paired in order without parsing, so a missing one shifts the pairs: a="1
        // b="2" gives the text 1 b= and then stops, as the third quote has no partner.
        const std::size_t close = input.find('"', open + 1);
        if (close == std::string::npos) {
            break;
        }
        texts.push_back(BX_Utf82Unicode(input.substr(open + 1, close - open - 1)));
        open = input.find('"', close + 1);
    }
    return texts;
}

const std::vector<std::wstring>& HostileTexts() {
    static const std::vector<std::wstring> texts = {
        L"",
        L"_",
        L"__",
        std::wstring(5000, L'_'),
        std::wstring(3000, L'_') + L"1",
        L"Num",
        L"Msg_",
        L"_0",
        L"Msg_0",
        L"Msg_-1",
        L"Msg_-0",
        L"Msg_+7",
        L"Msg_ 7",
        L"Msg_2147483647",
        L"Msg_2147483648",
        L"Msg_-2147483648",
        L"Msg_-2147483649",
        L"Msg_4294967295",
        L"Msg_4294967296",
        L"Msg_99999999999999999999999999999999",
        L"Msg_-99999999999999999999999999999999",
        L"0",
        L"-1",
        L"4294967295",
        L"18446744073709551616",
        std::wstring(1, static_cast<wchar_t>(0xD800)),
        std::wstring(L"Msg") + static_cast<wchar_t>(0xD800) + L"_1",
        std::wstring(L"Msg_") + static_cast<wchar_t>(0xDFFF),
        std::wstring(L"Msg_1") + static_cast<wchar_t>(0xDC00),
        std::wstring(20000, L'x') + L"_1",
        std::wstring(1024, L'\u00e9') + L"_5",
    };
    return texts;
}

const std::vector<unsigned int>& HostileIds() {
    // INT_MIN becomes 2147483648 here, one above INT_MAX.
    static const std::vector<unsigned int> ids = {
        0u,
        1u,
        static_cast<unsigned int>(INT_MAX),
        static_cast<unsigned int>(INT_MIN),
        0xFFFFFFFFu,
        0xFFFFFFFEu,
    };
    return ids;
}

}  // namespace qarvel_fuzz
