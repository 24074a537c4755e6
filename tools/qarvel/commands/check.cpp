// `qarvel check`: the catalogue and every language file it names, as the library will read them.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <future>
#include <iterator>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "checks/check_list.h"
#include "checks/check_rules.h"
#include "command_line_names.h"
#include "commands/command_options.h"
#include "commands/commands.h"
#include "exit_status.h"
#include "language_entries.h"
#include "side_by_side.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

// One run's settings. CLI11 writes warningsAreErrors, only and skip straight into it while
// parsing; CheckCommand::run fills in the rest before RunCheck reads it.
struct CheckOptions {
    std::string appFolder;
    OutputFormat format = OutputFormat::kText;
    std::optional<std::int32_t> reference;
    bool warningsAreErrors = false;
    std::vector<std::string> only;  // check names (check_list.h); empty: every check
    std::vector<std::string> skip;
    DiagnosticsStyle style = DiagnosticsStyle::kGnu;
};

// Sorts positions rather than the findings themselves, then moves the findings once into their
// final order. The paths are turned into integer ranks first, so the many comparisons of the sort
// never compare paths.
void SortAndMerge(std::vector<Diagnostic>& found) {
    // Findings go in the order of their files' paths, which compare part by part: each file's
    // place in that order is found once, among the few files there are.
    std::vector<std::filesystem::path> files;
    // Maps a file's spelling to its place in files. The size is read before the push_back, so it
    // is the index the new path gets: findings in b.xml, a.xml, b.xml give b.xml 0 and a.xml 1.
    std::unordered_map<std::string, std::size_t> fileIndex;
    for (const Diagnostic& diagnostic : found) {
        if (fileIndex.emplace(diagnostic.file, files.size()).second) {
            files.push_back(PathFromUtf8(diagnostic.file));
        }
    }
    std::vector<std::size_t> byPath(files.size());
    std::iota(byPath.begin(), byPath.end(), 0);
    std::sort(byPath.begin(), byPath.end(),
              [&](std::size_t a, std::size_t b) { return files[a] < files[b]; });
    std::vector<std::size_t> fileRank(files.size());
    for (std::size_t i = 0; i < byPath.size(); ++i) {
        // Two spellings of one path share a rank, as they compare equal.
        const bool same = i > 0 && files[byPath[i]] == files[byPath[i - 1]];
        // With three paths of which the first two compare equal, such as a/x.xml and a//x.xml, the
        // ranks are 0, 0 and 2. The gap does no harm, since ranks are only compared.
        fileRank[byPath[i]] = same ? fileRank[byPath[i - 1]] : i;
    }
    std::vector<std::size_t> rank(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        rank[i] = fileRank[fileIndex.at(found[i].file)];
    }
    // The tuple holds references into rank and found, so neither may change while the sort and the
    // removal of duplicates use it. That is why the findings are moved out only afterwards.
    const auto order = [&](std::size_t i) {
        const Diagnostic& diagnostic = found[i];
        return std::tie(rank[i], diagnostic.line, diagnostic.column, diagnostic.check,
                        diagnostic.message);
    };
    std::vector<std::size_t> sorted(found.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](std::size_t a, std::size_t b) { return order(a) < order(b); });
    // A file that two catalogue entries name is checked once per entry.
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [&](std::size_t a, std::size_t b) {
                                 // Severity is no part of the sort key, so it is compared apart:
                                 // two neighbours alike in all but severity both stay.
                                 return order(a) == order(b) &&
                                        found[a].severity == found[b].severity;
                             }),
                 sorted.end());
    std::vector<Diagnostic> merged;
    merged.reserve(sorted.size());
    for (const std::size_t i : sorted) {
        // Each position stands in sorted at most once, so no finding is moved from twice. Those
        // dropped as duplicates stay behind in the old vector and go with it.
        merged.push_back(std::move(found[i]));
    }
    found = std::move(merged);
}

