// Names the user mistyped: a command, an option or a check, with the nearest valid name.
#ifndef QARVEL_TOOL_COMMAND_LINE_NAMES_H
#define QARVEL_TOOL_COMMAND_LINE_NAMES_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace qarvel::tool {

// The name of `names` fewest edits away from `given` (a swap of neighbours is one), when few
// enough to be a slip of the fingers; the first of them on a tie.
std::optional<std::string> NearestName(std::string_view given,
                                       const std::vector<std::string>& names);

// "unknown command `chek`: did you mean `check`?", or with the valid names when none is near;
// "unknown option `--formt` of `check`: ..." with an owner.
std::string UnknownNameMessage(std::string_view kind, std::string_view given,
                               const std::vector<std::string>& names, std::string_view owner = {});

// The message for the first command or option of the arguments (in order) that `app` or its
// command does not know; nothing when all are known. Values of the options are skipped.
std::optional<std::string> UnknownNameIn(CLI::App& app, const std::vector<std::string>& arguments);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_COMMAND_LINE_NAMES_H
