// The commands of the translators' tool, each registered by its own file. A new command is its
// file, a line here and a line in the list in tool.cpp.
#ifndef QARVEL_TOOL_COMMANDS_H
#define QARVEL_TOOL_COMMANDS_H

#include <memory>

#include "commands/command.h"

namespace qarvel::tool {

std::unique_ptr<Command> AddCheckCommand(CLI::App& tool);
std::unique_ptr<Command> AddStatusCommand(CLI::App& tool);
std::unique_ptr<Command> AddNewCommand(CLI::App& tool);
std::unique_ptr<Command> AddMergeCommand(CLI::App& tool);
std::unique_ptr<Command> AddReviewCommand(CLI::App& tool);
std::unique_ptr<Command> AddConvertCommand(CLI::App& tool);
std::unique_ptr<Command> AddPseudoCommand(CLI::App& tool);
std::unique_ptr<Command> AddLocaleCommand(CLI::App& tool);
std::unique_ptr<Command> AddCompleteCommand(CLI::App& tool);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_COMMANDS_H
