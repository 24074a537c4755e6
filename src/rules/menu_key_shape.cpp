/*
 * Recognises menu keys by checking the parts between the '_' characters one by one, and finds a
 * key's parent by cutting off its last part.
 */
#include "menu_key_shape.h"

namespace qarvel {

namespace {

// Refusing empty text is what rejects "12_", "_0" and "12__0".
bool IsDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsMenuKey(std::string_view id) {
    const std::size_t first = id.find('_');
    if (first == std::string_view::npos) {
        return false;
    }
    // The identifier is formatted with "%d"; positions are never negative.
    std::string_view menuId = id.substr(0, first);
    if (!menuId.empty() && menuId.front() == '-') {
        menuId.remove_prefix(1);
    }
    if (!IsDigits(menuId)) {
        return false;
    }
    std::string_view positions = id.substr(first + 1);
    while (true) {
        const std::size_t next = positions.find('_');
        // At the last part next is npos, and substr then takes all that is left.
        if (!IsDigits(positions.substr(0, next))) {
            return false;
        }
        if (next == std::string_view::npos) {
            return true;
        }
        positions.remove_prefix(next + 1);
    }
}

std::string_view MenuKeyParent(std::string_view key) {
    if (!IsMenuKey(key)) {
        return {};
    }
    // IsMenuKey has ensured there is a '_': "12_0_3" gives "12_0", and "12_0" gives "12".
    return key.substr(0, key.rfind('_'));
}

}  // namespace qarvel
