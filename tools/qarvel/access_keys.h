// The access key of a caption: the character after the first '&' that marks one, which Win32
// underlines and takes as the key; "&&" stands for a literal '&'.
#ifndef QARVEL_TOOL_ACCESS_KEYS_H
#define QARVEL_TOOL_ACCESS_KEYS_H

#include <optional>
#include <string>
#include <string_view>

namespace qarvel::tool {

// Of a text as it is in the file (UTF-8); none without a marking '&'.
std::optional<wchar_t> AccessKeyOf(std::string_view utf8);

// The key as UTF-8, for a message.
std::string Utf8Of(wchar_t key);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_ACCESS_KEYS_H
