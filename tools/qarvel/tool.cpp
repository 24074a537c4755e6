#include "tool.h"

#include <tinyxml.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>

#if defined(_WIN32)
#include <cwchar>
#include <iterator>

#include "wide_utf8.h"
#endif

#include "checks/check_list.h"
#include "command_line_names.h"
#include "command_lock.h"
#include "commands/commands.h"
#include "commit_journal.h"
#include "pseudo_text.h"
#include "tool_error.h"
#include "tool_paths.h"
#include "xml_integer.h"

namespace qarvel::tool {

namespace {

// Language identifiers as the catalogue spells them: plain decimal, read by the same rule.
std::int32_t LanguageId(const std::string& text) {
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

void RequireCheckNames(const std::vector<std::string>& names) {
    std::vector<std::string> known;
    for (const CheckInfo& check : AllChecks()) {
        known.emplace_back(check.name);
    }
    for (const std::string& name : names) {
        if (FindCheck(name) == nullptr) {
            throw ToolError(UnknownNameMessage("check", name, known));
        }
    }
}

// A whole percentage, plain decimal: "+5", "1e2" or "0x10" would be read otherwise elsewhere.
int ExpandPercent(const std::string& text) {
    const bool plain =
        !text.empty() && text.size() <= 4 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int value = plain ? std::stoi(text) : -1;
    if (value < 0 || value > kMaxExpansion) {
        throw ToolError("--expand takes a whole percentage from 0 to " +
                        std::to_string(kMaxExpansion) + ", not " + text);
    }
    return value;
}

OutputFormat FormatNamed(const std::string& name) {
    return name == "json" ? OutputFormat::kJson : OutputFormat::kText;
}

}  // namespace

int RunTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
            const RunHooks& hooks) {
    // TinyXML's setting is the process's: set once, before any thread reads a file.
    TiXmlBase::SetCondenseWhiteSpace(false);
    CLI::App app{"Creates, updates and checks the language files of an application folder.",
                 "qarvel"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "qarvel " QARVEL_TOOL_VERSION);

    std::string appFolder;
    std::string reference;
    std::string format = "text";
    const auto addCommon = [&](CLI::App* command) {
        command->add_option("APP_DIR", appFolder, "The application folder")->required();
        command->add_option("--reference", reference,
                            "ID of the reference language (default: the catalogue's first)");
    };

    CLI::App* check = app.add_subcommand(
        "check", "Checks the catalogue and every language file; exit status 1 on errors");
    addCommon(check);
    check->add_option("--format", format, "text or json")->check(CLI::IsMember({"text", "json"}));
    CheckOptions checkOptions;
    std::string diagnosticsFormat = "gnu";
    check->add_flag("--werror", checkOptions.warningsAreErrors,
                    "Warnings count as errors: exit status 1");
    CLI::Option* only =
        check->add_option("--only", checkOptions.only, "Runs only these checks (comma-separated)")
            ->delimiter(',')
            ->allow_extra_args(false);
    check->add_option("--skip", checkOptions.skip, "Leaves these checks out (comma-separated)")
        ->delimiter(',')
        ->allow_extra_args(false)
        ->excludes(only);
    check
        ->add_option("--diagnostics-format", diagnosticsFormat,
                     "gnu (path:line:col: ...) or msvc (path(line,col): warning QV031: ...)")
        ->check(CLI::IsMember({"gnu", "msvc"}));

    CLI::App* status = app.add_subcommand("status",
                                          "Counts translated, needs review, untranslated, missing, "
                                          "empty and obsolete entries per language and module");
    addCommon(status);
    status->add_option("--format", format, "text or json")->check(CLI::IsMember({"text", "json"}));

    NewOptions newOptions;
    std::string newId;
    std::string crashFile;
    CLI::App* create = app.add_subcommand(
        "new", "Makes a language file from the reference and exports, and its catalogue entry");
    addCommon(create);
    create->add_option("--id", newId, "The new language's ID")->required();
    create->add_option("--name", newOptions.name, "Its display name")->required();
    create->add_option("--file", newOptions.file, "Its file name in Language/ORVAN/")->required();
    create->add_option("--crash-file", crashFile, "Its crash-report file, relative to APP_DIR");
    create->add_option("EXPORT_FILE", newOptions.exportFiles, "Export files of the UI");

    MergeOptions mergeOptions;
    CLI::App* merge =
        app.add_subcommand("merge", "Brings every language file up to exports of the changed UI");
    addCommon(merge);
    merge->add_flag("--prune", mergeOptions.prune, "Remove obsolete entries");
    merge->add_flag("--dry-run", mergeOptions.dryRun, "Print what would change; write nothing");
    merge->add_option("EXPORT_FILE", mergeOptions.exportFiles, "Export files of the new UI")
        ->required();

    ReviewOptions reviewOptions;
    std::string reviewLanguage;
    CLI::App* review = app.add_subcommand(
        "review", "Clears the review marks of translations a translator has confirmed");
    review->add_option("APP_DIR", appFolder, "The application folder")->required();
    review->add_option("--language", reviewLanguage, "ID of the language")->required();
    CLI::Option* accept = review->add_option("--accept", reviewOptions.accept,
                                             "Entries as reports name them: \"MODULE ID\"");
    review->add_flag("--all", reviewOptions.all, "Every marked entry of the language")
        ->excludes(accept);

    ConvertOptions convertOptions;
    std::string convertLanguage;
    CLI::App* convert = app.add_subcommand(
        "convert", "Writes a language as a PO or XLIFF file, or reads one back into it");
    addCommon(convert);
    convert->add_option("--language", convertLanguage,
                        "ID of the language (with --from: default the file's own)");
    CLI::Option* to = convert->add_option("--to", convertOptions.to, "A .po, .pot or .xlf file");
    CLI::Option* from =
        convert->add_option("--from", convertOptions.from, "A .po or .xlf file to import");
    to->excludes(from);

    PseudoOptions pseudoOptions;
    std::string pseudoId;
    std::string expand;
    CLI::App* pseudo = app.add_subcommand(
        "pseudo", "Makes a pseudo-language of the reference: accented, bracketed, longer texts");
    addCommon(pseudo);
    pseudo->add_option("--id", pseudoId, "The new language's ID")->required();
    pseudo->add_option("--name", pseudoOptions.name, "Its display name")->required();
    pseudo->add_option("--file", pseudoOptions.file, "Its file name in Language/ORVAN/")
        ->required();
    pseudo->add_option("--expand", expand,
                       "How many percent longer every text grows, 0 to 1000 (default: by length)");

    CLI::App* complete = app.add_subcommand(
        "complete",
        "Completes the change of a qarvel command that was stopped while it replaced files");
    complete->add_option("APP_DIR", appFolder, "The application folder")->required();

    if (const std::optional<std::string> unknown = UnknownNameIn(app, arguments)) {
        err << "qarvel: " << *unknown << "\nRun with --help for more information.\n";
        return kBadUsage;
    }
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::Success& done) {
        return app.exit(done, out, err);
    } catch (const CLI::ParseError& error) {
        app.exit(error, out, err);
        return kBadUsage;
    }

