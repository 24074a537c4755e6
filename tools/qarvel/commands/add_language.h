// Adding a language to the catalogue from the reference, the one way `new` and `pseudo` do it.
#ifndef QARVEL_TOOL_ADD_LANGUAGE_H
#define QARVEL_TOOL_ADD_LANGUAGE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qarvel {
class ReplacementSteps;
}

namespace qarvel::tool {

// What `new` is told of the language it adds.
struct NewOptions {
    std::string appFolder;
    std::int32_t id = 0;
    std::string name;
    std::string file;
    std::optional<std::string> crashFile;
    std::optional<std::string> locale;  // well-formed (LanguageTag)
    std::vector<std::string> exportFiles;
    std::optional<std::int32_t> reference;
    ReplacementSteps* steps = nullptr;
};

struct AddedLanguage {
    std::size_t entries = 0;
    int fromExports = 0;
};

// What each text of the new file is made of: the reference's, or the export's it lacked.
using TextMaker = std::function<std::string(std::string_view)>;

// The new language's file, a copy of the reference's with the exports' entries it lacks, every
// text through `textOf` (null: as it is) and each plural text in the forms its Locale counts with,
// and its Type after the catalogue's last one; both replaced together. Throws ToolError, having
// written nothing, for an ID or file the catalogue already has, a file that exists or a file name
// that is no plain one.
AddedLanguage AddLanguage(const NewOptions& options, const TextMaker& textOf);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_ADD_LANGUAGE_H
