// The host's language picker, the languages' tags and direction and the crash-report file, read
// from the catalogue.
#include <tinyxml.h>

#include <cstdint>
#include <string>

#include "bromix.h"
#include "core/diagnostics.h"
#include "core/language_catalogue.h"
#include "core/language_setting.h"
#include "core/language_state.h"
#include "core/start_language.h"
#include "language_catalogue_reader.h"
#include "qarvel.h"
#include "text_direction.h"
#include "wide_utf8.h"
#include "xml_file.h"

using qarvel::g_languageState;

int QV_GetAllLangType(ovix::DList<std::wstring>& languageNames) {
    TiXmlDocument catalogue;
    if (!qarvel::LoadCatalogueReporting(catalogue)) {
        return -1;
    }
    // Every entry's Name, those never used for their ID too.
    const qarvel::CatalogueEntries entries(catalogue);
    for (const qarvel::CatalogueEntry& entry : entries.all()) {
        if (entry.name != nullptr) {
            languageNames.insert(languageNames.end(), wide_utf8::WideFromUtf8(entry.name));
        }
    }
    // The persisted language, not the one in force; 0xFFFFFFFF comes out as -1.
    return static_cast<int>(qarvel::ReadLanguageSetting());
}

namespace {

// The tag of the catalogue entry the library would load for the ID, read afresh; empty when the
// language has none, there is no such language or the catalogue does not load (reported).
std::string CatalogueLocale(std::uint32_t languageId) {
    TiXmlDocument catalogue;
    if (!qarvel::LoadCatalogueReporting(catalogue)) {
        return {};
    }
    const qarvel::CatalogueEntries entries(catalogue);
    const qarvel::CatalogueEntry* entry = entries.entryFor(static_cast<std::int32_t>(languageId));
    return entry != nullptr && entry->locale != nullptr ? entry->locale : "";
}

}  // namespace

const wchar_t* QV_GetLanguageLocale(unsigned int languageId) {
    const std::string locale = CatalogueLocale(languageId);
    return locale.empty() ? qarvel::kEmptyString : qarvel::SaveUtf8ToResultSlot(locale.c_str());
}

int QV_IsRightToLeft() {
    if (g_languageState.current.document == nullptr) {
        return 0;
    }
    return qarvel::IsRightToLeftTag(CatalogueLocale(g_languageState.currentLanguageId)) ? 1 : 0;
}

const wchar_t* QV_GetCrashRptFilePath() {
    qarvel::SetCataloguePath();
    g_languageState.currentLanguageId = qarvel::StartLanguage();
    std::wstring crashFile;
    if (qarvel::GetLangTypeAttr(g_languageState.currentLanguageId, L"CrashFile", crashFile) == 0) {
        return nullptr;
    }
    // A cut path could name another file: one that does not fit is no path at all.
    const std::wstring path = BX_GetAppPath() + crashFile;
    if (path.size() >= qarvel::kTextBufferSize) {
        return nullptr;
    }
    return qarvel::SaveToResultSlot(path);
}
