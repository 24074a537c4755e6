#include "ui/text_measure.h"

namespace qarvel {

namespace {

SIZE Measured(HDC dc, const wchar_t* text, RECT rect, UINT format) {
    // DT_CALCRECT draws nothing and only resizes the local copy of the rectangle.
    DrawTextW(dc, text, -1, &rect, format | DT_CALCRECT);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

TextMeasure::TextMeasure(HWND window, HFONT font) : window_(window), dc_(GetDC(window)) {
    if (dc_ != nullptr) {
        previous_ = SelectObject(
            dc_, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    }
}

TextMeasure::~TextMeasure() {
    if (dc_ != nullptr) {
        if (previous_ != nullptr) {
            SelectObject(dc_, previous_);
        }
        ReleaseDC(window_, dc_);
    }
}

SIZE TextMeasure::singleLine(const wchar_t* text, UINT format) const {
    return Measured(dc_, text, RECT{0, 0, 0, 0}, format | DT_SINGLELINE);
}

SIZE TextMeasure::lines(const wchar_t* text, UINT format) const {
    return Measured(dc_, text, RECT{0, 0, 0, 0}, format);
}

SIZE TextMeasure::wrapped(const wchar_t* text, long width, UINT format) const {
    return Measured(dc_, text, RECT{0, 0, static_cast<LONG>(width), 0}, format | DT_WORDBREAK);
}

long TextMeasure::averageCharacterWidth() const {
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int count = static_cast<int>(sizeof kLetters / sizeof kLetters[0]) - 1;
    SIZE size{0, 0};
    if (!GetTextExtentPoint32W(dc_, kLetters, count, &size)) {
        return 0;
    }
    // Dividing by 26 gives twice the average of the 52 letters, so adding 1 and halving rounds it:
    // 370 pixels give 14, then 15 / 2 = 7.
    return (size.cx / (count / 2) + 1) / 2;
}

}  // namespace qarvel
