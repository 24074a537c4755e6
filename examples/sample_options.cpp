#include "sample_options.h"

namespace sample {

std::vector<OptionsControl> OptionsControls() {
    return {{OptionsControl::kLabel, L"STATIC", 201, L"&Language:", 14, 16, 228, 18},
            {OptionsControl::kDefaultButton, L"BUTTON", 202, L"&Apply", 66, 124, 84, 26},
            {OptionsControl::kButton, L"BUTTON", 203, L"Cancel", 158, 124, 84, 26},
            {OptionsControl::kGroupBox, L"BUTTON", 204, L"Display", 10, 44, 232, 64},
            {OptionsControl::kCheckBox, L"BUTTON", 205, L"Show line numbers", 22, 70, 212, 22}};
}

}  // namespace sample
