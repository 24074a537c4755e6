// `qarvel pseudo`: a language whose texts are the reference's made strange and longer, added as
// `new` adds one, to see in the running program what is not translatable or does not fit.
#include <CLI/CLI.hpp>

#include <algorithm>

#include "commands/add_language.h"
#include "commands/command_options.h"
#include "commands/commands.h"
#include "exit_status.h"
#include "pseudo_text.h"
#include "tool_error.h"

namespace qarvel::tool {

namespace {

// A whole percentage, plain decimal: "+5", "1e2" or "0x10" would be read otherwise elsewhere.
int ExpandPercent(const std::string& text) {
    // At most four digits reach std::stoi, so it can't throw for a number too large for int. The
    // empty check is needed because std::all_of is true for an empty range.
    const bool plain =
        !text.empty() && text.size() <= 4 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // -1 stands for text that is not plain, so one range check refuses both kinds: "+5" becomes -1
    // and fails, while "0050" is plain and reads as 50.
    const int value = plain ? std::stoi(text) : -1;
    if (value < 0 || value > kMaxExpansion) {
        throw ToolError("--expand takes a whole percentage from 0 to " +
                        std::to_string(kMaxExpansion) + ", not " + text);
    }
    return value;
}

class PseudoCommand final : public Command {
public:
    // The parser writes into the members bound here, so the object must stay at its address until
    // parsing is over; run() then reads what was filled in.
    explicit PseudoCommand(CLI::App& tool)
        : Command(tool, "pseudo",
                  "Makes a pseudo-language of the reference: accented, bracketed, longer texts") {
        CLI::App& pseudo = subcommand();
        AddReferenceOption(pseudo, reference_);
        pseudo.add_option("--id", id_, "The new language's ID")->required();
        pseudo.add_option("--name", language_.name, "Its display name")->required();
        pseudo.add_option("--file", language_.file, "Its file name in Language/ORVAN/")->required();
        locale_ = AddLocaleOption(pseudo, localeTag_);
        pseudo.add_option(
            "--expand", expand_,
            "How many percent longer every text grows, 0 to 1000 (default: by length)");
    }

    bool writes() const override { return true; }

    int run(const CommandRun& run) override {
        language_.appFolder = appFolder();
        language_.id = LanguageId(id_);
        language_.locale = GivenLanguageTag(*locale_, localeTag_);
        // None: by each text's length.
        const std::optional<int> percent =
            expand_.empty() ? std::nullopt : std::optional<int>(ExpandPercent(expand_));
        language_.reference = OptionalLanguageId(reference_);
        language_.steps = run.steps;
        // The lambda runs on the reference's texts; it holds its own copy of `percent`, the same
        // for each text or none.
        const AddedLanguage added = AddLanguage(
            language_, [percent](std::string_view text) { return PseudoText(text, percent); });
        run.out << "Created Language/ORVAN/" << language_.file << " with " << added.entries
                << " pseudo-translated entries; added language " << language_.id
                << " to Language/Language.xml\n";
        return kDone;
    }

private:
    // Filled in two stages: the parser sets the name and the file directly, and run() sets the
    // rest from the strings below.
    NewOptions language_;
    std::string reference_;
    std::string id_;
    // Kept as text so that ExpandPercent can judge the spelling; empty means the option was not
    // given.
    std::string expand_;
    CLI::Option* locale_ = nullptr;
    std::string localeTag_;
};

}  // namespace

std::unique_ptr<Command> AddPseudoCommand(CLI::App& tool) {
    return std::make_unique<PseudoCommand>(tool);
}

}  // namespace qarvel::tool
