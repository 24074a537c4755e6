// The translators' tool as a function of its arguments, so that tests run it in their own
// process on every platform.
#ifndef QARVEL_TOOL_TOOL_H
#define QARVEL_TOOL_TOOL_H

#include <ostream>
#include <string>
#include <vector>

namespace qarvel::tool {

// Exit status of every command.
enum ExitStatus : int {
    kDone = 0,
    kCheckFoundErrors = 1,
    kBadUsage = 2,
};

// `arguments` are UTF-8 and exclude the program name. Results go to `out`, messages to `err`.
int RunTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_TOOL_H
