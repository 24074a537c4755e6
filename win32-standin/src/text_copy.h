// How Win32 hands a text back in a caller's buffer.
#ifndef QARVEL_WIN32_STANDIN_TEXT_COPY_H
#define QARVEL_WIN32_STANDIN_TEXT_COPY_H

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace win32_standin {

// At most maxCount - 1 characters and a terminator; returns the number of characters copied.
// A text cut this way may end in half a surrogate pair, as on Win32.
inline int CopyText(std::wstring_view text, wchar_t* buffer, int maxCount) {
    if (buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(maxCount) - 1);
    std::copy_n(text.data(), copied, buffer);
    buffer[copied] = L'\0';
    return static_cast<int>(copied);
}

}  // namespace win32_standin

#endif  // QARVEL_WIN32_STANDIN_TEXT_COPY_H
