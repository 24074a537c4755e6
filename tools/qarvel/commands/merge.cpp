// `qarvel merge`: every language file brought up to exports of a changed UI. The exports hold
// the reference texts of the new UI; a text found under another key of the old reference has
// moved there, and its translations move with it. A translation whose reference text changed is
// kept and marked for review (review_mark.h).
#include <CLI/CLI.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "app_folder.h"
#include "commands/command_options.h"
#include "commands/commands.h"
#include "commands/export_order.h"
#include "exit_status.h"
#include "export_language.h"
#include "formats/export_file.h"
#include "language_edit.h"
#include "language_entries.h"
#include "menu_key_shape.h"
#include "plural_forms.h"
#include "review_mark.h"
#include "side_by_side.h"
#include "tool_paths.h"
#include "translator_comment.h"
#include "write_back.h"

namespace qarvel::tool {

namespace {

struct MergeOptions {
    std::string appFolder;
    bool prune = false;
    bool dryRun = false;  // everything but the writing, and the files that would change named
    std::vector<std::string> exportFiles;
    std::optional<std::int32_t> reference;
    ReplacementSteps* steps = nullptr;
};

enum class Fate { kKept, kMoved, kChanged, kNew };

// One key of the new UI, the first time the exports name it.
struct ExportedKey {
    std::string module;
    std::string id;
    std::string text;
    PluralForms forms;
    const ExportFile* file = nullptr;
    std::size_t index = 0;  // in file->entries
    Fate fate = Fate::kNew;
    std::string movedFrom;
    std::string previous;  // the old reference text of a changed key
    PluralForms previousForms;
};

// What a value does to the review mark of the entry it is written to.
enum class ReviewChange {
    kNone,
    kMark,     // marked from `previous`, an earlier mark kept
    kReplace,  // marked from `previous` whatever it was: the translation came from elsewhere
    kClear,
};

// What one entry of the exports becomes in one language.
struct Value {
    explicit Value(std::string text_, ReviewChange review_ = ReviewChange::kNone,
                   std::string previous_ = {}, PluralForms previousForms_ = {})
        : text(std::move(text_)),
          review(review_),
          previous(std::move(previous_)),
          previousForms(std::move(previousForms_)) {}

    std::string text;
    // The plural forms beside the text; none leaves a translation's own forms as they are.
    std::optional<PluralForms> forms;
    ReviewChange review;
    std::string previous;
    PluralForms previousForms;
    // A moved translation's translator's comment, which moves with it; none for the others,
    // which keep their own.
    std::optional<std::string> comment;
};

std::optional<std::string> TextAt(LanguageEdit& edit, const std::string& module,
                                  const std::string& id) {
    const TiXmlElement* entry = edit.reached(module, id);
    return entry != nullptr ? std::optional<std::string>(EntryText(*entry)) : std::nullopt;
}

// A text with its plural forms, one key for the texts that stay, move or change: a reworded form
// rewords the text.
std::string WholeText(const std::string& text, const PluralForms& forms) {
    std::string whole = text;
    for (const PluralForm& form : forms) {
        whole += '\0' + std::string(PluralAttributeName(form.category)) + '\0' + form.text;
    }
    return whole;
}

std::optional<std::string> WholeTextAt(LanguageEdit& edit, const std::string& module,
                                       const std::string& id) {
    const TiXmlElement* entry = edit.reached(module, id);
    return entry != nullptr
               ? std::optional<std::string>(WholeText(EntryText(*entry), PluralFormsOf(*entry)))
               : std::nullopt;
}

Value WithForms(Value value, const PluralForms& forms) {
    value.forms = forms;
    return value;
}

std::string MenuIdOf(std::string_view key) {
    return std::string(key.substr(0, key.find('_')));
}

// The reference's entries that a lookup reaches, in document order.
std::vector<Entry> ReachableEntries(LanguageEdit& edit) {
    std::vector<Entry> reachable;
    for (const Entry& entry : LanguageFileEntries(edit.document())) {
        if (entry.hasId &&
            edit.reached(std::string(entry.moduleName), std::string(entry.id)) == entry.element) {
            reachable.push_back(entry);
        }
    }
    return reachable;
}

class Merge {
public:
    Merge(const std::vector<ExportFile>& exports, LanguageEdit& reference) {
        const std::vector<Entry> old = ReachableEntries(reference);
        std::map<EntryKey, std::string> exported;
        for (const ExportFile& file : exports) {
            for (std::size_t i = 0; i < file.entries.size(); ++i) {
                const ExportEntry& entry = file.entries[i];
                if (exported
                        .emplace(EntryKey{file.module, entry.id},
                                 WholeText(entry.text, entry.forms))
                        .second) {
                    keys_.push_back({file.module,
                                     entry.id,
                                     entry.text,
                                     entry.forms,
                                     &file,
                                     i,
                                     Fate::kNew,
                                     {},
                                     {},
                                     {}});
                }
            }
        }
        const std::set<EntryKey> movedAway = classify(reference, old, exported);
        findObsolete(old, exported, movedAway);
    }

