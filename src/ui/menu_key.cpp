#include "ui/menu_key.h"

#include <win32_api.h>

#include <cwchar>

namespace qarvel {

namespace {

int DecimalDigits(int value) {
    int digits = value < 0 ? 2 : 1;
    for (long long rest = value < 0 ? -static_cast<long long>(value) : value; rest >= 10;
         rest /= 10) {
        ++digits;
    }
    return digits;
}

}  // namespace

void FormatTopLevelKey(MenuKey& key, unsigned int menuId, int position) {
    // Two 32-bit numbers always fit.
    swprintf_s(key, kMenuKeySize, L"%d_%d", static_cast<int>(menuId), position);
}

bool FormatSubMenuKey(MenuKey& key, const wchar_t* parentKey, int position) {
    // swprintf_s ends the process on overflow, so the length is checked first.
    const std::size_t length = std::wcslen(parentKey) + 1 + DecimalDigits(position);
    if (length >= static_cast<std::size_t>(kMenuKeySize)) {
        key[0] = L'\0';
        return false;
    }
    swprintf_s(key, kMenuKeySize, L"%ls_%d", parentKey, position);
    return true;
}

}  // namespace qarvel
