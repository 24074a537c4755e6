// The translators' tool as a function of its arguments, so that tests run it in their own
// process on every platform.
#ifndef QARVEL_TOOL_TOOL_H
#define QARVEL_TOOL_TOOL_H

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "exit_status.h"

namespace qarvel {
class ReplacementSteps;
}

namespace qarvel::tool {

// What a test changes about a run: who hears of each step of the files' replacement, and how
// long a command waits for another one in the same folder.
struct RunHooks {
    ReplacementSteps* steps = nullptr;
    std::chrono::milliseconds lockWait{10'000};
};

#if defined(_WIN32)
// The wide command line as UTF-8 arguments without the program name, so that every file name
// arrives whole whatever the code page.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);
#endif

// `arguments` are UTF-8 and exclude the program name. Results go to `out`, messages to `err`.
// Every XML file is read with its element text whitespace and all: TinyXML's process-wide
// setting, which RunTool sets first, so that no thread reads while it changes.
int RunTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
            const RunHooks& hooks = RunHooks{});

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_TOOL_H
