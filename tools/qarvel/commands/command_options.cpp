#include "commands/command_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "tool_error.h"
#include "xml_integer.h"

namespace qarvel::tool {

void AddReferenceOption(CLI::App& command, std::string& reference) {
    command.add_option("--reference", reference,
                       "ID of the reference language (default: the catalogue's first)");
}

void AddFormatOption(CLI::App& command, std::string& format) {
    command.add_option("--format", format, "text or json")->check(CLI::IsMember({"text", "json"}));
}

std::int32_t LanguageId(const std::string& text) {
    // Read by the catalogue's own rule once it is plain decimal.
    int value = 0;
    const bool plain = !text.empty() &&
                       std::all_of(text.begin() + (text[0] == '-' ? 1 : 0), text.end(),
                                   [](char c) { return c >= '0' && c <= '9'; }) &&
                       text != "-";
    if (!plain || !ReadXmlInteger(text.c_str(), value)) {
        throw ToolError("not a language identifier: " + text);
    }
    return value;
}

std::optional<std::int32_t> OptionalLanguageId(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::int32_t>(LanguageId(text));
}

OutputFormat FormatNamed(const std::string& name) {
    return name == "json" ? OutputFormat::kJson : OutputFormat::kText;
}

}  // namespace qarvel::tool
