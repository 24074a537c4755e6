// How every command that writes puts its changed documents back into the application folder.
#ifndef QARVEL_TOOL_WRITE_BACK_H
#define QARVEL_TOOL_WRITE_BACK_H

#include <tinyxml.h>

#include <filesystem>
#include <vector>

namespace qarvel {
class ReplacementSteps;
}

namespace qarvel::tool {

class AppFolder;

struct SpliceSource;

// A document loaded from `original` and changed since, for `target`: the same file, or a new one
// beside it. `source`, when given, is the original as it was loaded before the edit, of which
// the splice keeps only the bytes; otherwise it is loaded again.
struct ChangedFile {
    const TiXmlDocument& document;
    std::filesystem::path original;
    std::filesystem::path target;
    SpliceSource* source = nullptr;
};

// Refuses, having written nothing, a target reached through a link (AppFolder::requireNoLinksTo),
// then replaces the targets together (replaced_together.h); `steps` hears of each step. Throws
// ToolError.
void WriteBack(const AppFolder& app, const std::vector<ChangedFile>& files,
               ReplacementSteps* steps);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_WRITE_BACK_H
