// `qarvel locale`: sets, changes or removes the language tag of a language the catalogue has;
// only that attribute's bytes change.
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "app_folder.h"
#include "commands/command_options.h"
#include "commands/commands.h"
#include "exit_status.h"
#include "tool_error.h"
#include "tool_paths.h"
#include "write_back.h"

namespace qarvel::tool {

namespace {

struct LocaleOptions {
    std::string appFolder;
    std::int32_t language = 0;
    std::optional<std::string> tag;  // none: the attribute goes
    bool dryRun = false;
    ReplacementSteps* steps = nullptr;
};

// As the report names a tag: in quotes, or none.
std::string ShownTag(const std::optional<std::string>& tag) {
    return tag ? "\"" + *tag + "\"" : std::string("none");
}

int RunLocale(const LocaleOptions& options, std::ostream& out) {
    // Every language file is judged as for any command that writes; only the catalogue is edited.
    AppFolder app =
        AppFolder::Open(PathFromUtf8(options.appFolder), std::nullopt, UnsafeFileNames::kRefuse,
                        ParsedText::kDropped, KeptDocuments::Reference());
    app.requireLoaded();
    const Language& language = app.languageWithId(options.language);
    const std::optional<std::string> before =
        language.entry->locale != nullptr ? std::optional<std::string>(language.entry->locale)
                                          : std::nullopt;
    const std::string said = LanguageName(language) + " (ID " + std::to_string(language.id) + "): ";
    if (before == options.tag) {
        out << said << "Locale " << ShownTag(before) << " already; nothing written\n";
        return kDone;
    }
    if (options.dryRun) {
        out << "dry run: nothing written\n";
    } else {
        // The entry that serves the ID, the one the library reads the tag from.
        TiXmlElement& type = *language.entry->element;
        if (options.tag) {
            type.SetAttribute("Locale", options.tag->c_str());
        } else {
            type.RemoveAttribute("Locale");
        }
        WriteBack(app, {{*app.catalogue().document, app.catalogue().path, app.catalogue().path}},
                  options.steps);
    }
    out << said << "Locale " << ShownTag(options.tag) << ", was " << ShownTag(before) << '\n';
    if (options.dryRun) {
        out << "would write: Language/Language.xml\n";
    }
    return kDone;
}

class LocaleCommand final : public Command {
public:
    explicit LocaleCommand(CLI::App& tool)
        : Command(tool, "locale",
                  "Sets, changes or removes the language tag (BCP 47) of a language") {
        CLI::App& locale = subcommand();
        locale.add_option("--language", language_, "ID of the language")->required();
        tagOption_ =
            locale.add_option("TAG", tag_, "Its language tag: de-DE, zh-Hant-TW, qps-ploc");
        locale.add_flag("--clear", clear_, "Removes the tag instead")->excludes(tagOption_);
        locale.add_flag("--dry-run", options_.dryRun, "Print what would change; write nothing");
    }

    // A dry run reads only, and so leaves an unfinished change for a command that writes.
    bool writes() const override { return !options_.dryRun; }

    int run(const CommandRun& run) override {
        if (!clear_ && tagOption_->count() == 0) {
            throw ToolError("locale takes either TAG or --clear");
        }
        options_.appFolder = appFolder();
        options_.language = LanguageId(language_);
        options_.tag = clear_ ? std::nullopt : GivenLanguageTag(*tagOption_, tag_);
        options_.steps = run.steps;
        return RunLocale(options_, run.out);
    }

private:
    LocaleOptions options_;
    std::string language_;
    std::string tag_;
    bool clear_ = false;
    CLI::Option* tagOption_ = nullptr;
};

}  // namespace

std::unique_ptr<Command> AddLocaleCommand(CLI::App& tool) {
    return std::make_unique<LocaleCommand>(tool);
}

}  // namespace qarvel::tool
