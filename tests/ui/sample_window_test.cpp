// The sample application as scripts/windows/screenshots.sh draws it: a real top-level window with
// its menu bar, and the Options dialog, which after each switch of language show exactly the
// captions of that language's file. Windows only: the stand-in has no window classes and no menu
// bar set on a window.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bromix.h"
#include "fresh_registry.h"
#include "qarvel.h"
#include "sample_frame.h"
#include "sample_menu.h"
#include "sample_options.h"
#include "temp_app_dir.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;

// Captions by identifier or menu key, UTF-8.
using Captions = std::map<std::string, std::string>;

struct Language {
    unsigned int id;
    std::string name;
    std::string file;
};

fs::path SampleFolder() {
    return fs::u8path(QARVEL_SAMPLE_APP_DIR);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Fails the test when the file does not load.
void Load(const fs::path& path, TiXmlDocument& document) {
    std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
    ASSERT_TRUE(file && document.LoadFile(file.get(), TIXML_ENCODING_UTF8)) << path.u8string();
}

std::vector<Language> CatalogueLanguages() {
    TiXmlDocument catalogue;
    Load(SampleFolder() / "Language" / "Language.xml", catalogue);
    std::vector<Language> languages;
    const TiXmlElement* root = catalogue.RootElement();
    for (const TiXmlElement* type = root ? root->FirstChildElement("Type") : nullptr; type;
         type = type->NextSiblingElement("Type")) {
        int id = -1;
        const char* name = type->Attribute("Name");
        const char* file = type->Attribute("File");
        if (type->QueryIntAttribute("ID", &id) == TIXML_SUCCESS && name && file) {
            languages.push_back({static_cast<unsigned int>(id), name, file});
        }
    }
    return languages;
}

// What the file holds for the module's captions: its Num and Menu Subs; messages are shown by
// no window. The first of duplicate identifiers counts, as it does for the library.
Captions FileCaptions(const std::string& languageFile, const std::string& moduleName) {
    TiXmlDocument document;
    Load(SampleFolder() / "Language" / "ORVAN" / fs::u8path(languageFile), document);
    Captions captions;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* module = root ? root->FirstChildElement("Module") : nullptr; module;
         module = module->NextSiblingElement("Module")) {
        const char* name = module->Attribute("Module");
        if (name == nullptr || name != moduleName) {
            continue;
        }
        for (const TiXmlElement* sub = module->FirstChildElement("Sub"); sub;
             sub = sub->NextSiblingElement("Sub")) {
            const char* subName = sub->Attribute("Sub");
            if (subName == nullptr ||
                (std::string(subName) != "Num" && std::string(subName) != "Menu")) {
                continue;
            }
            for (const TiXmlElement* ids = sub->FirstChildElement("IDS"); ids;
                 ids = ids->NextSiblingElement("IDS")) {
                if (ids->Attribute("ID") && ids->Attribute("String")) {
                    captions.emplace(ids->Attribute("ID"), ids->Attribute("String"));
                }
            }
        }
        break;
    }
    return captions;
}

std::string WindowCaption(HWND window) {
    WCHAR text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return BX_Unicode2Utf8(text);
}

// Every item as the user sees it, under the name its text has in a language file: items that
// open a submenu, and all of the top level, by their menu key; commands by their identifier.
void ReadMenu(HMENU menu, const std::string& key, bool topLevel, Captions& captions) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        WCHAR text[1024] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), text, 1024, MF_BYPOSITION);
        HMENU subMenu = GetSubMenu(menu, position);
        const UINT id = GetMenuItemID(menu, position);
        const std::string itemKey = key + "_" + std::to_string(position);
        if (topLevel || subMenu != nullptr) {
            captions[itemKey] = BX_Unicode2Utf8(text);
            ReadMenu(subMenu, itemKey, false, captions);
        } else if (id == 0) {
            EXPECT_TRUE(GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) &
                        MF_SEPARATOR)
                << itemKey << " stays a separator";
        } else {
            captions[std::to_string(id)] = BX_Unicode2Utf8(text);
        }
    }
}

Captions MainFrameCaptions(const sample::SampleFrame& sample) {
    Captions captions{{std::to_string(sample::kMainFrameTitleId), WindowCaption(sample.frame())}};
    ReadMenu(sample.menuBar(), std::to_string(sample::kMainMenuId), true, captions);
    return captions;
}

Captions OptionsCaptions(const sample::SampleFrame& sample) {
    Captions captions{{std::to_string(sample::kOptionsDialogId), WindowCaption(sample.options())}};
    for (HWND child = GetWindow(sample.options(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        captions[std::to_string(GetDlgCtrlID(child))] = WindowCaption(child);
    }
    return captions;
}

class SampleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_UnloadQarvel();
        fs::copy(SampleFolder(), app_.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        registry_.createSettingKey();
    }
    void TearDown() override { QV_UnloadQarvel(); }

    FreshRegistry registry_;
    TempAppDir app_;
};

TEST_F(SampleWindowTest, EveryLanguageShowsExactlyTheCaptionsOfItsFile) {
    const std::vector<Language> languages = CatalogueLanguages();
    ASSERT_FALSE(languages.empty());
    ASSERT_EQ(QV_LoadQarvel(), 1);
    const sample::SampleFrame sample(GetModuleHandleW(nullptr));
    ASSERT_EQ(GetAncestor(sample.frame(), GA_ROOT), sample.frame()) << "a top-level window";
    ASSERT_NE(sample.menuBar(), nullptr) << "with a menu bar";

    // From the language after the persisted one round to it, so every call switches, and the
    // first language comes last, after another one has been shown.
    std::size_t start = 0;
    while (start < languages.size() && languages[start].id != QV_GetLanguage()) {
        ++start;
    }
    for (std::size_t step = 1; step <= languages.size(); ++step) {
        const Language& language = languages[(start + step) % languages.size()];
        SCOPED_TRACE(language.name);
        ASSERT_EQ(QV_SetLanguage(language.id), 1);
        sample.applyCurrentLanguage();
        EXPECT_EQ(MainFrameCaptions(sample), FileCaptions(language.file, "MainFrame"));
        EXPECT_EQ(OptionsCaptions(sample), FileCaptions(language.file, "Options"));
    }
}

}  // namespace
}  // namespace qarvel_test
