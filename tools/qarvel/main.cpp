/*
 * Hands the arguments, without the program name, to RunTool and returns its result as the exit
 * status; Windows' wide arguments become UTF-8 first.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tool.h"

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
    return qarvel::tool::RunTool(qarvel::tool::Utf8Arguments(argc, argv), std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return qarvel::tool::RunTool(arguments, std::cout, std::cerr);
}
#endif
