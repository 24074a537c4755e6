// The commands of the translators' tool. Each returns its exit status (tool.h) and throws
// ToolError for bad usage or input it cannot read.
#ifndef QARVEL_TOOL_COMMANDS_H
#define QARVEL_TOOL_COMMANDS_H

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "formats/diagnostic.h"

namespace qarvel {
class ReplacementSteps;
}

namespace qarvel::tool {

enum class OutputFormat { kText, kJson };

struct CheckOptions {
    std::string appFolder;
    OutputFormat format = OutputFormat::kText;
    std::optional<std::int32_t> reference;
    bool warningsAreErrors = false;
    std::vector<std::string> only;  // check names (check_list.h); empty: every check
    std::vector<std::string> skip;
    DiagnosticsStyle style = DiagnosticsStyle::kGnu;
};
// The text findings go to `err`, as a compiler's do; a JSON report goes to `out`.
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);

struct StatusOptions {
    std::string appFolder;
    OutputFormat format = OutputFormat::kText;
    std::optional<std::int32_t> reference;
};
int RunStatus(const StatusOptions& options, std::ostream& out);

struct NewOptions {
    std::string appFolder;
    std::int32_t id = 0;
    std::string name;
    std::string file;
    std::optional<std::string> crashFile;
    std::vector<std::string> exportFiles;
    std::optional<std::int32_t> reference;
    ReplacementSteps* steps = nullptr;
};
int RunNew(const NewOptions& options, std::ostream& out);

// A pseudo-language of the reference's texts (pseudo_text.h), added as `new` adds a language.
struct PseudoOptions {
    std::string appFolder;
    std::int32_t id = 0;
    std::string name;
    std::string file;
    std::optional<int> expandPercent;  // none: by each text's length
    std::optional<std::int32_t> reference;
    ReplacementSteps* steps = nullptr;
};
int RunPseudo(const PseudoOptions& options, std::ostream& out);

struct MergeOptions {
    std::string appFolder;
    bool prune = false;
    bool dryRun = false;  // everything but the writing, and the files that would change named
    std::vector<std::string> exportFiles;
    std::optional<std::int32_t> reference;
    ReplacementSteps* steps = nullptr;
};
int RunMerge(const MergeOptions& options, std::ostream& out);

// Clears review marks of one language: of the entries named "MODULE ID", or of all.
struct ReviewOptions {
    std::string appFolder;
    std::int32_t language = 0;
    std::vector<std::string> accept;
    bool all = false;
    ReplacementSteps* steps = nullptr;
};
int RunReview(const ReviewOptions& options, std::ostream& out);

// Exactly one of `to` and `from`, UTF-8 paths.
struct CompleteOptions {
    std::string appFolder;
    bool completed = false;  // whether a stopped command's change was found and completed
};

// Says what was completed; the completing itself is every writing command's first step.
int RunComplete(const CompleteOptions& options, std::ostream& out);

struct ConvertOptions {
    std::string appFolder;
    std::optional<std::int32_t> language;
    std::string to;
    std::string from;
    std::optional<std::int32_t> reference;
    ReplacementSteps* steps = nullptr;
};
int RunConvert(const ConvertOptions& options, std::ostream& out);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_COMMANDS_H
