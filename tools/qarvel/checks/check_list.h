// Every rule of `qarvel check`: its name, its stable number (QV001 ...) for tools that key on
// numbers, as Visual Studio's error list does, and the severity of its findings.
#ifndef QARVEL_TOOL_CHECK_LIST_H
#define QARVEL_TOOL_CHECK_LIST_H

#include <string>
#include <string_view>
#include <vector>

#include "formats/diagnostic.h"

namespace qarvel::tool {

struct CheckInfo {
    std::string_view name;
    int number;
    Severity severity;
};

// In the order of their numbers.
std::vector<CheckInfo> AllChecks();

// Null for a name no check has.
const CheckInfo* FindCheck(std::string_view name);

// "QV007"; "QV000" for a name no check has.
std::string CheckCode(std::string_view name);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_CHECK_LIST_H
