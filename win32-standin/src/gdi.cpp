// GDI for measuring text: device contexts, fonts with fixed metrics, and text extents.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "handle_table.h"
#include "win32_standin.h"

namespace win32_standin {

namespace {

// Only the height is kept, since character width is worked out from it. DeleteObject leaves a font
// marked `stock` in place.
struct Font {
    int lineHeight = 16;
    bool stock = false;
};

// The font is held by handle, not by pointer, so one deleted while still selected is just not
// found later, and measuring falls back to the system height.
struct DeviceContext {
    HWND window = nullptr;
    HFONT font = nullptr;
};

const int kSystemFontLineHeight = 16;
// SystemParametersInfoW reports these two negated, and CreateFontIndirectW drops the sign, so a
// font made from the metrics gets lines of 14 or 12 pixels.
const int kMenuFontHeight = 14;
const int kMessageFontHeight = 12;

using FontTable = HandleTable<HFONT, Font>;
using DeviceContextTable = HandleTable<HDC, DeviceContext>;

// A local static is built on first use, so the table exists whichever call comes first.
FontTable& Fonts() {
    static FontTable table;
    return table;
}

DeviceContextTable& DeviceContexts() {
    static DeviceContextTable table;
    return table;
}

// Made once, never deleted, as Win32's stock objects are.
HFONT SystemFont() {
    // The first call takes the font table's lock, which is not recursive, so it must not be made
    // while that lock is held.
    static const HFONT font = Fonts().lock().add(Font{kSystemFontLineHeight, true});
    return font;
}

// Half the line height, rounded down: 16 gives 8 and 13 gives 6. The floor of 1 keeps a font of
// height 1 from measuring every text as 0 wide.
int CharacterWidth(int lineHeight) {
    return std::max(lineHeight / 2, 1);
}

bool IsSecondHalfOfPair(wchar_t c) {
    return static_cast<std::uint32_t>(c) >= 0xDC00 && static_cast<std::uint32_t>(c) <= 0xDFFF;
}

// A surrogate pair counts once, by its first half; a second half standing alone counts as nothing.
int CharacterCount(std::wstring_view text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](wchar_t c) { return !IsSecondHalfOfPair(c); }));
}

// The text as shown: a single '&' goes, "&&" shows one.
std::wstring WithoutPrefixes(std::wstring_view text) {
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The '&' is stepped over and the next character is added unseen, so the second of "&&" is
        // not taken as a prefix: "a&&&b" becomes "a&b". An '&' at the very end has nothing to mark
        // and is dropped below.
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
        } else if (text[i] == L'&') {
            continue;
        }
        shown += text[i];
    }
    return shown;
}

