// The sample application's main window on Windows: a real top-level window with the sample's menu
// bar, and its Options dialog over it, shown as the user sees them. The sample window program
// draws it; a test reads the same windows back.
#ifndef QARVEL_EXAMPLES_SAMPLE_FRAME_H
#define QARVEL_EXAMPLES_SAMPLE_FRAME_H

#include <windows.h>

#include <memory>
#include <set>
#include <string>

#include "fit_outlines.h"
#include "sample_options.h"

namespace sample {

const unsigned int kMainFrameTitleId = 100;
const int kFrameWidth = 480;
const int kFrameHeight = 360;

// A registered window class, unregistered when it goes.
class WindowClass {
public:
    WindowClass(HINSTANCE instance, const wchar_t* name);
    ~WindowClass();
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;

private:
    HINSTANCE instance_;
    const wchar_t* name_;
};

// A window destroyed, with its children and its menu, when it goes.
class Window {
public:
    explicit Window(HWND window) : window_(window) {}
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    HWND get() const { return window_; }

private:
    HWND window_;
};

class SampleFrame {
public:
    // Builds both windows, hidden, in the captions of the resources, mirrored (WS_EX_LAYOUTRTL)
    // when the language in force is written right to left. Throws std::runtime_error when Win32
    // refuses one of them.
    explicit SampleFrame(HINSTANCE instance);
    ~SampleFrame();
    SampleFrame(const SampleFrame&) = delete;
    SampleFrame& operator=(const SampleFrame&) = delete;

    HWND frame() const;
    HWND options() const;
    HMENU menuBar() const { return GetMenu(frame()); }
    bool mirrored() const;

    // Writes the loaded language into the title, the menu bar and the Options dialog, then reads
    // the fit report and outlines the controls of the Options dialog it names: none while the
    // fit check is off. Findings made before it are read and dropped first. A language written
    // the other way round first builds both windows again, mirrored or not, shown if they were:
    // controls take their mirrored places only when created in a mirrored dialog. The handles
    // change then.
    void applyCurrentLanguage();
    // The report's lines of the last apply, and the controls of the Options dialog outlined.
    const std::wstring& fitReport() const { return fitReport_; }
    const std::set<int>& outlinedControls() const;
    // Shows the frame active and the Options dialog over it.
    void show() const;

private:
    struct Windows;

    // Declared in the order they are needed: the windows go before their font and class.
    HINSTANCE instance_;
    WindowClass class_;
    Font font_;
    std::unique_ptr<Windows> windows_;
    std::wstring fitReport_;
};

}  // namespace sample

#endif  // QARVEL_EXAMPLES_SAMPLE_FRAME_H