    const std::vector<ExportedKey>& keys() const { return keys_; }
    const std::vector<EntryKey>& obsolete() const { return obsolete_; }

    // What the entries of the exports become in one language, all read before any is written.
    // A language that lacks an entry gets the reference's, in the forms it counts with.
    std::vector<Value> valuesFor(LanguageEdit& edit, bool isReference,
                                 const LanguagePlurals& plurals) const {
        std::vector<Value> values;
        for (const ExportedKey& key : keys_) {
            const TiXmlElement* own = edit.reached(key.module, key.id);
            const PluralForms forms = isReference ? key.forms : FormsFor(key.forms, plurals);
            switch (key.fate) {
                case Fate::kKept:
                    values.push_back(own != nullptr ? Value(EntryText(*own))
                                                    : WithForms(Value(key.text), forms));
                    break;
                case Fate::kMoved:
                    values.push_back(
                        movedValue(edit.reached(key.module, key.movedFrom), key, forms));
                    break;
                case Fate::kChanged:
                    values.push_back(isReference || own == nullptr
                                         ? WithForms(Value(key.text), forms)
                                         : changedValue(*own, key));
                    break;
                case Fate::kNew:
                    values.push_back(WithForms(Value(key.text, ReviewChange::kClear), forms));
                    break;
            }
        }
        return values;
    }

    struct Applied {
        bool changed = false;
        std::size_t marked = 0;  // translations newly marked for review, as their text changed
    };

    Applied apply(LanguageEdit& edit, const std::vector<Value>& values, bool removeObsolete) const {
        Applied applied;
        bool& changed = applied.changed;
        std::map<const ExportFile*, ExportOrder> orders;
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            const ExportedKey& key = keys_[i];
            if (TiXmlElement* entry = edit.reached(key.module, key.id)) {
                changed = SetEntryText(*entry, values[i].text) || changed;
                if (values[i].forms) {
                    changed = SetPluralForms(*entry, *values[i].forms) || changed;
                }
                const bool wasMarked = NeedsReview(*entry);
                changed = ChangeReview(*entry, values[i]) || changed;
                if (values[i].comment) {
                    changed = SetTranslatorComment(*entry, *values[i].comment) || changed;
                }
                const bool reworded = values[i].review == ReviewChange::kMark;
                applied.marked += reworded && !wasMarked && NeedsReview(*entry) ? 1 : 0;
                continue;
            }
            TiXmlElement& sub = edit.subFor(edit.moduleFor(key.module), key.id);
            ExportOrder& order = orders.try_emplace(key.file, edit, *key.file).first->second;
            TiXmlElement& added =
                edit.insertEntry(sub, order.before(key.index, sub), key.id, values[i].text);
            if (values[i].forms) {
                SetPluralForms(added, *values[i].forms);
            }
            ChangeReview(added, values[i]);
            if (values[i].comment) {
                SetTranslatorComment(added, *values[i].comment);
            }
            changed = true;
        }
        if (removeObsolete) {
            for (const EntryKey& key : obsolete_) {
                while (TiXmlElement* entry = edit.reached(key.module, key.id)) {
                    edit.removeEntry(*entry);
                    changed = true;
                }
            }
        }
        return applied;
    }

private:
    // A moved translation takes its mark along, and drops the one of the text it replaces; its
    // forms go with it.
    static Value movedValue(const TiXmlElement* source, const ExportedKey& key,
                            const PluralForms& forms) {
        if (source == nullptr) {
            return WithForms(Value(key.text, ReviewChange::kClear), forms);
        }
        const std::optional<std::string> previous = ReviewReference(*source);
        Value moved = previous ? Value{EntryText(*source), ReviewChange::kReplace, *previous,
                                       ReviewReferenceForms(*source)}
                               : Value{EntryText(*source), ReviewChange::kClear};
        moved.forms = PluralFormsOf(*source);
        moved.comment = TranslatorComment(*source);
        return moved;
    }

