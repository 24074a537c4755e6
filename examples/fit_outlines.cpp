/*
 * Draws red frames around the controls of a dialog whose captions a fit report lists as cut off.
 * ControlsNamedInFitReport turns the report into control identifiers, outline() stores them and
 * asks for a repaint, and the replaced window procedure calls paint() when the dialog draws
 * itself. The window finds its FitOutlines through a property holding a bare pointer, so the
 * object must stay at the same address while it is attached.
 */
#include "fit_outlines.h"

#include <cwchar>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace sample {

namespace {

const wchar_t kOutlinesProperty[] = L"QarvelSampleFitOutlines";
const COLORREF kOutlineColour = RGB(255, 0, 0);

// A brush deleted when it goes.
class Brush {
public:
    explicit Brush(COLORREF colour) : brush_(CreateSolidBrush(colour)) {}
    ~Brush() {
        if (brush_ != nullptr) {
            DeleteObject(brush_);
        }
    }
    // A copy would delete the same brush handle a second time.
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;
    HBRUSH get() const { return brush_; }

private:
    HBRUSH brush_;
};

}  // namespace

// Keeps the lines that start with this module and dialog: for module Options and dialog 200,
// "Options, dialog 200, control 12, ..." yields 12. A control named on several lines appears once
// in the set.
std::set<int> ControlsNamedInFitReport(const std::wstring& report, const std::wstring& moduleName,
                                       unsigned int dialogId) {
    // Everything up to the control's number is fixed; the caption after it may hold anything.
    const std::wstring start =
        moduleName + L", dialog " + std::to_wstring(dialogId) + L", control ";
    std::set<int> controls;
    std::wistringstream lines(report);
    for (std::wstring line; std::getline(lines, line);) {
        if (line.compare(0, start.size(), start) != 0) {
            continue;  // another dialog's, or a menu bar's
        }
        const wchar_t* number = line.c_str() + start.size();
        wchar_t* end = nullptr;
        const long id = std::wcstol(number, &end, 10);
        // Requires at least one digit and a comma right after the number; other lines are skipped
        // without an error.
        if (end != number && *end == L',') {
            controls.insert(static_cast<int>(id));
        }
    }
    return controls;
}

FitOutlines::FitOutlines(HWND dialog) : dialog_(dialog), previous_(nullptr) {
    // Set before the procedure is replaced, because DialogProcedure looks the object up through
    // this property from its first message on.
    if (!SetPropW(dialog, kOutlinesProperty, this)) {
        throw std::runtime_error("cannot mark the dialog for its outlines");
    }
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FitOutlines::DialogProcedure)));
    if (previous_ == nullptr) {
        // The destructor does not run when a constructor throws, so the property must be removed
        // here or it would keep pointing at a dead object.
        RemovePropW(dialog, kOutlinesProperty);
        throw std::runtime_error("cannot subclass the dialog for its outlines");
    }
}

FitOutlines::~FitOutlines() {
    // The dialog may have been destroyed first, and then there is nothing to restore. Otherwise
    // the old procedure goes back before the property is removed, so DialogProcedure does not run
    // without its object.
    if (IsWindow(dialog_)) {
        SetWindowLongPtrW(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        RemovePropW(dialog_, kOutlinesProperty);
    }
}

void FitOutlines::outline(std::set<int> controlIds) {
    outlined_ = std::move(controlIds);
    // The old frames lie outside every control, in the dialog's own background.
    InvalidateRect(dialog_, nullptr, TRUE);
}

void FitOutlines::paint(HDC dc) const {
    const Brush red(kOutlineColour);
    if (red.get() == nullptr) {
        return;
    }
    for (int id : outlined_) {
        HWND control = GetDlgItem(dialog_, id);
        RECT frame{};
        if (control == nullptr || !GetWindowRect(control, &frame)) {
            continue;
        }
        // GetWindowRect gives screen coordinates, while the device context draws in the dialog's
        // own; the rectangle is converted as two points.
        MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&frame), 2);
        for (int ring = 0; ring < kThickness; ++ring) {
            // FrameRect draws a border one unit wide, so thickness comes from repeated rings.
            // Growing before each draw keeps even the first ring outside the control: edges at 10
            // and 50 become 9 and 51.
            InflateRect(&frame, 1, 1);
            FrameRect(dc, &frame, red.get());
        }
    }
}

LRESULT CALLBACK FitOutlines::DialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    const auto* outlines = static_cast<const FitOutlines*>(GetPropW(dialog, kOutlinesProperty));
    if (outlines == nullptr) {
        return DefDlgProcW(dialog, message, wParam, lParam);
    }
    // WM_PAINT is handled completely here and not passed on, since BeginPaint and EndPaint use up
    // the update region.
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        if (HDC dc = BeginPaint(dialog, &paint)) {
            outlines->paint(dc);
            EndPaint(dialog, &paint);
        }
        return 0;
    }
    const LRESULT result = CallWindowProcW(outlines->previous_, dialog, message, wParam, lParam);
    // Here the caller supplies the device context in wParam. The previous procedure has drawn
    // already, so the frames end up on top.
    if (message == WM_PRINTCLIENT) {
        outlines->paint(reinterpret_cast<HDC>(wParam));
    }
    return result;
}

}  // namespace sample
