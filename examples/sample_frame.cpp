/*
 * Builds the sample's frame and the Options dialog it owns, and keeps them with their window
 * class, font and outlines as members of one object. applyCurrentLanguage has the library write
 * the loaded language into both windows, then passes the controls named in its fit report to the
 * outlines; show puts the windows on the screen. If a window or the class cannot be made,
 * construction throws and the members already built are destroyed.
 */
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

HWND CreateFrame(HINSTANCE instance) {
    HMENU menu = BuildMainMenu();
    HWND frame = CreateWindowExW(0, kFrameClass, L"Sample Editor", WS_OVERLAPPEDWINDOW, 0, 0,
                                 kFrameWidth, kFrameHeight, nullptr, menu, instance, nullptr);
    // A window that was created owns its menu and destroys it with itself; without one the menu
    // has no owner and must be destroyed here.
    if (frame == nullptr) {
        DestroyMenu(menu);
    }
    return Checked(frame, "cannot create the main window");
}

// Owned by the frame, not its child, so the frame's own apply reaches none of its controls.
HWND CreateOptions(HINSTANCE instance, HWND frame, HFONT font) {
    HWND options = Checked(
        CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", kOptionsCaption,
                        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, kOptionsX, kOptionsY,
                        kOptionsWidth, kOptionsHeight, frame, nullptr, instance, nullptr),
        "cannot create the Options dialog");
    for (const OptionsControl& control : OptionsControls()) {
        HWND child = CreateWindowExW(0, control.className, control.caption,
                                     WS_CHILD | WS_VISIBLE | ControlStyle(control.kind), control.x,
                                     control.y, control.width, control.height, options,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                                     instance, nullptr);
        // No Window object holds the dialog yet, so it is destroyed by hand before the throw; the
        // children already made go with it.
        if (child == nullptr) {
            DestroyWindow(options);
            throw std::runtime_error("cannot create a control of the Options dialog");
        }
        // WM_SETFONT does not hand the font over, so it must outlive the control; without a font
        // the control keeps its default one.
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
    : class_(instance, kFrameClass),
      font_(CreateDialogFont()),
      frame_(CreateFrame(instance)),
      options_(CreateOptions(instance, frame_.get(), font_.get())),
      outlines_(options_.get()) {}

void SampleFrame::applyCurrentLanguage() {
    QV_GetFitReport(nullptr);
    // The frame has no child windows: this sets its title alone.
    QV_SetDlgStrings(frame_.get(), kMainFrameTitleId, L"MainFrame");
    QV_SetMenuStrings(menuBar(), kMainMenuId, L"MainFrame");
    // Changed menu items do not repaint the bar by themselves.
    DrawMenuBar(frame_.get());
    QV_SetDlgStrings(options_.get(), kOptionsDialogId, kOptionsModule);
    const wchar_t* report = nullptr;
    QV_GetFitReport(&report);
    fitReport_ = report;
    outlines_.outline(ControlsNamedInFitReport(fitReport_, kOptionsModule, kOptionsDialogId));
}

void SampleFrame::show() const {
    ShowWindow(frame_.get(), SW_SHOWNORMAL);
    // Paints at once instead of waiting for a message loop to deliver WM_PAINT.
    UpdateWindow(frame_.get());
    SetForegroundWindow(frame_.get());
    // Shown last and without taking the activation, so it stands over the active frame.
    ShowWindow(options_.get(), SW_SHOWNOACTIVATE);
    UpdateWindow(options_.get());
}

}  // namespace sample
