// The controls of a dialog that the library's fit report names, outlined in red by the dialog
// itself, so that a picture of it shows which captions are cut off.
#ifndef QARVEL_EXAMPLES_FIT_OUTLINES_H
#define QARVEL_EXAMPLES_FIT_OUTLINES_H

#include <windows.h>

#include <set>
#include <string>

namespace sample {

// The identifiers of the controls of dialog `dialogId` of module `moduleName` that the report's
// lines name, from QV_GetFitReport's text.
std::set<int> ControlsNamedInFitReport(const std::wstring& report, const std::wstring& moduleName,
                                       unsigned int dialogId);

// Subclasses the dialog for its lifetime: its painting adds a red frame around each outlined
// control, just outside it, which stays through every repaint.
class FitOutlines {
public:
    static const int kThickness = 2;

    explicit FitOutlines(HWND dialog);
    ~FitOutlines();
    FitOutlines(const FitOutlines&) = delete;
    FitOutlines& operator=(const FitOutlines&) = delete;

    // Outlines these controls, and no others, from the next repaint on.
    void outline(std::set<int> controlIds);
    const std::set<int>& outlined() const { return outlined_; }

private:
    static LRESULT CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    void paint(HDC dc) const;

    HWND dialog_;
    WNDPROC previous_;
    std::set<int> outlined_;
};

}  // namespace sample

#endif  // QARVEL_EXAMPLES_FIT_OUTLINES_H
