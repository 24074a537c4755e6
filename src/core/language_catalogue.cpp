/*
 * Answers questions about one language from the catalogue, which is parsed anew for each call.
 * SetCataloguePath has to run first, or loading fails with a report. ReadEntry loads the document,
 * finds the entry and passes it to a callback, which copies out what its caller wants before the
 * document is destroyed.
 */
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
    // The flag is tested rather than the buffer, because a path too long for the buffer leaves it
    // empty as well.
    if (!g_languageState.cataloguePathSet) {
        ReportFailure(QV_ERROR_FILE_NOT_FOUND,
                      L"Language\\Language.xml: where it is is not known yet (QV_LoadQarvel or "
                      L"QV_GetCrashRptFilePath finds it)");
        return false;
    }
    return LoadXmlFileReporting(catalogue, g_languageState.cataloguePath);
}

namespace {

// Calls `read` with the entry that serves the language, when there is one, in the catalogue read
// afresh; false when the catalogue does not load (reported).
template <typename Read>
bool ReadEntry(std::uint32_t languageId, const Read& read) {
    TiXmlDocument catalogue;
    if (!LoadCatalogueReporting(catalogue)) {
        return false;
    }
    const CatalogueEntries entries(catalogue);
    // IDs are matched as signed numbers, so 0xFFFFFFFF looks for -1.
    if (const CatalogueEntry* entry = entries.entryFor(static_cast<std::int32_t>(languageId))) {
        read(*entry);
    }
    // True says that the catalogue loaded, not that it has the language.
    return true;
}

}  // namespace

int GetLangTypeAttr(std::uint32_t languageId, const std::wstring& name, std::wstring& value,
                    bool* catalogueLoaded) {
    const std::string attributeName = BX_Unicode2Utf8(name);
    const bool loaded = ReadEntry(languageId, [&](const CatalogueEntry& entry) {
        if (const char* text = entry.element->Attribute(attributeName.c_str())) {
            value = wide_utf8::WideFromUtf8(text);
        }
    });
    if (catalogueLoaded != nullptr) {
        *catalogueLoaded = loaded;
    }
    // Text that `value` held before the call counts too, so pass an empty string to learn whether
    // the attribute exists.
    return loaded && !value.empty() ? 1 : 0;
}

bool ReadCatalogueLanguage(std::uint32_t languageId, CatalogueLanguage& language) {
    return ReadEntry(languageId, [&](const CatalogueEntry& entry) {
        if (entry.file != nullptr) {
            language.file = wide_utf8::WideFromUtf8(entry.file);
        }
        if (entry.locale != nullptr) {
            language.locale = entry.locale;
        }
    });
}

}  // namespace qarvel
