// `qarvel status`: how far each language is, per module, against the reference.
#include <CLI/CLI.hpp>

#include <nlohmann/json.hpp>

#include <map>
#include <set>

#include "app_folder.h"
#include "commands/command_options.h"
#include "commands/commands.h"
#include "exit_status.h"
#include "language_entries.h"
#include "plural_forms.h"
#include "review_mark.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

struct StatusOptions {
    std::string appFolder;
    OutputFormat format = OutputFormat::kText;
    // None leaves the choice of the reference to AppFolder::Open.
    std::optional<std::int32_t> reference;
};

// Each reference entry that is counted raises exactly one of the first five numbers, so their sum
// is the same for every language. `obsolete` stands apart: it counts entries the reference lacks.
struct Counts {
    // Also takes what no other case claims: the reference's own non-empty entries, and unmarked
    // entries that are empty in both languages.
    int translated = 0;
    int needsReview = 0;  // translated from a reference text that has changed since
    int untranslated = 0;
    int missing = 0;
    int empty = 0;
    int obsolete = 0;

    void add(const Counts& other) {
        translated += other.translated;
        needsReview += other.needsReview;
        untranslated += other.untranslated;
        missing += other.missing;
        empty += other.empty;
        obsolete += other.obsolete;
    }
};

struct LanguageStatus {
    // Not owned: points into the AppFolder, which must outlive the status.
    const Language* language;
    bool isReference;
    std::vector<std::pair<std::string, Counts>> modules;  // in the reference's order
    Counts total;
};

// Works in two passes: the reference's entries are each sorted into one state by what this
// language holds under the same key, then this language's entries are searched for keys the
// reference lacks. `reference` must have been built from `referenceEntries` itself, as the first
// pass compares addresses.
LanguageStatus StatusOf(const Language& language, const std::vector<Entry>& referenceEntries,
                        const FirstEntries& reference, bool isReference) {
    LanguageStatus status{&language, isReference, {}, {}};
    // Must outlive `own`, whose lookups return pointers to entries.
    const std::vector<Entry> entries = LanguageFileEntries(*language.file.document);
    const FirstEntries own(entries);
    // The map sorts by name, so `moduleOrder` remembers the order in which modules were first met.
    std::map<std::string, Counts> byModule;
    std::vector<std::string> moduleOrder;
    // Creates a module's counts on first use. The reference it returns stays good while further
    // modules are added, since a std::map does not move its elements.
    const auto countsOf = [&](std::string_view module) -> Counts& {
        const auto [counts, isNew] = byModule.try_emplace(std::string(module));
        if (isNew) {
            moduleOrder.push_back(std::string(module));
        }
        return counts->second;
    };
    for (const Entry& entry : referenceEntries) {
        // Compares addresses, so a key that occurs twice in the reference counts once: if it
        // stands at positions 3 and 9, the lookup gives the entry at 3 and the one at 9 is
        // skipped.
        if (!entry.hasId || reference.find(KeyOf(entry)) != &entry) {
            continue;
        }
        Counts& counts = countsOf(entry.moduleName);
        const Entry* found = own.find(KeyOf(entry));
        // The order of the cases matters, as the first that fits wins: a marked entry whose text
        // still equals the reference's counts as needing review, not as untranslated.
        if (found == nullptr) {
            ++counts.missing;
        } else if (found->text.empty() && (isReference || !entry.text.empty())) {
            // An empty text counts here when the reference has a text to translate, or when the
            // language is the reference itself. Where both are empty there is nothing to
            // translate.
            ++counts.empty;
        } else if (!isReference && NeedsReview(*found->element)) {
            ++counts.needsReview;
        } else if (!isReference && !entry.text.empty() && found->text == entry.text &&
                   IsCopyOfReference(found->text, PluralFormsOf(*found->element), entry.text,
                                     PluralFormsOf(*entry.element))) {
            // A plural text is one entry, untranslated while each of its forms is the
            // reference's.
            ++counts.untranslated;
        } else {
            ++counts.translated;
        }
    }
    // Modules found only in this language join `moduleOrder` here, after those of the reference.
    for (const Entry* entry : own) {
        if (reference.find(KeyOf(*entry)) == nullptr) {
            ++countsOf(entry->moduleName).obsolete;
        }
    }
    // Every name in `moduleOrder` was put into the map by countsOf, so the lookups add nothing
    // new.
    for (const std::string& module : moduleOrder) {
        status.modules.emplace_back(module, byModule[module]);
        status.total.add(byModule[module]);
    }
    return status;
}