    try {
        // One writing command at a time, which first completes what a killed one began; a
        // reading command writes nothing, so it leaves an unfinished change alone.
        const std::filesystem::path languageFolder = PathFromUtf8(appFolder) / "Language";
        const bool writes = create->parsed() || pseudo->parsed() || merge->parsed() ||
                            review->parsed() || complete->parsed() ||
                            (convert->parsed() && !convertOptions.from.empty());
        const CommandLock lock(languageFolder, hooks.lockWait,
                               writes ? CommandLock::Use::kWrites : CommandLock::Use::kReads);
        bool completed = false;
        if (!writes) {
            RequireNoInterruptedChange(languageFolder);
        } else if (lock.held()) {
            completed = CompleteInterruptedChange(languageFolder, *lock.folder());
        }
        if (complete->parsed()) {
            return RunComplete({appFolder, completed}, out);
        }
        if (check->parsed()) {
            checkOptions.appFolder = appFolder;
            checkOptions.format = FormatNamed(format);
            checkOptions.reference = OptionalLanguageId(reference);
            checkOptions.style =
                diagnosticsFormat == "msvc" ? DiagnosticsStyle::kMsvc : DiagnosticsStyle::kGnu;
            RequireCheckNames(checkOptions.only);
            RequireCheckNames(checkOptions.skip);
            return RunCheck(checkOptions, out, err);
        }
        if (status->parsed()) {
            return RunStatus({appFolder, FormatNamed(format), OptionalLanguageId(reference)}, out);
        }
        if (create->parsed()) {
            newOptions.appFolder = appFolder;
            newOptions.id = LanguageId(newId);
            if (!crashFile.empty()) {
                newOptions.crashFile = crashFile;
            }
            newOptions.reference = OptionalLanguageId(reference);
            newOptions.steps = hooks.steps;
            return RunNew(newOptions, out);
        }
        if (pseudo->parsed()) {
            pseudoOptions.appFolder = appFolder;
            pseudoOptions.id = LanguageId(pseudoId);
            if (!expand.empty()) {
                pseudoOptions.expandPercent = ExpandPercent(expand);
            }
            pseudoOptions.reference = OptionalLanguageId(reference);
            pseudoOptions.steps = hooks.steps;
            return RunPseudo(pseudoOptions, out);
        }
        if (review->parsed()) {
            reviewOptions.appFolder = appFolder;
            reviewOptions.language = LanguageId(reviewLanguage);
            reviewOptions.steps = hooks.steps;
            return RunReview(reviewOptions, out);
        }
        if (convert->parsed()) {
            if (convertOptions.to.empty() && convertOptions.from.empty()) {
                throw ToolError("convert needs --to FILE or --from FILE");
            }
            convertOptions.appFolder = appFolder;
            convertOptions.language = OptionalLanguageId(convertLanguage);
            convertOptions.reference = OptionalLanguageId(reference);
            convertOptions.steps = hooks.steps;
            return RunConvert(convertOptions, out);
        }
        mergeOptions.appFolder = appFolder;
        mergeOptions.reference = OptionalLanguageId(reference);
        mergeOptions.steps = hooks.steps;
        return RunMerge(mergeOptions, out);
    } catch (const ToolError& error) {
        err << "qarvel: " << error.what() << '\n';
        return kBadUsage;
    }
}

#if defined(_WIN32)
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        std::string argument;
        wide_utf8::AppendUtf8(argv[i], std::wcslen(argv[i]), std::back_inserter(argument));
        arguments.push_back(std::move(argument));
    }
    return arguments;
}
#endif

}  // namespace qarvel::tool