// The findings of the checks asked for, printed; the exit status they give.
int Report(std::vector<Diagnostic> found, const CheckOptions& options, std::ostream& out,
           std::ostream& err) {
    const auto named = [](const std::vector<std::string>& names, const Diagnostic& diagnostic) {
        return std::find(names.begin(), names.end(), diagnostic.check) != names.end();
    };
    // The filter runs before the printing and before the status, so a finding left out is neither
    // shown nor able to fail the run. An empty only list lets every check through.
    found.erase(
        std::remove_if(found.begin(), found.end(),
                       [&](const Diagnostic& diagnostic) {
                           return (!options.only.empty() && !named(options.only, diagnostic)) ||
                                  named(options.skip, diagnostic);
                       }),
        found.end());
    // JSON goes to the output stream and text to the error stream; the diagnostics style matters
    // for text alone.
    if (options.format == OutputFormat::kJson) {
        PrintDiagnosticsJson(found, out);
    } else {
        PrintDiagnosticsText(found, options.style, err);
    }
    // A run whose worst finding is a warning ends with kDone, and with --werror it ends with
    // kCheckFoundErrors.
    const bool fails = std::any_of(found.begin(), found.end(), [&](const Diagnostic& diagnostic) {
        return diagnostic.severity == Severity::kError ||
               (diagnostic.severity == Severity::kWarning && options.warningsAreErrors);
    });
    return fails ? kCheckFoundErrors : kDone;
}

// Checks the catalogue on this thread, then makes two passes over the languages at the same time:
// one for the rules that need a single file, one for those that need entries or the reference.
// Every task writes to a list picked by its language's index, so no lock is needed; the lists are
// joined once both passes are over.
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    // A File that is no plain name is a finding here; its file is never read.
    AppFolder app = AppFolder::Open(PathFromUtf8(options.appFolder), options.reference,
                                    UnsafeFileNames::kKeepForReport);
    std::vector<Diagnostic> found;
    if (!app.catalogue().loaded()) {
        // Without the catalogue the library loads no language at all.
        found.push_back(LoadFailure(app.catalogue()));
        return Report(std::move(found), options, out, err);
    }
    CheckCatalogue(app, found);
    CheckXml(app.catalogue(), found);
    // The rules that read a file alone run beside the others, each file's into a list of its
    // own. The parsed text, which only they read, goes when they are done with it.
    std::vector<Language>& languages = app.languages();
    // Sized in full before any thread starts, because the workers hold references to its elements
    // and growing it would move them.
    std::vector<std::vector<Diagnostic>> ownFindings(languages.size());
    // Declared after the lists and the languages it uses: should something below throw, the
    // future's destructor waits for the task before those are destroyed.
    std::future<void> filesAlone = std::async(std::launch::async, [&] {
        SideBySide(languages.size(), [&](std::size_t i) {
            // A file that did not load is passed over silently here, as the second pass reports
            // it; otherwise it would be reported twice.
            if (languages[i].file.loaded()) {
                CheckStructure(languages[i].file, ownFindings[i]);
                CheckTexts(languages[i].file, ownFindings[i]);
                CheckXml(languages[i].file, ownFindings[i]);
                // Swapping with an empty string gives the buffer back, where clear() may keep its
                // capacity.
                std::string().swap(languages[i].file.text);
            }
        });
    });
    // The reference's entries serve every language's comparison, and its own rules; each
    // language's entries are made once for all of its rules. The others make theirs while the
    // reference's are made.
    const Language* reference = app.reference();
    const bool compare = reference != nullptr && reference->file.loaded();
    std::vector<Entry> referenceEntries;
    std::optional<FirstEntries> referenceFirstOf;
    // A shared future, since every language's task calls get() on it and a plain future allows
    // that once. An exception thrown in here comes out of each of those calls.
    const std::shared_future<void> referenceReady =
        std::async(std::launch::async, [&] {
            if (compare) {
                referenceEntries = LanguageFileEntries(*reference->file.document);
            }
            // Made even when there is nothing to compare, from an empty list then, so the optional
            // holds a value whenever the wait below returns.
            referenceFirstOf.emplace(referenceEntries);
        }).share();
    const std::vector<ExportFile> menuExports = MenuExportsIn(app.languageFolder());
    // Each language's comparisons read only what is shared above and its own file.
    std::vector<std::vector<Diagnostic>> compared(languages.size());
    SideBySide(languages.size(), [&](std::size_t i) {
        const Language& language = languages[i];
        std::vector<Diagnostic>& own = compared[i];
        if (!language.file.loaded()) {
            own.push_back(LoadFailure(language.file));
            return;
        }
        // The reference is known by its address, so the languages must not be copied or moved
        // while this runs.
        const bool isReference = compare && &language == reference;
        std::vector<Entry> ownEntries;
        if (!isReference) {
            ownEntries = LanguageFileEntries(*language.file.document);
        }
        // Neither referenceEntries nor referenceFirstOf may be touched before this returns. The
        // wait stands after the language's own entries are made, so that work overlaps with the
        // reference's.
        referenceReady.get();
        const FirstEntries& referenceFirst = *referenceFirstOf;
        const std::vector<Entry>& entries = isReference ? referenceEntries : ownEntries;
        CheckReachability(language.file, entries, own);
        // Stays empty for the reference, which uses the shared table instead; the next line
        // dereferences it only for the other languages.
        const std::optional<FirstEntries> ownFirst =
            isReference ? std::nullopt : std::make_optional<FirstEntries>(entries);
        const FirstEntries& first = isReference ? referenceFirst : *ownFirst;
        CheckCharacters(language.file, first, own);
        if (compare && !isReference) {
            const TranslatedEntries translated = TranslatedEntriesOf(referenceFirst, first);
            // The comparisons take about as long in each half; the findings are sorted later.
            auto [some, others] = BothSideBySide(
                [&] {
                    // Each half fills a list of its own, as both run at once and own is not
                    // guarded.
                    std::vector<Diagnostic> half;
                    CheckAgainstReference(translated, language, half);
                    CheckPlaceholders(translated, language, half);
                    CheckLiterals(translated, language, half);
                    return half;
                },
                [&] {
                    std::vector<Diagnostic> half;
                    CheckTextForm(translated, language, half);
                    CheckCoverage(referenceFirst, translated, language, first, half);
                    return half;
                });
            for (std::vector<Diagnostic>* half : {&some, &others}) {
                own.insert(own.end(), std::make_move_iterator(half->begin()),
                           std::make_move_iterator(half->end()));
            }
        }
        CheckMenuLevels(language, first, menuExports, own);
        CheckReviewMarks(language, first, own);
        // The reference goes through this check too, unlike the comparisons above, and isReference
        // tells the check so.
        if (compare) {
            CheckPluralForms(referenceFirst, first, language, isReference, own);
        }
    });
    // Waits for the other pass and rethrows what it threw. It must come before the insert below,
    // which may move the lists that pass writes to.
    filesAlone.get();
    // With three languages this makes six lists: three from the rules on single files, then three
    // from the comparisons. One file's findings therefore lie in two places until SortAndMerge
    // brings them together.
    ownFindings.insert(ownFindings.end(), std::make_move_iterator(compared.begin()),
                       std::make_move_iterator(compared.end()));
    for (std::vector<Diagnostic>& own : ownFindings) {
        found.insert(found.end(), std::make_move_iterator(own.begin()),
                     std::make_move_iterator(own.end()));
    }
    SortAndMerge(found);
    return Report(std::move(found), options, out, err);
}

