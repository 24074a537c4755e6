// Start-up, language switching and shutdown.
#include <tinyxml.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "bromix.h"
#include "core/diagnostics.h"
#include "core/fit_report.h"
#include "core/language_catalogue.h"
#include "core/language_setting.h"
#include "core/language_state.h"
#include "core/start_language.h"
#include "plural_rules.h"
#include "qarvel.h"
#include "xml_deferred_content.h"
#include "xml_file.h"

namespace qarvel {

namespace {

// Loads the file that the catalogue names for the language into `file`. When the catalogue names
// none, the file's document stays as it was; otherwise a new document replaces it, even when the
// file then fails to load. A load that runs out of memory leaves no document, never the part
// parsed before.
int LoadLanguageFile(std::uint32_t languageId, LoadedFile& file) {
    CatalogueLanguage language;
    const bool catalogueLoaded = ReadCatalogueLanguage(languageId, language);
    if (language.file.empty()) {
        // A catalogue that did not load has been reported already.
        if (catalogueLoaded) {
            ReportFailure(QV_ERROR_UNKNOWN_LANGUAGE,
                          g_languageState.cataloguePath + std::wstring(L": no language ") +
                              std::to_wstring(languageId) + L" with a file");
        }
        return 0;
    }
    WritePathBuffer(file.path, BX_GetAppPath() + L"Language\\ORVAN\\" + language.file);
    TiXmlDocument& document = ReplaceDocument(file);
    file.pluralRules = PluralRulesFor(language.locale);
    try {
        // A host shows few of a file's modules: each is parsed when first asked for.
        std::unique_ptr<DeferredXmlContent> deferred;
        const bool loaded = LoadXmlFileReporting(document, file.path, &deferred);
        KeepDeferredContent(file, std::move(deferred));
        return loaded ? 1 : 0;
    } catch (const std::bad_alloc&) {
        DestroyDocument(file);
        throw;
    }
}

int LoadCurrentLanguageFile() {
    return LoadLanguageFile(g_languageState.currentLanguageId, g_languageState.current);
}

}  // namespace

}  // namespace qarvel

using qarvel::g_languageState;

int QV_LoadQarvel() {
    qarvel::ClearLastFailure();
    qarvel::SetCataloguePath();
    g_languageState.currentLanguageId = qarvel::StartLanguage();
    return qarvel::LoadCurrentLanguageFile();
}

void QV_UnloadQarvel() {
    qarvel::DestroyDocument(g_languageState.current);
    qarvel::DestroyDocument(g_languageState.fallback);
    qarvel::DiscardFitReport();
}

int QV_SetLanguage(unsigned int languageId) {
    qarvel::ClearLastFailure();
    if (languageId == g_languageState.currentLanguageId) {
        return 0;
    }
    g_languageState.currentLanguageId = languageId;
    if (qarvel::LoadCurrentLanguageFile() == 1) {
        return qarvel::WriteLanguageSetting();
    }
    // Back to the language a start-up takes, which is not always the one in force before.
    g_languageState.currentLanguageId = qarvel::StartLanguage();
    qarvel::LoadCurrentLanguageFile();
    return 0;
}

unsigned int QV_GetLanguage() {
    return g_languageState.currentLanguageId;
}

int QV_SetFallbackLanguage(unsigned int languageId) {
    qarvel::ClearLastFailure();
    if (qarvel::LoadLanguageFile(languageId, g_languageState.fallback) == 1) {
        return 1;
    }
    // A file that failed to load answers nothing it could be trusted with: no fallback.
    qarvel::DestroyDocument(g_languageState.fallback);
    return 0;
}

void QV_ClearFallbackLanguage() {
    qarvel::DestroyDocument(g_languageState.fallback);
}
