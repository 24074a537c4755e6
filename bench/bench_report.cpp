#include "bench_report.h"

#include <cstdio>

namespace qarvel_bench {

std::string FormatTime(double nanoseconds, bool signed_) {
    const char* sign = !signed_ ? "" : nanoseconds < 0 ? "-" : "+";
    const double magnitude = nanoseconds < 0 && signed_ ? -nanoseconds : nanoseconds;
    char text[32];
    if (magnitude < 1e4) {
        std::snprintf(text, sizeof text, "%s%.0f ns", sign, magnitude);
    } else if (magnitude < 1e7) {
        std::snprintf(text, sizeof text, "%s%.1f us", sign, magnitude / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%s%.2f ms", sign, magnitude / 1e6);
    }
    return text;
}

}  // namespace qarvel_bench
