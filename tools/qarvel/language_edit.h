// Finding and adding entries in a language file the way the library's lookups reach them, for the
// commands that write language files.
#ifndef QARVEL_TOOL_LANGUAGE_EDIT_H
#define QARVEL_TOOL_LANGUAGE_EDIT_H

#include <tinyxml.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "module_table.h"

namespace qarvel::tool {

// Whether an export's ID is looked up by identifier (a control or command) rather than as a key.
bool IsNumericId(const std::string& id);

// A language file edited through this class only. Every answer is the one the library's
// first-match walks (lookup_walk.h) give for the document as it stands, from tables keyed as the
// walks key, which the edits keep up to date: each costs about constant time, however many
// entries the file holds.
class LanguageEdit {
public:
    explicit LanguageEdit(TiXmlDocument& document);

    TiXmlDocument& document() { return document_; }

    // The first Module of that name, as the lookups find it; null when there is none.
    TiXmlElement* moduleNamed(const std::string& module);

    // The element the library answers with for that ID in the module: by identifier in Sub
    // "Num" for a numeric ID, by ID text through every Sub otherwise. Null when it finds none.
    TiXmlElement* reached(const std::string& module, const std::string& id);

    // The module, added after the last Module (without Min/Max) when the file has none of that
    // name.
    TiXmlElement& moduleFor(const std::string& module);

    // Where a new entry of that ID belongs: Sub "Num" for a numeric ID, else the module's Sub of
    // menu keys (the first Sub holding one, else Sub "Menu"). Added at the module's end when
    // missing.
    TiXmlElement& subFor(TiXmlElement& module, const std::string& id);

    // The module's first Sub of that name ("Num" as subFor finds it), added at the module's end
    // when missing.
    TiXmlElement& subNamed(TiXmlElement& module, const std::string& name);

    // Adds an IDS after `after` when it stands in `sub`, else at the end of `sub`.
    TiXmlElement& insertEntry(TiXmlElement& sub, const TiXmlElement* after, const std::string& id,
                              const std::string& text);

    // Removes an element that reached() answered with.
    void removeEntry(TiXmlElement& entry);

    // Counts the edits after which an answer reached() gave before may be another: an entry
    // added where an ID already had one, or one removed that others of its ID follow. Other
    // edits only answer what had no answer, or nothing any more.
    std::size_t answersChanged() const { return answersChanged_; }

private:
    // Every element the walks pass in one module, per identifier and per ID text, in the order
    // they pass them: the first is the answer.
    struct ModuleTables {
        std::unordered_map<std::uint32_t, std::vector<TiXmlElement*>> byId;
        std::unordered_map<std::string, std::vector<TiXmlElement*>> byKey;
        TiXmlElement* idSub = nullptr;  // the first Sub "Num"
        // Sub elements in document order, with how many IDS holding a menu key each has.
        std::unordered_map<const TiXmlElement*, std::size_t> subPosition;
        std::vector<TiXmlElement*> subs;
        std::unordered_map<const TiXmlElement*, std::size_t> menuKeys;
        TiXmlElement* menuKeySub = nullptr;  // the first Sub holding one
    };

    ModuleTables& tablesOf(TiXmlElement& module);
    ModuleTable& modules();
    void countMenuKey(ModuleTables& tables, TiXmlElement& sub, int change);
    TiXmlElement& addSub(TiXmlElement& module, ModuleTables& tables, const char* name);

    void forget(const TiXmlElement& module);

    TiXmlDocument& document_;
    std::size_t answersChanged_ = 0;
    std::optional<ModuleTable> modules_;  // made on the first question
    std::unordered_map<const TiXmlElement*, ModuleTables> tables_;
};

// True when the text was another one.
bool SetEntryText(TiXmlElement& ids, const std::string& text);

std::string EntryText(const TiXmlElement& ids);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_LANGUAGE_EDIT_H
