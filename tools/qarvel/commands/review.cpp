// `qarvel review`: a translator confirms translations that a merge marked for review, and the
// marks go; the texts stay as they are.
#include <CLI/CLI.hpp>

#include <optional>
#include <set>

#include "app_folder.h"
#include "commands/command_options.h"
#include "commands/commands.h"
#include "exit_status.h"
#include "language_edit.h"
#include "language_entries.h"
#include "review_mark.h"
#include "tool_error.h"
#include "tool_paths.h"
#include "write_back.h"

namespace qarvel::tool {

namespace {

// Clears review marks of one language: of the entries named "MODULE ID", or of all.
struct ReviewOptions {
    std::string appFolder;
    std::int32_t language = 0;
    // Keys as typed; the same entry may be named more than once.
    std::vector<std::string> accept;
    bool all = false;
    ReplacementSteps* steps = nullptr;
};

// An entry to clear, with its key as reports spell it.
struct Named {
    // Not owned: it points into the language's document, which must outlive it.
    TiXmlElement* element;
    std::string key;
};

// The entries to clear, every name checked before anything is cleared.
std::vector<Named> NamedEntries(LanguageEdit& edit, const Language& language,
                                const std::vector<std::string>& keys) {
    std::vector<Named> entries;
    // Holds elements rather than texts, so two spellings of one key count as the same entry.
    std::set<const TiXmlElement*> named;
    for (const std::string& text : keys) {
        const std::optional<EntryKey> key = KeyFromText(text);
        if (!key) {
            throw ToolError("--accept \"" + text + "\" is no entry key (\"MODULE ID\")");
        }
        TiXmlElement* entry = edit.reached(key->module, key->id);
        if (entry == nullptr) {
            throw ToolError(language.fileName + " has no entry \"" + text + "\"");
        }
        // A repeated name is dropped here. Kept, "A 1" given twice would be reported as accepted,
        // then, its mark already cleared by the first pass, also as not marked.
        if (named.insert(entry).second) {
            entries.push_back({entry, KeyText(*key)});
        }
    }
    return entries;
}

// Collects only entries that carry a mark, so with --all the "not marked" list of RunReview stays
// empty.
std::vector<Named> MarkedEntries(TiXmlDocument& document) {
    std::vector<Named> marked;
    for (const Entry& entry : LanguageFileEntries(document)) {
        if (NeedsReview(*entry.element)) {
            // The entries point into the tool's own copy of the document.
            marked.push_back({const_cast<TiXmlElement*>(entry.element), KeyText(KeyOf(entry))});
        }
    }
    return marked;
}

// Marks are cleared in the loaded document first and the file is written once afterwards, so a bad
// key among several leaves the file as it was.
int RunReview(const ReviewOptions& options, std::ostream& out) {
    // Equal means both or neither: with --all and a key it compares true with true, with no option
    // false with false, and both are refused.
    if (options.all == !options.accept.empty()) {
        throw ToolError("review takes either --accept KEY... or --all");
    }
    AppFolder app = AppFolder::Open(PathFromUtf8(options.appFolder), std::nullopt,
                                    UnsafeFileNames::kRefuse, ParsedText::kDropped);
    // Must come before the document is dereferenced below.
    app.requireLoaded();
    Language& language = app.languageWithId(options.language);
    TiXmlDocument& document = *language.file.document;

    std::vector<Named> entries;
    if (options.all) {
        entries = MarkedEntries(document);
    } else {
        // Needed only to look the names up; the elements found belong to `document` and are used
        // after `edit` is gone.
        LanguageEdit edit(document);
        entries = NamedEntries(edit, language, options.accept);
    }
    std::vector<std::string> accepted;
    std::vector<std::string> unmarked;
    // The mark is tested before it is cleared; the other way round every entry would land in
    // `unmarked`.
    for (const Named& entry : entries) {
        (NeedsReview(*entry.element) ? accepted : unmarked).push_back(entry.key);
        ClearReviewMark(*entry.element);
    }
    // When no entry had a mark the document is unchanged, and the file is not rewritten.
    if (!accepted.empty()) {
        WriteBack(app, {{document, language.file.path, language.file.path}}, options.steps);
    }
    // Reported only after the write, so an exception from WriteBack leaves no entry announced as
    // accepted.
    for (const std::string& key : accepted) {
        out << "accepted: " << key << '\n';
    }
    for (const std::string& key : unmarked) {
        out << "not marked: " << key << '\n';
    }
    out << accepted.size() << " accepted in " << LanguageName(language) << '\n';
    return kDone;
}

class ReviewCommand final : public Command {
public:
    explicit ReviewCommand(CLI::App& tool)
        : Command(tool, "review",
                  "Clears the review marks of translations a translator has confirmed") {
        CLI::App& review = subcommand();
        review.add_option("--language", language_, "ID of the language")->required();
        // The parser refuses --all together with --accept; that one of them is given at all is
        // checked in RunReview.
        CLI::Option* accept = review.add_option("--accept", options_.accept,
                                                "Entries as reports name them: \"MODULE ID\"");
        review.add_flag("--all", options_.all, "Every marked entry of the language")
            ->excludes(accept);
    }

    bool writes() const override { return true; }

    int run(const CommandRun& run) override {
        options_.appFolder = appFolder();
        options_.language = LanguageId(language_);
        options_.steps = run.steps;
        return RunReview(options_, run.out);
    }

private:
    ReviewOptions options_;
    std::string language_;
};

}  // namespace

std::unique_ptr<Command> AddReviewCommand(CLI::App& tool) {
    return std::make_unique<ReviewCommand>(tool);
}

}  // namespace qarvel::tool