// Throws at the first name that FindCheck does not know; the list of known names serves the
// message. An empty list passes.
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

// CLI11 keeps references to the members bound in the constructor and writes to them when it
// parses, so the object must stay where it was made until then.
class CheckCommand final : public Command {
public:
    explicit CheckCommand(CLI::App& tool)
        : Command(tool, "check",
                  "Checks the catalogue and every language file; exit status 1 on errors") {
        CLI::App& check = subcommand();
        AddReferenceOption(check, reference_);
        AddFormatOption(check, format_);
        check.add_flag("--werror", options_.warningsAreErrors,
                       "Warnings count as errors: exit status 1");
        // The delimiter makes two names of "a,b". Without allow_extra_args(false) a list option
        // would go on taking the arguments after it, the application folder among them.
        CLI::Option* only =
            check.add_option("--only", options_.only, "Runs only these checks (comma-separated)")
                ->delimiter(',')
                ->allow_extra_args(false);
        check.add_option("--skip", options_.skip, "Leaves these checks out (comma-separated)")
            ->delimiter(',')
            ->allow_extra_args(false)
            ->excludes(only);
        check
            .add_option("--diagnostics-format", diagnosticsFormat_,
                        "gnu (path:line:col: ...) or msvc (path(line,col): warning QV031: ...)")
            ->check(CLI::IsMember({"gnu", "msvc"}));
    }

    bool writes() const override { return false; }

    int run(const CommandRun& run) override {
        options_.appFolder = appFolder();
        options_.format = FormatNamed(format_);
        options_.reference = OptionalLanguageId(reference_);
        options_.style =
            diagnosticsFormat_ == "msvc" ? DiagnosticsStyle::kMsvc : DiagnosticsStyle::kGnu;
        // Both lists are checked before the folder is opened; a mistyped name in --only would
        // otherwise filter out every finding and look like success.
        RequireCheckNames(options_.only);
        RequireCheckNames(options_.skip);
        return RunCheck(options_, run.out, run.err);
    }

private:
    CheckOptions options_;
    std::string reference_;
    std::string format_ = "text";
    std::string diagnosticsFormat_ = "gnu";
};

}  // namespace

std::unique_ptr<Command> AddCheckCommand(CLI::App& tool) {
    return std::make_unique<CheckCommand>(tool);
}

}  // namespace qarvel::tool