// The catalogue's Locale as it stands; none for an empty one, as the library reads it.
std::optional<std::string> TagOf(const Language& language) {
    const char* tag = language.entry->locale;
    return tag != nullptr && *tag != '\0' ? std::optional<std::string>(tag) : std::nullopt;
}

void PrintCounts(const Counts& counts, std::ostream& out) {
    out << counts.translated << " translated, " << counts.needsReview << " needs review, "
        << counts.untranslated << " untranslated, " << counts.missing << " missing, "
        << counts.empty << " empty, " << counts.obsolete << " obsolete";
}

// The keys are what readers of the JSON output look up, and the ordered type prints them in the
// order given here.
nlohmann::ordered_json CountsJson(const Counts& counts) {
    return {{"translated", counts.translated},
            {"needs_review", counts.needsReview},
            {"untranslated", counts.untranslated},
            {"missing", counts.missing},
            {"empty", counts.empty},
            {"obsolete", counts.obsolete}};
}

int RunStatus(const StatusOptions& options, std::ostream& out) {
    const AppFolder app = AppFolder::Open(PathFromUtf8(options.appFolder), options.reference,
                                          UnsafeFileNames::kRefuse, ParsedText::kDropped);
    app.requireLoaded();
    const Language& reference = *app.reference();
    const std::vector<Entry> referenceEntries = LanguageFileEntries(*reference.file.document);
    // Points into `referenceEntries`, so that vector must stay unchanged while the languages are
    // counted.
    const FirstEntries referenceFirst(referenceEntries);
    std::vector<LanguageStatus> statuses;
    // The reference is recognised by address, so the loop must bind by reference; with a copy no
    // language would match.
    for (const Language& language : app.languages()) {
        statuses.push_back(
            StatusOf(language, referenceEntries, referenceFirst, &language == &reference));
    }

    if (options.format == OutputFormat::kJson) {
        nlohmann::ordered_json languages = nlohmann::ordered_json::array();
        for (const LanguageStatus& status : statuses) {
            const std::optional<std::string> tag = TagOf(*status.language);
            // "locale" is present for every language and null when it has no tag, so a reader need
            // not test for the key.
            nlohmann::ordered_json language = {
                {"id", status.language->id},
                {"name", status.language->name},
                {"locale", tag ? nlohmann::ordered_json(*tag) : nlohmann::ordered_json()},
                {"file", status.language->fileName},
                {"reference", status.isReference}};
            // Merges the totals into the same object, after the descriptive keys and before
            // "modules".
            language.update(CountsJson(status.total));
            nlohmann::ordered_json modules = nlohmann::ordered_json::array();
            for (const auto& [name, counts] : status.modules) {
                nlohmann::ordered_json module = {{"module", name}};
                module.update(CountsJson(counts));
                modules.push_back(module);
            }
            language["modules"] = modules;
            languages.push_back(language);
        }
        out << nlohmann::ordered_json{{"languages", languages}}.dump(
                   2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << '\n';
        return kDone;
    }
    for (const LanguageStatus& status : statuses) {
        const std::optional<std::string> tag = TagOf(*status.language);
        // Gives, for example, "Polski (ID 3, pl, polski.xml): 10 translated, ..."; without a tag
        // the "pl, " goes, and the reference has ", reference" before the bracket.
        out << status.language->name << " (ID " << status.language->id << ", "
            << (tag ? *tag + ", " : "") << status.language->fileName
            << (status.isReference ? ", reference" : "") << "): ";
        PrintCounts(status.total, out);
        out << '\n';
        for (const auto& [name, counts] : status.modules) {
            out << "  " << name << ": ";
            PrintCounts(counts, out);
            out << '\n';
        }
    }
    return kDone;
}

class StatusCommand final : public Command {
public:
    explicit StatusCommand(CLI::App& tool)
        : Command(tool, "status",
                  "Counts translated, needs review, untranslated, missing, empty and obsolete "
                  "entries per language and module") {
        AddReferenceOption(subcommand(), reference_);
        AddFormatOption(subcommand(), format_);
    }

    bool writes() const override { return false; }

    int run(const CommandRun& run) override {
        // The values fill StatusOptions by position, so they must follow the order of its fields.
        return RunStatus({appFolder(), FormatNamed(format_), OptionalLanguageId(reference_)},
                         run.out);
    }

private:
    std::string reference_;
    // Stands when --format is not given, so it must be a name FormatNamed accepts.
    std::string format_ = "text";
};

}  // namespace

std::unique_ptr<Command> AddStatusCommand(CLI::App& tool) {
    return std::make_unique<StatusCommand>(tool);
}

}  // namespace qarvel::tool
