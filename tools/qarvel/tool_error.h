// Bad usage or input that cannot be read: the command stops with one message, exit status 2,
// and nothing written.
#ifndef QARVEL_TOOL_TOOL_ERROR_H
#define QARVEL_TOOL_TOOL_ERROR_H

#include <stdexcept>

namespace qarvel::tool {

class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_TOOL_ERROR_H
