// Exit status of every command.
#ifndef QARVEL_TOOL_EXIT_STATUS_H
#define QARVEL_TOOL_EXIT_STATUS_H

namespace qarvel::tool {

enum ExitStatus : int {
    kDone = 0,
    kCheckFoundErrors = 1,
    kBadUsage = 2,
};

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_EXIT_STATUS_H
