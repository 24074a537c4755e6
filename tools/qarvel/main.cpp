#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tool.h"

#if defined(_WIN32)
#include <cwchar>
#include <iterator>

#include "wide_utf8.h"

// The wide command line, so that every file name arrives whole whatever the code page.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        std::string argument;
        wide_utf8::AppendUtf8(argv[i], std::wcslen(argv[i]), std::back_inserter(argument));
        arguments.push_back(std::move(argument));
    }
    return qarvel::tool::RunTool(arguments, std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return qarvel::tool::RunTool(arguments, std::cout, std::cerr);
}
#endif
