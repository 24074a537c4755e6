// Every library test starts with nothing loaded, a fresh application directory and a registry
// without the setting key.
#ifndef QARVEL_TESTS_LANGUAGE_FIXTURE_H
#define QARVEL_TESTS_LANGUAGE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "fresh_registry.h"
#include "qarvel.h"
#include "temp_app_dir.h"

namespace qarvel_test {

inline std::string XmlDocument(const std::string& rootName, const std::string& children) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootName + ">\n" + children + "</" +
           rootName + ">\n";
}

// A language file whose module `Main` has a "Num" Sub with IDS 1 = `text`.
inline std::string OneStringLanguageFile(const std::string& text) {
    return XmlDocument("Language",
                       "<Module Module=\"Main\" Min=\"1\" Max=\"9\"><Sub Sub=\"Num\">"
                       "<IDS ID=\"1\" String=\"" +
                           text + "\"/></Sub></Module>\n");
}

class LanguageFixture : public ::testing::Test {
protected:
    void SetUp() override { QV_UnloadQarvel(); }
    void TearDown() override { QV_UnloadQarvel(); }

    // Loads a language 0 whose file holds these Module elements.
    void loadModules(const std::string& modules) {
        app_.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"Strings.xml\"/>"));
        app_.writeLanguageFile("Strings.xml", XmlDocument("Language", modules));
        ASSERT_EQ(QV_LoadQarvel(), 1);
    }

    // Adds language 1, English.xml with these Module elements, beside language 0 (Strings.xml),
    // and the setting key, so that QV_SetLanguage(1) can switch and persist.
    void addLanguageOne(const std::string& modules) {
        app_.writeCatalogue(XmlDocument("Languages",
                                        "<Type ID=\"0\" File=\"Strings.xml\"/>"
                                        "<Type ID=\"1\" File=\"English.xml\"/>"));
        app_.writeLanguageFile("English.xml", XmlDocument("Language", modules));
        registry_.createSettingKey();
    }

    // The text of IDS 1 in module Main of whatever file is loaded.
    static std::wstring LoadedText() { return QV_GetString(1u, L"Main"); }

    FreshRegistry registry_;
    TempAppDir app_;
};

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_LANGUAGE_FIXTURE_H
