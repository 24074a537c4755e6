// `qarvel complete`: what every writing command does first, and nothing else, for a folder that a
// reading command refused because a stopped command's change was unfinished.
#include "commands/commands.h"
#include "language_folders.h"
#include "tool.h"
#include "tool_paths.h"

namespace qarvel::tool {

int RunComplete(const CompleteOptions& options, std::ostream& out) {
    // Missing or a link, the folder was not locked, so nothing was completed: say why.
    HoldLanguageFolder(PathFromUtf8(options.appFolder) / "Language");
    out << (options.completed ? "Completed the change of a qarvel command that was stopped\n"
                              : "Nothing to complete\n");
    return kDone;
}

}  // namespace qarvel::tool
