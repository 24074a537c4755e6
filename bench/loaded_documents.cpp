/*
 * Keeps at most one library document and one bare TinyXML document ready for reuse, each
 * remembered by the address of its case. A request for the same case returns at once, and another
 * case replaces what was loaded. The cases must therefore stay at fixed addresses while a
 * LoadedDocuments refers to them.
 */
#include "loaded_documents.h"

#include <tinyxml.h>

#include "qarvel.h"

namespace qarvel_bench {

LoadedDocuments::LoadedDocuments() = default;
LoadedDocuments::~LoadedDocuments() = default;

bool LoadedDocuments::libraryHolds(const LanguageCase& languageCase) {
    if (libraryCase_ == &languageCase) {
        return true;
    }
    // Cleared before loading, so that a failed load is not taken for a hit on the next call.
    libraryCase_ = nullptr;
    if (!SetLanguageSetting(languageCase.languageId) || QV_LoadQarvel() != 1) {
        return false;
    }
    libraryCase_ = &languageCase;
    return true;
}

void LoadedDocuments::forgetLibraryDocument() {
    QV_UnloadQarvel();
    libraryCase_ = nullptr;
}

const TiXmlDocument* LoadedDocuments::bare(const LanguageCase& languageCase) {
    if (bareCase_ != &languageCase) {
        bareCase_ = nullptr;
        bareDocument_ = std::make_unique<TiXmlDocument>();
        if (!bareDocument_->LoadFile(languageCase.filePathUtf8.c_str())) {
            return nullptr;
        }
        bareCase_ = &languageCase;
    }
    return bareDocument_.get();
}

IndexSwitch::IndexSwitch() {
    QV_UseLookupIndex(1);
}

IndexSwitch::~IndexSwitch() {
    QV_UseLookupIndex(0);
}

bool IndexEveryModule(const LanguageCase& languageCase) {
    bool allFound = true;
    for (const ModuleProbe& probe : languageCase.everyModule) {
        // The &= does not short-circuit, so the remaining modules are still looked up after a
        // mismatch.
        allFound &= probe.textWide == QV_GetString(probe.id, probe.moduleWide.c_str());
    }
    return allFound;
}

}  // namespace qarvel_bench
