// Names for new temporary files, shared by the platforms' TemporaryFile.
#ifndef QARVEL_RULES_TEMPORARY_FILE_NAME_H
#define QARVEL_RULES_TEMPORARY_FILE_NAME_H

#include <random>

#include "native_path.h"
#include "stale_temporaries.h"

namespace qarvel {

// Names taken before a writer gives up: each is created exclusively, so a taken one is skipped.
constexpr int kTemporaryNameAttempts = 100;

// Paths in `folder` following `names`, a different one each time.
class TemporaryNameSource {
public:
    TemporaryNameSource();
    NativeString next(const NativeString& folder, const TemporaryNames& names);

private:
    std::mt19937 generator_;
};

}  // namespace qarvel

#endif  // QARVEL_RULES_TEMPORARY_FILE_NAME_H
