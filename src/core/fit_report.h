// The fit report: captions found too large for their control while the check is on, kept until
// the host reads them.
#ifndef QARVEL_CORE_FIT_REPORT_H
#define QARVEL_CORE_FIT_REPORT_H

#include <string_view>

namespace qarvel {

// Where a caption was set and how much room it lacks, in pixels.
struct FitFinding {
    std::wstring_view moduleName;
    // A dialog's control, or the menu bar of a menu (controlId unused).
    bool menuBar = false;
    unsigned int ownerId = 0;
    int controlId = 0;
    std::wstring_view caption;
    bool height = false;  // the height falls short, not the width
    long needed = 0;
    long available = 0;
};

bool FitCheckEnabled();
void EnableFitCheck(bool enable);
// Adds the finding's line to the report and, when asked for, to the debugger's output.
void RecordFitFinding(const FitFinding& finding);
// Frees the report, read or not.
void DiscardFitReport();

}  // namespace qarvel

#endif  // QARVEL_CORE_FIT_REPORT_H
