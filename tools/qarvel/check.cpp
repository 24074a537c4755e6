#include "commands.h"
#include "tool_error.h"

namespace qarvel::tool {

int RunCheck(const CheckOptions& /*options*/, std::ostream& /*out*/) {
    throw ToolError("not built yet");
}

}  // namespace qarvel::tool
