// The language catalogue "Language\Language.xml": one Type entry per language.
#ifndef QARVEL_CORE_LANGUAGE_CATALOGUE_H
#define QARVEL_CORE_LANGUAGE_CATALOGUE_H

#include <cstdint>
#include <string>

class TiXmlDocument;

namespace qarvel {

// Points the language state's catalogue path at the application's catalogue.
void SetCataloguePath();

// Loads the catalogue from disk afresh; one that does not load, or whose path is not set yet,
// is reported.
bool LoadCatalogueReporting(TiXmlDocument& catalogue);

// Reads the attribute `name` of the first catalogue entry whose ID is `languageId` into `value`
// (left unchanged when the catalogue, the entry or the attribute is missing). The catalogue is
// read from disk afresh; one that does not load is reported. Returns 1 when `value` is non-empty
// afterwards.
int GetLangTypeAttr(std::uint32_t languageId, const std::wstring& name, std::wstring& value,
                    bool* catalogueLoaded = nullptr);

// What loading a language takes from its entry, read as GetLangTypeAttr reads one attribute:
// each empty where the entry or the attribute is missing.
struct CatalogueLanguage {
    std::wstring file;
    std::string locale;  // the tag as it stands
};

// False when the catalogue did not load (reported).
bool ReadCatalogueLanguage(std::uint32_t languageId, CatalogueLanguage& language);

}  // namespace qarvel

#endif  // QARVEL_CORE_LANGUAGE_CATALOGUE_H
