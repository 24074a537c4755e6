#include "core/language_catalogue.h"

#include <tinyxml.h>

#include <cstdint>

#include "bromix.h"
#include "core/diagnostics.h"
#include "core/language_state.h"
#include "wide_utf8.h"
#include "xml_file.h"
#include "xml_integer.h"

namespace qarvel {

void SetCataloguePath() {
    WritePathBuffer(g_languageState.cataloguePath, BX_GetAppPath() + L"Language\\Language.xml");
}

int GetLangTypeAttr(const std::wstring& name, std::wstring& value, bool* catalogueLoaded) {
    TiXmlDocument catalogue;
    const bool loaded = LoadXmlFileReporting(catalogue, g_languageState.cataloguePath);
    if (catalogueLoaded != nullptr) {
        *catalogueLoaded = loaded;
    }
    if (!loaded) {
        return 0;
    }
    const std::string attributeName = BX_Unicode2Utf8(name);
    const TiXmlElement* root = catalogue.RootElement();
    // One id for the whole walk: an entry without a readable ID is compared with the ID of the
    // nearest entry before it that had one.
    int id = -1;
    for (const TiXmlElement* entry = root ? root->FirstChildElement("Type") : nullptr;
         entry != nullptr; entry = entry->NextSiblingElement("Type")) {
        ReadXmlInteger(entry->Attribute("ID"), id);
        if (static_cast<std::uint32_t>(id) == g_languageState.currentLanguageId) {
            if (const char* text = entry->Attribute(attributeName.c_str())) {
                value = wide_utf8::WideFromUtf8(text);
            }
            break;
        }
    }
    return value.empty() ? 0 : 1;
}

}  // namespace qarvel
