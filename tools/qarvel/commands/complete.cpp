// `qarvel complete`: what every writing command does first, and nothing else, for a folder that a
// reading command refused because a stopped command's change was unfinished.
#include <CLI/CLI.hpp>

#include "commands/commands.h"
#include "exit_status.h"
#include "language_folders.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

class CompleteCommand final : public Command {
public:
    explicit CompleteCommand(CLI::App& tool)
        : Command(tool, "complete",
                  "Completes the change of a qarvel command that was stopped while it replaced "
                  "files") {}

    bool writes() const override { return true; }

    int run(const CommandRun& run) override {
        // Missing or a link, the folder was not locked, so nothing was completed: say why.
        HoldLanguageFolder(PathFromUtf8(appFolder()) / "Language");
        run.out << (run.completed ? "Completed the change of a qarvel command that was stopped\n"
                                  : "Nothing to complete\n");
        return kDone;
    }
};

}  // namespace

std::unique_ptr<Command> AddCompleteCommand(CLI::App& tool) {
    return std::make_unique<CompleteCommand>(tool);
}

}  // namespace qarvel::tool
