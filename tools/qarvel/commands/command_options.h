// The options several commands share, and the readings of their values.
#ifndef QARVEL_TOOL_COMMAND_OPTIONS_H
#define QARVEL_TOOL_COMMAND_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace qarvel::tool {

enum class OutputFormat { kText, kJson };

// --reference ID, read by ReferenceId.
void AddReferenceOption(CLI::App& command, std::string& reference);

// --format text|json, read by FormatNamed.
void AddFormatOption(CLI::App& command, std::string& format);

// --locale TAG, the new language's tag, read by GivenLanguageTag.
CLI::Option* AddLocaleOption(CLI::App& command, std::string& tag);

// A language tag as the catalogue's Locale holds it: well-formed BCP 47, kept as written. Throws
// ToolError otherwise, before anything is read.
std::string LanguageTag(const std::string& text);

// The tag of an option that was given (an empty one too, which is refused); none otherwise.
std::optional<std::string> GivenLanguageTag(const CLI::Option& option, const std::string& text);

// A language identifier as the catalogue spells it: plain decimal. Throws ToolError otherwise.
std::int32_t LanguageId(const std::string& text);

// None for an option not given.
std::optional<std::int32_t> OptionalLanguageId(const std::string& text);

OutputFormat FormatNamed(const std::string& name);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_COMMAND_OPTIONS_H
