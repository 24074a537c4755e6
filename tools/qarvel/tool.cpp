/*
 * Runs one command from a list of arguments and returns its exit status. RunTool lets each maker
 * register its command with the parser, rejects unknown names, parses, and picks the command that
 * was chosen. It then takes the Language folder's lock, deals with a change an earlier run left
 * unfinished, and only then runs the command. Errors in the command line and ToolErrors from the
 * later steps end in the same status.
 */
#include "tool.h"

#include <tinyxml.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <memory>
#include <optional>

#if defined(_WIN32)
#include <cwchar>
#include <iterator>

#include "wide_utf8.h"
#endif

#include "command_line_names.h"
#include "command_lock.h"
#include "commands/commands.h"
#include "commit_journal.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

// In the order --help lists them.
constexpr CommandMaker kCommands[] = {
    AddCheckCommand,   AddStatusCommand, AddNewCommand,    AddMergeCommand,    AddReviewCommand,
    AddConvertCommand, AddPseudoCommand, AddLocaleCommand, AddCompleteCommand,
};

}  // namespace

int RunTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
            const RunHooks& hooks) {
    // TinyXML's setting is the process's: set once, before any thread reads a file.
    TiXmlBase::SetCondenseWhiteSpace(false);
    CLI::App app{"Creates, updates and checks the language files of an application folder.",
                 "qarvel"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "qarvel " QARVEL_TOOL_VERSION);
    // Owns the commands past the parse, since the chosen one is looked up here and run afterwards.
    std::vector<std::unique_ptr<Command>> commands;
    for (const CommandMaker add : kCommands) {
        commands.push_back(add(app));
    }

    // Comes before the parse, so a name reported here ends the run ahead of --help and of CLI11's
    // own errors.
    if (const std::optional<std::string> unknown = UnknownNameIn(app, arguments)) {
        err << "qarvel: " << *unknown << "\nRun with --help for more information.\n";
        return kBadUsage;
    }
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::Success& done) {
        // CLI11 throws Success for --help and --version. It derives from ParseError, so this
        // handler has to stand first, or a request for help would return kBadUsage.
        return app.exit(done, out, err);
    } catch (const CLI::ParseError& error) {
        app.exit(error, out, err);
        // CLI11's own exit code is dropped; the call above is there for the message it prints.
        return kBadUsage;
    }
    // The parse requires exactly one.
    Command& command = **std::find_if(commands.begin(), commands.end(),
                                      [](const auto& each) { return each->chosen(); });

    try {
        // One writing command at a time, which first completes what a killed one began; a
        // reading command writes nothing, so it leaves an unfinished change alone.
        const std::filesystem::path languageFolder = PathFromUtf8(command.appFolder()) / "Language";
        const bool writes = command.writes();
        // Lives until the command has returned, so completing the old change and running the new
        // command happen under one lock.
        const CommandLock lock(languageFolder, hooks.lockWait,
                               writes ? CommandLock::Use::kWrites : CommandLock::Use::kReads);
        bool completed = false;
        if (!writes) {
            RequireNoInterruptedChange(languageFolder);
        } else if (lock.held()) {
            // The folder is dereferenced only when the lock is held; otherwise a writing command
            // goes on with `completed` false.
            completed = CompleteInterruptedChange(languageFolder, *lock.folder());
        }
        return command.run({out, err, hooks.steps, completed});
    } catch (const ToolError& error) {
        // Only ToolError is turned into a message here; other exceptions leave RunTool.
        err << "qarvel: " << error.what() << '\n';
        return kBadUsage;
    }
}

#if defined(_WIN32)
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    // Skips argv[0]: an argc of 3 gives two arguments, an argc of 1 none.
    for (int i = 1; i < argc; ++i) {
        std::string argument;
        wide_utf8::AppendUtf8(argv[i], std::wcslen(argv[i]), std::back_inserter(argument));
        arguments.push_back(std::move(argument));
    }
    return arguments;
}
#endif

}  // namespace qarvel::tool
