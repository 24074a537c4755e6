// The options several commands share, and the readings of their values.
#ifndef QARVEL_TOOL_COMMAND_OPTIONS_H
#define QARVEL_TOOL_COMMAND_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace qarvel::tool {

enum class OutputFormat { kText, kJson };

// --reference ID, read by ReferenceId.
void AddReferenceOption(CLI::App& command, std::string& reference);

// --format text|json, read by FormatNamed.
void AddFormatOption(CLI::App& command, std::string& format);

// A language identifier as the catalogue spells it: plain decimal. Throws ToolError otherwise.
std::int32_t LanguageId(const std::string& text);

// None for an option not given.
std::optional<std::int32_t> OptionalLanguageId(const std::string& text);

OutputFormat FormatNamed(const std::string& name);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_COMMAND_OPTIONS_H
