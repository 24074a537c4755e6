#include "language_folders.h"

#include <vector>

#include "temporary_file.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

namespace fs = std::filesystem;

std::shared_ptr<const HeldFolder> Hold(const fs::path& languageFolder, bool files) {
    const fs::path appFolder = languageFolder.parent_path();
    std::vector<NativeString> below{languageFolder.filename().native()};
    if (files) {
        below.push_back(fs::path(kFilesFolderName).native());
    }
    HeldFolder::Failure failure;
    std::shared_ptr<const HeldFolder> held = HeldFolder::Open(appFolder.native(), below, &failure);
    if (!held) {
        fs::path failed = appFolder;
        for (std::size_t i = 0; i < failure.at; ++i) {
            failed /= below[i];
        }
        throw ToolError(Utf8Path(failed) +
                        (failure.kind == HeldFolder::Failure::kLink
                             ? ": is a symbolic link or reparse point; qarvel writes nothing "
                               "through one, so nothing was written"
                         : failure.kind == HeldFolder::Failure::kNotAFolder
                             ? ": is no folder, so nothing was written"
                             : ": could not be opened, so nothing was written"));
    }
    return held;
}

}  // namespace

bool IsOwnFileName(const std::string& name) {
    const NativeString native = PathFromUtf8(name).native();
    return name == kJournalName || name == kLockName || IsTemporaryName(kToolTemporaries, native) ||
           IsTemporaryName(kExportTemporaries, native);
}

std::shared_ptr<const HeldFolder> HoldLanguageFolder(const fs::path& languageFolder) {
    return Hold(languageFolder, false);
}

std::shared_ptr<const HeldFolder> HoldFilesFolder(const fs::path& languageFolder) {
    return Hold(languageFolder, true);
}

}  // namespace qarvel::tool
