#include "commands.h"
#include "tool_error.h"

namespace qarvel::tool {

int RunMerge(const MergeOptions& /*options*/, std::ostream& /*out*/) {
    throw ToolError("not built yet");
}

}  // namespace qarvel::tool