// The views point into `text`, which must outlive them. There is at least one line even for empty
// text, and a closing newline adds an empty one: "a\r\nb\n" gives "a", "b" and "". DrawTextW
// relies on the result never being empty.
std::vector<std::wstring_view> HardLines(std::wstring_view text) {
    std::vector<std::wstring_view> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find(L'\n'); end != std::wstring_view::npos;
         end = text.find(L'\n', start)) {
        // Without `end > start`, a newline at the very start would read before the text.
        std::size_t cut = end > start && text[end - 1] == L'\r' ? end - 1 : end;
        lines.push_back(text.substr(start, cut - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The widths of the lines a hard line breaks into at spaces, greedily, within `width` pixels.
void BreakLine(std::wstring_view line, int width, int charWidth, std::vector<int>& widths) {
    int current = -1;  // no word on the line yet
    std::size_t start = 0;
    // `<=` lets a trailing space yield a last, empty word, and lets an empty line yield one word
    // of width 0. With width 80 and 8 per character, "hello big world" goes 40, then 40+8+24=72,
    // then 72+8+40=120, which is too wide, so the widths are 72 and 40.
    while (start <= line.size()) {
        std::size_t end = line.find(L' ', start);
        if (end == std::wstring_view::npos) {
            end = line.size();
        }
        const int word = CharacterCount(line.substr(start, end - start)) * charWidth;
        if (current < 0) {
            current = word;
        } else if (current + charWidth + word <= width) {
            current += charWidth + word;
        } else {
            // The space at the break belongs to neither line. A word wider than `width` is not
            // split; it makes an overlong line of its own.
            widths.push_back(current);
            current = word;
        }
        start = end + 1;
    }
    widths.push_back(std::max(current, 0));
}

}  // namespace

}  // namespace win32_standin

using win32_standin::DeviceContexts;
using win32_standin::Fonts;

HDC WINAPI GetDC(HWND window) {
    // Null is the screen's; any other must be a window.
    if (window != nullptr && !IsWindow(window)) {
        return nullptr;
    }
    // Fetched before the context table is locked, so the two tables' locks are not held together.
    const HFONT font = win32_standin::SystemFont();
    return DeviceContexts().lock().add(win32_standin::DeviceContext{window, font});
}

// The window must be the one given to GetDC. On a mismatch the context stays open, and a second
// release of the same context returns 0.
int WINAPI ReleaseDC(HWND window, HDC dc) {
    auto contexts = DeviceContexts().lock();
    const win32_standin::DeviceContext* context = contexts.find(dc);
    if (context == nullptr || context->window != window) {
        return 0;
    }
    contexts.erase(dc);
    return 1;
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
    const HFONT font = static_cast<HFONT>(object);
    // Handle values are unique across tables, so a handle of another kind is not found here. The
    // font lock ends with this condition, before the contexts are locked.
    if (Fonts().lock().find(font) == nullptr) {
        return nullptr;
    }
    auto contexts = DeviceContexts().lock();
    win32_standin::DeviceContext* context = contexts.find(dc);
    if (context == nullptr) {
        return nullptr;
    }
    // Returned so that the caller can select it back when done.
    const HFONT previous = context->font;
    context->font = font;
    return previous;
}

HGDIOBJ WINAPI GetStockObject(int object) {
    // DEFAULT_GUI_FONT is the system font here.
    return object == SYSTEM_FONT || object == DEFAULT_GUI_FONT ? win32_standin::SystemFont()
                                                               : nullptr;
}

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font) {
    if (font == nullptr) {
        return nullptr;
    }
    // Win32 gives a negative height for characters and a positive one for cells; here both mean
    // the line height, so -12 and 12 measure alike. A height of 0 picks the default, which also
    // keeps 0 free to mean "no context" in SelectedLineHeight.
    const LONG height = font->lfHeight < 0 ? -font->lfHeight : font->lfHeight;
    win32_standin::Font made;
    made.lineHeight = height == 0 ? win32_standin::kSystemFontLineHeight : static_cast<int>(height);
    return Fonts().lock().add(made);
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
    auto fonts = Fonts().lock();
    const win32_standin::Font* font = fonts.find(static_cast<HFONT>(object));
    if (font == nullptr) {
        return FALSE;
    }
    // Deleting a stock font reports success but keeps it, since later GetDC calls still hand out
    // its handle.
    if (!font->stock) {
        fonts.erase(static_cast<HFONT>(object));
    }
    return TRUE;
}

namespace win32_standin {

namespace {

// The line height of the font selected into the context; 0 for no context.
int SelectedLineHeight(HDC dc) {
    // The handle is copied out in an inner scope so that the context lock is released before the
    // font lock is taken.
    HFONT font = nullptr;
    {
        auto contexts = DeviceContexts().lock();
        const DeviceContext* context = contexts.find(dc);
        if (context == nullptr) {
            return 0;
        }
        font = context->font;
    }
    auto fonts = Fonts().lock();
    const Font* found = fonts.find(font);
    return found != nullptr ? found->lineHeight : kSystemFontLineHeight;
}

// A negative count means the text ends at its null. Otherwise exactly `count` units are taken,
// with no stop at a null, so the caller must have that many.
std::wstring_view Counted(LPCWSTR text, int count) {
    if (text == nullptr) {
        return {};
    }
    return count < 0 ? std::wstring_view(text)
                     : std::wstring_view(text, static_cast<size_t>(count));
}

}  // namespace

}  // namespace win32_standin

BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
    const int lineHeight = win32_standin::SelectedLineHeight(dc);
    // Unlike DrawTextW, a negative count is refused. Prefixes and newlines are not treated
    // specially here: each counts as a character.
    if (lineHeight == 0 || size == nullptr || count < 0 || (text == nullptr && count > 0)) {
        return FALSE;
    }
    const std::wstring_view counted = win32_standin::Counted(text, count);
    size->cx = win32_standin::CharacterCount(counted) * win32_standin::CharacterWidth(lineHeight);
    size->cy = lineHeight;
    return TRUE;
}

// Nothing is painted; the result is the height the lines would take. In the system font,
// "&Open\nfile" without flags gives two lines of 32 pixels and returns 32.
int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    const int lineHeight = win32_standin::SelectedLineHeight(dc);
    if (lineHeight == 0 || rect == nullptr) {
        return 0;
    }
    const int charWidth = win32_standin::CharacterWidth(lineHeight);
    std::wstring shown(win32_standin::Counted(text, count));
    if ((format & DT_NOPREFIX) == 0) {
        shown = win32_standin::WithoutPrefixes(shown);
    }
    std::vector<int> widths;
    if ((format & DT_SINGLELINE) != 0) {
        // A newline becomes a space and still takes one character's width. Word breaking is
        // ignored in this mode.
        std::replace(shown.begin(), shown.end(), L'\n', L' ');
        widths.push_back(win32_standin::CharacterCount(shown) * charWidth);
    } else {
        for (std::wstring_view line : win32_standin::HardLines(shown)) {
            if ((format & DT_WORDBREAK) != 0) {
                // The width to break at is the rectangle's on entry, so callers using DT_CALCRECT
                // must set `right` beforehand.
                win32_standin::BreakLine(line, rect->right - rect->left, charWidth, widths);
            } else {
                widths.push_back(win32_standin::CharacterCount(line) * charWidth);
            }
        }
    }
    const int height = static_cast<int>(widths.size()) * lineHeight;
    if ((format & DT_CALCRECT) != 0) {
        // Both branches above add at least one width, so there is a maximum to read. It may exceed
        // the width passed in when a single word does.
        rect->right = rect->left + *std::max_element(widths.begin(), widths.end());
        rect->bottom = rect->top + height;
    }
    return height;
}

int WINAPI GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXMENUCHECK:
        case SM_CYMENUCHECK:
            return 13;
        default:
            return 0;
    }
}

BOOL WINAPI SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam, UINT /*winIni*/) {
    if (action != SPI_GETNONCLIENTMETRICS || pvParam == nullptr ||
        uiParam != sizeof(NONCLIENTMETRICSW)) {
        return FALSE;
    }
    auto* metrics = static_cast<NONCLIENTMETRICSW*>(pvParam);
    // The size must be right both in the argument and in the structure, or nothing is written.
    if (metrics->cbSize != sizeof(NONCLIENTMETRICSW)) {
        return FALSE;
    }
    std::memset(metrics, 0, sizeof *metrics);
    // The clearing above wiped the size too, so it is put back.
    metrics->cbSize = sizeof *metrics;
    metrics->lfMenuFont.lfHeight = -win32_standin::kMenuFontHeight;
    metrics->lfMessageFont.lfHeight = -win32_standin::kMessageFontHeight;
    metrics->lfCaptionFont.lfHeight = -win32_standin::kMessageFontHeight;
    metrics->lfSmCaptionFont.lfHeight = -win32_standin::kMessageFontHeight;
    metrics->lfStatusFont.lfHeight = -win32_standin::kMessageFontHeight;
    metrics->iMenuHeight = 20;
    return TRUE;
}
