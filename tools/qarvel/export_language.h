// Which language an export was taken in. The library exports the captions a dialog or menu
// shows, so an export made while the UI showed a translation holds that translation's texts;
// merged as the reference, it would overwrite the reference with them.
#ifndef QARVEL_TOOL_EXPORT_LANGUAGE_H
#define QARVEL_TOOL_EXPORT_LANGUAGE_H

#include <vector>

#include "app_folder.h"
#include "formats/export_file.h"
#include "language_edit.h"

namespace qarvel::tool {

// A language and its file as the lookups reach its entries.
struct LanguageTexts {
    const Language* language = nullptr;
    LanguageEdit* edit = nullptr;
};

// Throws ToolError, naming the file and the language, for the first export whose texts match
// another language more often than the reference, which is `languages.front()`. A language that
// matches as often (an untranslated copy) is no sign.
void RequireTakenInReference(const std::vector<ExportFile>& exports,
                             const std::vector<LanguageTexts>& languages);

}  // namespace qarvel::tool

#endif  // QARVEL_TOOL_EXPORT_LANGUAGE_H
