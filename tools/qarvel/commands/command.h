// A command of the tool as it registers itself: its subcommand with the options bound to its own
// members, whether the run writes, and the run. commands.h lists them all.
#ifndef QARVEL_TOOL_COMMAND_H
#define QARVEL_TOOL_COMMAND_H

#include <memory>
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace qarvel {
class ReplacementSteps;
}

namespace qarvel::tool {

// What a run is given beyond its options.
struct CommandRun {
    std::ostream& out;
    std::ostream& err;
    ReplacementSteps* steps = nullptr;  // who hears of each step of the files' replacement
    bool completed = false;             // whether a stopped command's change was completed first
};

class Command {
public:
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Whether the command line named this command.
    bool chosen() const;
    // The application folder, UTF-8, as the command line gave it.
    const std::string& appFolder() const { return appFolder_; }

    // Whether this run changes files: it then holds the folder alone and first completes what a
    // stopped command began, where a reading run refuses to read an unfinished change.
    virtual bool writes() const = 0;
    // Its exit status (exit_status.h); throws ToolError for bad usage or input it cannot read.
    virtual int run(const CommandRun& run) = 0;

protected:
    // The subcommand of `tool`, with the application folder as its first argument.
    Command(CLI::App& tool, const std::string& name, const std::string& description);
    CLI::App& subcommand() { return *subcommand_; }

private:
    CLI::App* subcommand_;
    std::string appFolder_;
};

// Adds a command's subcommand and options to the tool's command line.
using CommandMaker = std::unique_ptr<Command> (*)(CLI::App& tool);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_COMMAND_H