    // A reference text changed back to the one the translation was made from needs no review.
    // The translation keeps each of its forms.
    static Value changedValue(const TiXmlElement& own, const ExportedKey& key) {
        if (ReviewReference(own) == key.text && ReviewReferenceForms(own) == key.forms) {
            return Value(EntryText(own), ReviewChange::kClear);
        }
        return Value(EntryText(own), ReviewChange::kMark, key.previous, key.previousForms);
    }

    // True when the entry's attributes changed.
    static bool ChangeReview(TiXmlElement& entry, const Value& value) {
        const std::optional<std::string> before = ReviewReference(entry);
        const PluralForms beforeForms = ReviewReferenceForms(entry);
        switch (value.review) {
            case ReviewChange::kNone:
                return false;
            case ReviewChange::kMark:
                MarkForReview(entry, value.previous, value.previousForms);
                break;
            case ReviewChange::kReplace:
                ClearReviewMark(entry);
                MarkForReview(entry, value.previous, value.previousForms);
                break;
            case ReviewChange::kClear:
                ClearReviewMark(entry);
                break;
        }
        return ReviewReference(entry) != before || ReviewReferenceForms(entry) != beforeForms;
    }

    // The fate of each key; returns the keys whose text moved away.
    std::set<EntryKey> classify(LanguageEdit& reference, const std::vector<Entry>& old,
                                const std::map<EntryKey, std::string>& exported) {
        for (ExportedKey& key : keys_) {
            if (WholeTextAt(reference, key.module, key.id) == WholeText(key.text, key.forms)) {
                key.fate = Fate::kKept;
            }
        }
        // Where each text may have moved from: the old entries of a module, kind of key and
        // text, in document order, but for those whose text stays where it is too. An entry
        // leaves its list once a text has moved from it.
        using Source = std::tuple<std::string, bool, std::string>;
        std::map<Source, std::deque<const Entry*>> sources;
        for (const Entry& entry : old) {
            const std::string whole = WholeText(entry.text, PluralFormsOf(*entry.element));
            const auto stays = exported.find(KeyOf(entry));
            if (stays == exported.end() || stays->second != whole) {
                sources[{entry.moduleName, IsMenuKey(entry.id), whole}].push_back(&entry);
            }
        }
        std::set<EntryKey> usedSources;
        for (ExportedKey& key : keys_) {
            if (key.fate == Fate::kKept) {
                continue;
            }
            const auto found =
                sources.find({key.module, IsMenuKey(key.id), WholeText(key.text, key.forms)});
            if (found == sources.end() || found->second.empty()) {
                continue;
            }
            std::deque<const Entry*>& candidates = found->second;
            // The key's own old entry is no source of its text; keys are unique, so it is
            // passed over at most once.
            const std::size_t pick = candidates.front()->id == key.id ? 1 : 0;
            if (pick >= candidates.size()) {
                continue;  // only the key's own entry has the text
            }
            key.fate = Fate::kMoved;
            key.movedFrom = std::string(candidates[pick]->id);
            usedSources.insert({key.module, key.movedFrom});
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        for (ExportedKey& key : keys_) {
            if (key.fate != Fate::kNew || !TextAt(reference, key.module, key.id)) {
                continue;
            }
            // A text that moved away leaves a new item behind, not a reworded one.
            if (usedSources.count({key.module, key.id}) == 0) {
                key.fate = Fate::kChanged;
                key.previous = *TextAt(reference, key.module, key.id);
                key.previousForms = PluralFormsOf(*reference.reached(key.module, key.id));
            }
        }
        std::set<EntryKey> movedAway;
        for (const ExportedKey& key : keys_) {
            if (key.fate == Fate::kMoved) {
                movedAway.insert({key.module, key.movedFrom});
            }
        }
        return movedAway;
    }

    void findObsolete(const std::vector<Entry>& old,
                      const std::map<EntryKey, std::string>& exported,
                      const std::set<EntryKey>& movedAway) {
        std::set<EntryKey> exportedMenus;
        for (const ExportedKey& key : keys_) {
            if (IsMenuKey(key.id)) {
                exportedMenus.insert({key.module, MenuIdOf(key.id)});
            }
        }
        for (const Entry& entry : old) {
            const EntryKey key = KeyOf(entry);
            if (exported.count(key) != 0) {
                continue;
            }
            const bool underExportedMenu =
                IsMenuKey(entry.id) &&
                exportedMenus.count({entry.moduleName, MenuIdOf(entry.id)}) != 0;
            if (underExportedMenu || movedAway.count(key) != 0) {
                obsolete_.push_back(key);
            }
        }
    }

    std::vector<ExportedKey> keys_;
    std::vector<EntryKey> obsolete_;
};

int RunMerge(const MergeOptions& options, std::ostream& out) {
    // The exports are read beside the folder; what is wrong with them is told first, as when
    // they are read before it.
    auto [exports, app] = BothSideBySide([&] { return ReadExportFiles(options.exportFiles); },
                                         [&] {
                                             return AppFolder::Open(
                                                 PathFromUtf8(options.appFolder), options.reference,
                                                 UnsafeFileNames::kRefuse, ParsedText::kDropped);
                                         });
    app.requireLoaded();
    Language& reference = *app.reference();

    std::vector<Language*> languages{&reference};
    std::set<std::string> files{reference.fileName};
    for (Language& language : app.languages()) {
        if (files.insert(language.fileName).second) {
            languages.push_back(&language);
        }
    }
    // Each language's values come from its own old file, read whole before it changes; the
    // tables of each edit go before the files are written.
    std::vector<std::unique_ptr<LanguageEdit>> edits;
    std::vector<LanguageTexts> texts;
    for (Language* language : languages) {
        edits.push_back(std::make_unique<LanguageEdit>(*language->file.document));
        texts.push_back({language, edits.back().get()});
    }
    RequireTakenInReference(exports, texts);
    const Merge merge(exports, *edits.front());
    for (Language* language : languages) {
        RequireRootElement(language->file);
    }
    std::vector<Language*> changed;
    std::vector<std::pair<const Language*, std::size_t>> marked;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const bool isReference = languages[i] == &reference;
        const std::vector<Value> values =
            merge.valuesFor(*edits[i], isReference, LanguagePlurals(languages[i]->entry->locale));
        const auto applied = merge.apply(*edits[i], values, isReference || options.prune);
        if (applied.changed) {
            changed.push_back(languages[i]);
        }
        if (applied.marked != 0) {
            marked.emplace_back(languages[i], applied.marked);
        }
        edits[i].reset();
    }
    if (options.dryRun) {
        out << "dry run: nothing written\n";
    } else {
        std::vector<ChangedFile> files;
        for (const Language* language : changed) {
            files.push_back({*language->file.document, language->file.path, language->file.path});
        }
        WriteBack(app, files, options.steps);
    }

