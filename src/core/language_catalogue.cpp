#include "core/language_catalogue.h"

#include <tinyxml.h>

#include <cstdint>

#include "bromix.h"
#include "core/diagnostics.h"
#include "core/language_state.h"
#include "language_catalogue_reader.h"
#include "qarvel.h"
#include "wide_utf8.h"
#include "xml_file.h"

namespace qarvel {

void SetCataloguePath() {
    WritePathBuffer(g_languageState.cataloguePath, BX_GetAppPath() + L"Language\\Language.xml");
    g_languageState.cataloguePathSet = true;
}

bool LoadCatalogueReporting(TiXmlDocument& catalogue) {
    if (!g_languageState.cataloguePathSet) {
        ReportFailure(QV_ERROR_FILE_NOT_FOUND,
                      L"Language\\Language.xml: where it is is not known yet (QV_LoadQarvel or "
                      L"QV_GetCrashRptFilePath finds it)");
        return false;
    }
    return LoadXmlFileReporting(catalogue, g_languageState.cataloguePath);
}

int GetLangTypeAttr(std::uint32_t languageId, const std::wstring& name, std::wstring& value,
                    bool* catalogueLoaded) {
    TiXmlDocument catalogue;
    const bool loaded = LoadCatalogueReporting(catalogue);
    if (catalogueLoaded != nullptr) {
        *catalogueLoaded = loaded;
    }
    if (!loaded) {
        return 0;
    }
    const std::string attributeName = BX_Unicode2Utf8(name);
    const CatalogueEntries entries(catalogue);
    const CatalogueEntry* entry = entries.entryFor(static_cast<std::int32_t>(languageId));
    if (entry != nullptr) {
        if (const char* text = entry->element->Attribute(attributeName.c_str())) {
            value = wide_utf8::WideFromUtf8(text);
        }
    }
    return value.empty() ? 0 : 1;
}

}  // namespace qarvel
