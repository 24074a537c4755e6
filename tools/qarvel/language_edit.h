// Finding and adding entries in a language file the way the library's lookups reach them, for the
// commands that write language files.
#ifndef QARVEL_TOOL_LANGUAGE_EDIT_H
#define QARVEL_TOOL_LANGUAGE_EDIT_H

#include <tinyxml.h>

#include <string>

namespace qarvel::tool {

// Whether an export's ID is looked up by identifier (a control or command) rather than as a key.
bool IsNumericId(const std::string& id);

// The first Module of that name, as the lookups find it; null when there is none.
TiXmlElement* FindModuleNamed(TiXmlDocument& document, const std::string& module);

// The element the library answers with for that ID in the module: by identifier in Sub "Num"
// for a numeric ID, by ID text through every Sub otherwise. Null when it finds none.
TiXmlElement* ReachedEntry(TiXmlDocument& document, const std::string& module,
                           const std::string& id);

// The module, added after the last Module (without Min/Max) when the file has none of that name.
TiXmlElement& ModuleFor(TiXmlDocument& document, const std::string& module);

// Where a new entry of that ID belongs: Sub "Num" for a numeric ID, else the module's Sub of
// menu keys (the first Sub holding one, else Sub "Menu"). Added at the module's end when missing.
TiXmlElement& SubFor(TiXmlElement& module, const std::string& id);

// Adds an IDS after `after` when it stands in `sub`, else at the end of `sub`.
TiXmlElement& InsertEntry(TiXmlElement& sub, const TiXmlElement* after, const std::string& id,
                          const std::string& text);

// True when the text was another one.
bool SetEntryText(TiXmlElement& ids, const std::string& text);

std::string EntryText(const TiXmlElement& ids);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_LANGUAGE_EDIT_H
