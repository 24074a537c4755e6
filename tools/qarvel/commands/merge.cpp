// `qarvel merge`: every language file brought up to exports of a changed UI. The exports hold
// the reference texts of the new UI; a text found under another key of the old reference has
// moved there, and its translations move with it.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "app_folder.h"
#include "commands/commands.h"
#include "formats/export_file.h"
#include "formats/xml_writer.h"
#include "language_edit.h"
#include "language_entries.h"
#include "menu_key_shape.h"
#include "tool.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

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
};

std::optional<std::string> TextAt(LanguageEdit& edit, const std::string& module,
                                  const std::string& id) {
    const TiXmlElement* entry = edit.reached(module, id);
    return entry != nullptr ? std::optional<std::string>(EntryText(*entry)) : std::nullopt;
}

std::string MenuIdOf(const std::string& key) {
    return key.substr(0, key.find('_'));
}

// The reference's entries that a lookup reaches, in document order.
std::vector<Entry> ReachableEntries(LanguageEdit& edit) {
    std::vector<Entry> reachable;
    for (const Entry& entry : LanguageFileEntries(edit.document())) {
        if (entry.hasId && edit.reached(entry.moduleName, entry.id) == entry.element) {
            reachable.push_back(entry);
        }
    }
    return reachable;
}

class Merge {
public:
    Merge(const std::vector<ExportFile>& exports, LanguageEdit& reference)
        : reference_(reference), old_(ReachableEntries(reference)) {
        for (const ExportFile& file : exports) {
            for (std::size_t i = 0; i < file.entries.size(); ++i) {
                const ExportEntry& entry = file.entries[i];
                if (exported_.emplace(EntryKey{file.module, entry.id}, entry.text).second) {
                    keys_.push_back({file.module, entry.id, entry.text, &file, i, Fate::kNew, {}});
                }
            }
        }
        classify();
        findObsolete();
    }

    const std::vector<ExportedKey>& keys() const { return keys_; }
    const std::vector<EntryKey>& obsolete() const { return obsolete_; }

    // What the entries of the exports become in one language, all read before any is written.
    std::vector<std::string> valuesFor(LanguageEdit& edit, bool isReference) const {
        std::vector<std::string> values;
        for (const ExportedKey& key : keys_) {
            const std::optional<std::string> own = TextAt(edit, key.module, key.id);
            switch (key.fate) {
                case Fate::kKept:
                    values.push_back(own.value_or(key.text));
                    break;
                case Fate::kMoved:
                    values.push_back(TextAt(edit, key.module, key.movedFrom).value_or(key.text));
                    break;
                case Fate::kChanged:
                    values.push_back(isReference ? key.text : own.value_or(key.text));
                    break;
                case Fate::kNew:
                    values.push_back(key.text);
                    break;
            }
        }
        return values;
    }

    // True when the document changed.
    bool apply(LanguageEdit& edit, const std::vector<std::string>& values,
               bool removeObsolete) const {
        bool changed = false;
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            const ExportedKey& key = keys_[i];
            if (TiXmlElement* entry = edit.reached(key.module, key.id)) {
                changed = SetEntryText(*entry, values[i]) || changed;
                continue;
            }
            TiXmlElement& sub = edit.subFor(edit.moduleFor(key.module), key.id);
            edit.insertEntry(sub, precedingIn(edit, key, sub), key.id, values[i]);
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
        return changed;
    }

private:
    void classify() {
        for (ExportedKey& key : keys_) {
            if (TextAt(reference_, key.module, key.id) == key.text) {
                key.fate = Fate::kKept;
            }
        }
        // Where each text may have moved from: the old entries of a module, kind of key and
        // text, in document order, but for those whose text stays where it is too. An entry
        // leaves its list once a text has moved from it.
        using Source = std::tuple<std::string, bool, std::string>;
        std::map<Source, std::deque<const Entry*>> sources;
        for (const Entry& old : old_) {
            const auto exported = exported_.find(KeyOf(old));
            if (exported == exported_.end() || exported->second != old.text) {
                sources[{old.moduleName, IsMenuKey(old.id), old.text}].push_back(&old);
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
            key.movedFrom = candidates[pick]->id;
            usedSources.insert({key.module, key.movedFrom});
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        for (ExportedKey& key : keys_) {
            if (key.fate != Fate::kNew || !TextAt(reference_, key.module, key.id)) {
                continue;
            }
            // A text that moved away leaves a new item behind, not a reworded one.
            if (usedSources.count({key.module, key.id}) == 0) {
                key.fate = Fate::kChanged;
            }
        }
        for (const ExportedKey& key : keys_) {
            if (key.fate == Fate::kMoved) {
                movedAway_.insert({key.module, key.movedFrom});
            }
        }
    }

    void findObsolete() {
        std::set<EntryKey> exportedMenus;
        for (const ExportedKey& key : keys_) {
            if (IsMenuKey(key.id)) {
                exportedMenus.insert({key.module, MenuIdOf(key.id)});
            }
        }
        for (const Entry& old : old_) {
            const EntryKey key = KeyOf(old);
            if (exported_.count(key) != 0) {
                continue;
            }
            const bool underExportedMenu =
                IsMenuKey(old.id) && exportedMenus.count({old.moduleName, MenuIdOf(old.id)}) != 0;
            if (underExportedMenu || movedAway_.count(key) != 0) {
                obsolete_.push_back(key);
            }
        }
    }

    // The entry of the nearest export key before this one that stands in the same Sub.
    static const TiXmlElement* precedingIn(LanguageEdit& edit, const ExportedKey& key,
                                           const TiXmlElement& sub) {
        for (std::size_t j = key.index; j > 0; --j) {
            const TiXmlElement* before = edit.reached(key.module, key.file->entries[j - 1].id);
            if (before != nullptr && before->Parent() == &sub) {
                return before;
            }
        }
        return nullptr;
    }

    LanguageEdit& reference_;
    std::vector<Entry> old_;
    std::map<EntryKey, std::string> exported_;
    std::vector<ExportedKey> keys_;
    std::set<EntryKey> movedAway_;
    std::vector<EntryKey> obsolete_;
};

}  // namespace

int RunMerge(const MergeOptions& options, std::ostream& out) {
    std::vector<ExportFile> exports;
    for (const std::string& path : options.exportFiles) {
        exports.push_back(ReadExportFile(PathFromUtf8(path)));
    }
    AppFolder app = AppFolder::Open(PathFromUtf8(options.appFolder), options.reference);
    app.requireLoaded();
    Language& reference = *app.reference();

    // Every language's values come from the old files, before any file changes.
    std::vector<Language*> languages{&reference};
    std::set<std::string> files{reference.fileName};
    for (Language& language : app.languages()) {
        if (files.insert(language.fileName).second) {
            languages.push_back(&language);
        }
    }
    std::vector<std::unique_ptr<LanguageEdit>> edits;
    for (Language* language : languages) {
        edits.push_back(std::make_unique<LanguageEdit>(*language->file.document));
    }
    const Merge merge(exports, *edits.front());
    std::vector<std::vector<std::string>> values;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        values.push_back(merge.valuesFor(*edits[i], languages[i] == &reference));
    }
    FileReplacement replacement;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        LoadedXml& file = languages[i]->file;
        const bool removeObsolete = languages[i] == &reference || options.prune;
        if (merge.apply(*edits[i], values[i], removeObsolete)) {
            replacement.add(*file.document, LayoutOf(file.path), file.path);
        }
    }
    replacement.commit();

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
    return kDone;
}

}  // namespace qarvel::tool
