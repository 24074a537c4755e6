#include "sample_frame.h"

#include <stdexcept>

#include "qarvel.h"
#include "sample_menu.h"
#include "sample_options.h"

namespace sample {

namespace {

const wchar_t kFrameClass[] = L"QarvelSampleFrame";
// The Options dialog stands over the frame's client area, right of where the first menu drops.
const int kOptionsX = 206;
const int kOptionsY = 120;
const int kOptionsWidth = 262;
const int kOptionsHeight = 196;

HWND Checked(HWND window, const char* what) {
    if (window == nullptr) {
        throw std::runtime_error(what);
    }
    return window;
}

// WS_EX_LAYOUTRTL mirrors a window and, from their creation, its children: the menu bar starts at
// the right, and each control's x counts from the right edge.
DWORD Layout(bool mirrored) {
    return mirrored ? WS_EX_LAYOUTRTL : 0;
}

HWND CreateFrame(HINSTANCE instance, bool mirrored) {
    HMENU menu = BuildMainMenu();
    HWND frame =
        CreateWindowExW(Layout(mirrored), kFrameClass, L"Sample Editor", WS_OVERLAPPEDWINDOW, 0, 0,
                        kFrameWidth, kFrameHeight, nullptr, menu, instance, nullptr);
    if (frame == nullptr) {
        DestroyMenu(menu);
    }
    return Checked(frame, "cannot create the main window");
}

// Owned by the frame, not its child, so the frame's own apply reaches none of its controls, nor
// its layout: an owned window is mirrored only by its own style. Mirrored, it stands as far from
// the frame's right edge, beside the first menu, which then drops at the right.
HWND CreateOptions(HINSTANCE instance, HWND frame, HFONT font, bool mirrored) {
    const int x = mirrored ? kFrameWidth - kOptionsX - kOptionsWidth : kOptionsX;
    HWND options =
        Checked(CreateWindowExW(WS_EX_DLGMODALFRAME | Layout(mirrored), L"#32770", kOptionsCaption,
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, x, kOptionsY,
                                kOptionsWidth, kOptionsHeight, frame, nullptr, instance, nullptr),
                "cannot create the Options dialog");
    for (const OptionsControl& control : OptionsControls()) {
        HWND child = CreateWindowExW(0, control.className, control.caption,
                                     WS_CHILD | WS_VISIBLE | ControlStyle(control.kind), control.x,
                                     control.y, control.width, control.height, options,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                                     instance, nullptr);
        if (child == nullptr) {
            DestroyWindow(options);
            throw std::runtime_error("cannot create a control of the Options dialog");
        }
        if (font != nullptr) {
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        if (control.kind == OptionsControl::kCheckBox) {
            SendMessageW(child, BM_SETCHECK, BST_CHECKED, 0);
        }
    }
    return options;
}

}  // namespace

// Declared in the order they are needed: the outlines go before the dialog they paint on, the
// dialog before the frame that owns it.
struct SampleFrame::Windows {
    Windows(HINSTANCE instance, HFONT font, bool mirrored)
        : mirrored(mirrored),
          frame(CreateFrame(instance, mirrored)),
          options(CreateOptions(instance, frame.get(), font, mirrored)),
          outlines(options.get()) {}

    bool mirrored;
    Window frame;
    Window options;
    FitOutlines outlines;
};

WindowClass::WindowClass(HINSTANCE instance, const wchar_t* name)
    : instance_(instance), name_(name) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system colour used as a class brush is given as its index plus one, so that index 0 does
    // not read as a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = name;
    if (RegisterClassW(&windowClass) == 0) {
        throw std::runtime_error("cannot register a window class");
    }
}

WindowClass::~WindowClass() {
    UnregisterClassW(name_, instance_);
}

Window::~Window() {
    // The window may be gone already: DefWindowProcW destroys the frame on WM_CLOSE, and an owned
    // window goes with its owner.
    if (IsWindow(window_)) {
        DestroyWindow(window_);
    }
}

SampleFrame::SampleFrame(HINSTANCE instance)
    : instance_(instance),
      class_(instance, kFrameClass),
      font_(CreateDialogFont()),
      windows_(std::make_unique<Windows>(instance, font_.get(), QV_IsRightToLeft() == 1)) {}

SampleFrame::~SampleFrame() = default;

HWND SampleFrame::frame() const {
    return windows_->frame.get();
}

HWND SampleFrame::options() const {
    return windows_->options.get();
}

bool SampleFrame::mirrored() const {
    return windows_->mirrored;
}

const std::set<int>& SampleFrame::outlinedControls() const {
    return windows_->outlines.outlined();
}

void SampleFrame::applyCurrentLanguage() {
    const bool mirror = QV_IsRightToLeft() == 1;
    bool showAgain = false;
    if (mirror != windows_->mirrored) {
        showAgain = IsWindowVisible(frame()) != FALSE;
        // Made before the old ones go, which stay should Win32 refuse the new ones.
        windows_ = std::make_unique<Windows>(instance_, font_.get(), mirror);
    }
    QV_GetFitReport(nullptr);
    // The frame has no child windows: this sets its title alone.
    QV_SetDlgStrings(frame(), kMainFrameTitleId, L"MainFrame");
    QV_SetMenuStrings(menuBar(), kMainMenuId, L"MainFrame");
    DrawMenuBar(frame());
    QV_SetDlgStrings(options(), kOptionsDialogId, kOptionsModule);
    const wchar_t* report = nullptr;
    QV_GetFitReport(&report);
    fitReport_ = report;
    windows_->outlines.outline(
        ControlsNamedInFitReport(fitReport_, kOptionsModule, kOptionsDialogId));
    if (showAgain) {
        show();
    }
}

void SampleFrame::show() const {
    ShowWindow(frame(), SW_SHOWNORMAL);
    UpdateWindow(frame());
    SetForegroundWindow(frame());
    // Shown last and without taking the activation, so it stands over the active frame.
    ShowWindow(options(), SW_SHOWNOACTIVATE);
    UpdateWindow(options());
}

}  // namespace sample
