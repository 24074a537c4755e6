/*
 * Adds the options that several commands share and turns their texts into values. The Add
 * functions bind a string of the caller's, which CLI11 fills while it parses, so that string must
 * outlive the parsing. The reading functions come after that, and those for tags and identifiers
 * throw ToolError for a text they refuse. An empty identifier counts as not given, whereas a tag
 * goes by the option's count.
 */
#include "commands/command_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "language_tag.h"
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

CLI::Option* AddLocaleOption(CLI::App& command, std::string& tag) {
    return command.add_option("--locale", tag,
                              "Its language tag (BCP 47): de-DE, zh-Hant-TW, qps-ploc");
}

std::string LanguageTag(const std::string& text) {
    if (!IsWellFormedLanguageTag(text)) {
        throw ToolError(
            "not a well-formed language tag (BCP 47, such as de-DE, pt-BR, "
            "zh-Hant-TW or qps-ploc): \"" +
            text + "\"");
    }
    return text;
}

std::optional<std::string> GivenLanguageTag(const CLI::Option& option, const std::string& text) {
    return option.count() != 0 ? std::optional<std::string>(LanguageTag(text)) : std::nullopt;
}

std::int32_t LanguageId(const std::string& text) {
    // Read by the catalogue's own rule once it is plain decimal.
    int value = 0;
    // One leading minus is passed over, so "-12" is plain, while "", "-", "+5" and "0x10" are
    // refused before ReadXmlInteger is asked.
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
    // AddFormatOption lets just the two names through, so whatever is not json is text.
    return name == "json" ? OutputFormat::kJson : OutputFormat::kText;
}

}  // namespace qarvel::tool
