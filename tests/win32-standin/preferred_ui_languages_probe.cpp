// Run by the contract test in an environment of its choosing: exits 0 when
// GetUserPreferredUILanguages names exactly the languages given as arguments, in that order;
// otherwise writes what it named to standard error and exits 1.
#include <win32_api.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    ULONG count = 0;
    ULONG size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size)) {
        std::fprintf(stderr, "the size query failed: %lu\n",
                     static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    std::vector<wchar_t> list(size);
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, list.data(), &size)) {
        std::fprintf(stderr, "the list failed: %lu\n", static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    std::vector<std::string> named;
    for (const wchar_t* name = list.data(); *name != L'\0'; name += std::wcslen(name) + 1) {
        named.emplace_back(name, name + std::wcslen(name));  // names are ASCII
    }
    const std::vector<std::string> expected(argv + 1, argv + argc);
    if (named == expected && count == named.size()) {
        return 0;
    }
    std::string described;
    for (const std::string& name : named) {
        described += "[" + name + "]";
    }
    std::fprintf(stderr, "named %lu: %s\n", static_cast<unsigned long>(count), described.c_str());
    return 1;
}
