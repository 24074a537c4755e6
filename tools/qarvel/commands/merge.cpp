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
    const ExportFile* file = nullptr;
    std::size_t index = 0;  // in file->entries
    Fate fate = Fate::kNew;
    std::string movedFrom;
    std::string previous;  // the old reference text of a changed key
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
                   std::string previous_ = {})
        : text(std::move(text_)), review(review_), previous(std::move(previous_)) {}

    std::string text;
    ReviewChange review;
    std::string previous;
    // A moved translation's translator's comment, which moves with it; none for the others,
    // which keep their own.
    std::optional<std::string> comment;
};

std::optional<std::string> TextAt(LanguageEdit& edit, const std::string& module,
                                  const std::string& id) {
    const TiXmlElement* entry = edit.reached(module, id);
    return entry != nullptr ? std::optional<std::string>(EntryText(*entry)) : std::nullopt;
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
                if (exported.emplace(EntryKey{file.module, entry.id}, entry.text).second) {
                    keys_.push_back(
                        {file.module, entry.id, entry.text, &file, i, Fate::kNew, {}, {}});
                }
            }
        }
        const std::set<EntryKey> movedAway = classify(reference, old, exported);
        findObsolete(old, exported, movedAway);
    }

    const std::vector<ExportedKey>& keys() const { return keys_; }
    const std::vector<EntryKey>& obsolete() const { return obsolete_; }

    // What the entries of the exports become in one language, all read before any is written.
    std::vector<Value> valuesFor(LanguageEdit& edit, bool isReference) const {
        std::vector<Value> values;
        for (const ExportedKey& key : keys_) {
            const TiXmlElement* own = edit.reached(key.module, key.id);
            switch (key.fate) {
                case Fate::kKept:
                    values.emplace_back(own != nullptr ? EntryText(*own) : key.text);
                    break;
                case Fate::kMoved:
                    values.push_back(movedValue(edit.reached(key.module, key.movedFrom), key));
                    break;
                case Fate::kChanged:
                    values.push_back(isReference || own == nullptr ? Value(key.text)
                                                                   : changedValue(*own, key));
                    break;
                case Fate::kNew:
                    values.emplace_back(key.text, ReviewChange::kClear);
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
    // A moved translation takes its mark along, and drops the one of the text it replaces.
    static Value movedValue(const TiXmlElement* source, const ExportedKey& key) {
        if (source == nullptr) {
            return Value(key.text, ReviewChange::kClear);
        }
        const std::optional<std::string> previous = ReviewReference(*source);
        Value moved = previous ? Value{EntryText(*source), ReviewChange::kReplace, *previous}
                               : Value{EntryText(*source), ReviewChange::kClear};
        moved.comment = TranslatorComment(*source);
        return moved;
    }

    // A reference text changed back to the one the translation was made from needs no review.
    static Value changedValue(const TiXmlElement& own, const ExportedKey& key) {
        if (ReviewReference(own) == key.text) {
            return Value(EntryText(own), ReviewChange::kClear);
        }
        return Value(EntryText(own), ReviewChange::kMark, key.previous);
    }

    // True when the entry's attributes changed.
    static bool ChangeReview(TiXmlElement& entry, const Value& value) {
        const std::optional<std::string> before = ReviewReference(entry);
        switch (value.review) {
            case ReviewChange::kNone:
                return false;
            case ReviewChange::kMark:
                MarkForReview(entry, value.previous);
                break;
            case ReviewChange::kReplace:
                ClearReviewMark(entry);
                MarkForReview(entry, value.previous);
                break;
            case ReviewChange::kClear:
                ClearReviewMark(entry);
                break;
        }
        return ReviewReference(entry) != before;
    }

    // The fate of each key; returns the keys whose text moved away.
    std::set<EntryKey> classify(LanguageEdit& reference, const std::vector<Entry>& old,
                                const std::map<EntryKey, std::string>& exported) {
        for (ExportedKey& key : keys_) {
            if (TextAt(reference, key.module, key.id) == key.text) {
                key.fate = Fate::kKept;
            }
        }
        // Where each text may have moved from: the old entries of a module, kind of key and
        // text, in document order, but for those whose text stays where it is too. An entry
        // leaves its list once a text has moved from it.
        using Source = std::tuple<std::string, bool, std::string>;
        std::map<Source, std::deque<const Entry*>> sources;
        for (const Entry& entry : old) {
            const auto stays = exported.find(KeyOf(entry));
            if (stays == exported.end() || stays->second != entry.text) {
                sources[{entry.moduleName, IsMenuKey(entry.id), entry.text}].push_back(&entry);
            }
        }
        std::set<EntryKey> usedSources;
        for (ExportedKey& key : keys_) {
            if (key.fate == Fate::kKept) {
                continue;
            }
            const auto found = sources.find({key.module, IsMenuKey(key.id), key.text});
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
        const std::vector<Value> values = merge.valuesFor(*edits[i], isReference);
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