    std::map<Fate, int> counts;
    for (const ExportedKey& key : merge.keys()) {
        ++counts[key.fate];
    }
    out << counts[Fate::kNew] << " new, " << counts[Fate::kKept] << " kept, "
        << counts[Fate::kMoved] << " moved, " << counts[Fate::kChanged] << " changed, "
        << merge.obsolete().size() << " obsolete\n";
    for (const ExportedKey& key : merge.keys()) {
        if (key.fate == Fate::kMoved) {
            out << "moved: " << key.module << ' ' << key.movedFrom << " -> " << key.id << '\n';
        }
    }
    for (const ExportedKey& key : merge.keys()) {
        if (key.fate == Fate::kChanged) {
            out << "changed: " << key.module << ' ' << key.id << '\n';
        }
    }
    for (const EntryKey& key : merge.obsolete()) {
        out << (options.prune ? "removed: " : "obsolete: ") << key.module << ' ' << key.id << '\n';
    }
    for (const auto& [language, count] : marked) {
        out << "marked for review: " << count << " in " << LanguageName(*language) << '\n';
    }
    if (options.dryRun) {
        for (const Language* language : changed) {
            out << "would write: Language/ORVAN/" << language->fileName << '\n';
        }
    }
    return kDone;
}

class MergeCommand final : public Command {
public:
    explicit MergeCommand(CLI::App& tool)
        : Command(tool, "merge", "Brings every language file up to exports of the changed UI") {
        CLI::App& merge = subcommand();
        AddReferenceOption(merge, reference_);
        merge.add_flag("--prune", options_.prune, "Remove obsolete entries");
        merge.add_flag("--dry-run", options_.dryRun, "Print what would change; write nothing");
        merge.add_option("EXPORT_FILE", options_.exportFiles, "Export files of the new UI")
            ->required();
    }

    bool writes() const override { return true; }

    int run(const CommandRun& run) override {
        options_.appFolder = appFolder();
        options_.reference = OptionalLanguageId(reference_);
        options_.steps = run.steps;
        return RunMerge(options_, run.out);
    }

private:
    MergeOptions options_;
    std::string reference_;
};

}  // namespace

std::unique_ptr<Command> AddMergeCommand(CLI::App& tool) {
    return std::make_unique<MergeCommand>(tool);
}

}  // namespace qarvel::tool
