#include "commands.h"
#include "tool_error.h"

namespace qarvel::tool {

int RunNew(const NewOptions& /*options*/, std::ostream& /*out*/) {
    throw ToolError("not built yet");
}

}  // namespace qarvel::tool
