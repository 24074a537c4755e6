// The sample application as scripts/windows/screenshots.sh draws it: a real top-level window with
// its menu bar, and the Options dialog, which after each switch of language show exactly the
// captions of that language's file, and outline in red exactly the controls whose captions the fit
// check finds cut off. Windows only: the stand-in has no window classes and no menu bar set on a
// window.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bromix.h"
#include "fit_outlines.h"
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

// One Type entry of the catalogue: the id is what QV_SetLanguage takes, the file is looked up in
// Language/ORVAN by FileCaptions, and the name only labels the trace of a failing round.
struct Language {
    unsigned int id;
    std::string name;
    std::string file;
};

fs::path SampleFolder() {
    return fs::u8path(QARVEL_SAMPLE_APP_DIR);
}

// unique_ptr calls its deleter only for a pointer that is not null, so a file that failed to open
// never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Fails the test when the file does not load.
void Load(const fs::path& path, TiXmlDocument& document) {
    // The file is opened here, with the wide form of the path, and handed to TinyXML already open,
    // so a folder name outside the ANSI code page still works. The ASSERT below returns from this
    // helper only: a caller goes on with an empty document, which is why the readers check the
    // root element for null.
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
        // An entry counts only when it has a numeric ID, a Name and a File; one that lacks any of
        // them is passed over without failing the test.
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
        // Only the first module of the wanted name is read: the break after its Subs ends the
        // search, so a second module of the same name adds nothing.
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
                    // emplace leaves an entry that is already there alone, which is what makes the
                    // first duplicate win; assigning with the index operator would let the last
                    // one win. The map spans both Subs, so a Num and a Menu entry with the same
                    // identifier count as duplicates too.
                    captions.emplace(ids->Attribute("ID"), ids->Attribute("String"));
                }
            }
        }
        break;
    }
    return captions;
}

// The buffer starts zeroed, so a window without a caption gives an empty string. A caption longer
// than 1023 characters would come back cut.
std::string WindowCaption(HWND window) {
    WCHAR text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return BX_Unicode2Utf8(text);
}

// Every item as the user sees it, under the name its text has in a language file: items that
// open a submenu, and all of the top level, by their menu key; commands by their identifier.
void ReadMenu(HMENU menu, const std::string& key, bool topLevel, Captions& captions) {
    // For a null menu the count is -1 and the loop does not run, so the recursion below needs no
    // check when a top-level item opens no submenu.
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        WCHAR text[1024] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), text, 1024, MF_BYPOSITION);
        HMENU subMenu = GetSubMenu(menu, position);
        const UINT id = GetMenuItemID(menu, position);
        // Keys grow by one position per level: under the key "128" the first top-level item is
        // "128_0", and the third item of its submenu, if that opens a submenu itself, is
        // "128_0_2". Separators take up a position as well, so they shift the keys of the items
        // after them.
        const std::string itemKey = key + "_" + std::to_string(position);
        if (topLevel || subMenu != nullptr) {
            captions[itemKey] = BX_Unicode2Utf8(text);
            // A submenu is never the top level, so from here on its plain commands are stored by
            // identifier and only items with submenus by key.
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

// Puts the window title and all menu texts in one map, so that a single comparison with the
// MainFrame module of the file finds a caption that is missing, wrong or additional.
Captions MainFrameCaptions(const sample::SampleFrame& sample) {
    Captions captions{{std::to_string(sample::kMainFrameTitleId), WindowCaption(sample.frame())}};
    ReadMenu(sample.menuBar(), std::to_string(sample::kMainMenuId), true, captions);
    return captions;
}

Captions OptionsCaptions(const sample::SampleFrame& sample) {
    Captions captions{{std::to_string(sample::kOptionsDialogId), WindowCaption(sample.options())}};
    // Walks the direct children in their Z order. Each child is entered, even with an empty
    // caption, so a control the language file does not mention makes the comparison fail. Children
    // that share an identifier would overwrite one another.
    for (HWND child = GetWindow(sample.options(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        captions[std::to_string(GetDlgCtrlID(child))] = WindowCaption(child);
    }
    return captions;
}

// Gives each test its own copy of the sample's folder and its own registry state, with the library
// unloaded before and after. TearDown runs before the members are destroyed, so the unload happens
// while the folder and the registry state still exist.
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
    sample::SampleFrame sample(GetModuleHandleW(nullptr));
    // For a child window GA_ROOT climbs to the window at the top of its parent chain, so getting
    // the frame itself back shows that it has no parent.
    ASSERT_EQ(GetAncestor(sample.frame(), GA_ROOT), sample.frame()) << "a top-level window";
    ASSERT_NE(sample.menuBar(), nullptr) << "with a menu bar";

    // From the language after the persisted one round to it, so every call switches, and the
    // first language comes last, after another one has been shown.
    std::size_t start = 0;
    // With three languages and the second one current, start is 1 and the steps visit indexes 2, 0
    // and 1. If the current identifier is not in the catalogue, start ends at 3 and the steps
    // visit 1, 2 and 0, so each language is still shown once.
    while (start < languages.size() && languages[start].id != QV_GetLanguage()) {
        ++start;
    }
    for (std::size_t step = 1; step <= languages.size(); ++step) {
        const Language& language = languages[(start + step) % languages.size()];
        SCOPED_TRACE(language.name);
        ASSERT_EQ(QV_SetLanguage(language.id), 1);
        sample.applyCurrentLanguage();
        // Whole maps are compared, so a caption left over from the previous language, one the file
        // lacks and one the window lacks all fail here.
        EXPECT_EQ(MainFrameCaptions(sample), FileCaptions(language.file, "MainFrame"));
        EXPECT_EQ(OptionsCaptions(sample), FileCaptions(language.file, "Options"));
    }
}

bool Mirrored(HWND window) {
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

// The sample's own files under tags of both directions: each switch across them builds the windows
// again, mirrored or not, shown as they were and with the captions of the file.
TEST_F(SampleWindowTest, ARightToLeftLanguageMirrorsBothWindowsAndTheirControls) {
    app_.writeCatalogue(
        "<Languages>"
        "<Type ID=\"0\" Name=\"English\" File=\"English.xml\" Locale=\"en-US\"/>"
        "<Type ID=\"1\" Name=\"Mirrored\" File=\"Deutsch.xml\" Locale=\"ar-XB\"/>"
        "<Type ID=\"2\" Name=\"Hebrew\" File=\"Nihongo.xml\" Locale=\"he\"/>"
        "<Type ID=\"3\" Name=\"Deutsch\" File=\"Deutsch.xml\" Locale=\"de-DE\"/>"
        "</Languages>");
    struct Step {
        unsigned int language;
        const char* file;
        bool mirrored;
    };
    // Into right to left, within it, out of it, along left to right and into it again.
    const std::vector<Step> steps = {{1, "Deutsch.xml", true},
                                     {2, "Nihongo.xml", true},
                                     {0, "English.xml", false},
                                     {3, "Deutsch.xml", false},
                                     {1, "Deutsch.xml", true}};
    ASSERT_EQ(QV_LoadQarvel(), 1);
    sample::SampleFrame sample(GetModuleHandleW(nullptr));
    sample.applyCurrentLanguage();
    EXPECT_FALSE(Mirrored(sample.frame()));
    sample.show();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.language);
        ASSERT_EQ(QV_SetLanguage(step.language), 1);
        sample.applyCurrentLanguage();
        EXPECT_EQ(sample.mirrored(), step.mirrored);
        EXPECT_EQ(Mirrored(sample.frame()), step.mirrored);
        // An owned window, which takes no layout from its owner.
        EXPECT_EQ(Mirrored(sample.options()), step.mirrored);
        EXPECT_TRUE(IsWindowVisible(sample.frame()));
        EXPECT_TRUE(IsWindowVisible(sample.options()));
        WINDOWINFO dialog{};
        dialog.cbSize = sizeof(dialog);
        ASSERT_TRUE(GetWindowInfo(sample.options(), &dialog));
        for (const sample::OptionsControl& control : sample::OptionsControls()) {
            HWND child = GetDlgItem(sample.options(), control.id);
            ASSERT_NE(child, nullptr) << control.id;
            EXPECT_EQ(Mirrored(child), step.mirrored) << control.id;
            // As far from the near edge, the right one when mirrored, as the resources say.
            RECT rect{};
            GetWindowRect(child, &rect);
            EXPECT_EQ(step.mirrored ? dialog.rcClient.right - rect.right
                                    : rect.left - dialog.rcClient.left,
                      control.x)
                << control.id;
        }
        EXPECT_EQ(MainFrameCaptions(sample), FileCaptions(step.file, "MainFrame"));
        EXPECT_EQ(OptionsCaptions(sample), FileCaptions(step.file, "Options"));
    }
}

TEST(FitReportControlsTest, NamesOnlyTheDialogsOwnControls) {
    struct Case {
        const char* what;
        std::wstring report;
        std::set<int> controls;
    };
    // The reports differ from a real finding in one part at a time: 2000 begins with 200, Options2
    // begins with Options, and MainFrame has the right dialog number but the wrong module. In the
    // look-alike captions the quoted text names controls 6 and 4, which must not be taken up: only
    // the start of a line tells which control it is about.
    const std::vector<Case> cases = {
        {"empty", L"", {}},
        {"two findings",
         L"Options, dialog 200, control 205, \"Zeilennummern anzeigen\": needs 193 px of width, "
         L"has 168\n"
         L"Options, dialog 200, control 201, \"&Sprache:\": needs 40 px of height, has 18\n",
         {201, 205}},
        {"the menu bar and other dialogs are no control of it",
         L"MainFrame, menu 128, menu bar, \"&Datei | &Hilfe\": needs 530 px of width, has 464\n"
         L"Options, dialog 2000, control 7, \"x\": needs 9 px of width, has 8\n"
         L"Options2, dialog 200, control 8, \"x\": needs 9 px of width, has 8\n"
         L"MainFrame, dialog 200, control 9, \"x\": needs 9 px of width, has 8\n",
         {}},
        {"a caption that looks like a finding",
         L"Options, dialog 300, control 1, \"Options, dialog 200, control 6, \": needs 9 px of "
         L"width, has 8\n"
         L"Options, dialog 200, control 203, \"Options, dialog 200, control 4,\": needs 9 px of "
         L"width, has 8\n",
         {203}},
        {"the last line without its end",
         L"Options, dialog 200, control 202, \"Anwenden\": needs 90 px of width, has 84",
         {202}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sample::ControlsNamedInFitReport(c.report, sample::kOptionsModule,
                                                   sample::kOptionsDialogId),
                  c.controls)
            << c.what;
    }
}

// A caption no control of the sample can show on one line, whatever the font, and one every
// control can.
const std::string kCutOff(120, 'W');
const char kFits[] = "Ok";

// Only pure red matches. GetPixel returns CLR_INVALID for a point outside the bitmap, which is not
// red, so an outline that falls outside the client area is counted as missing.
bool IsRed(COLORREF colour) {
    return colour == RGB(255, 0, 0);
}

// The Options dialog as it paints itself, with a memory device context in place of the screen.
class DialogPicture {
public:
    // Renders the dialog once, at construction; a later change to the dialog does not show in the
    // picture, so it has to be made after applyCurrentLanguage.
    explicit DialogPicture(HWND dialog) {
        RECT client{};
        GetClientRect(dialog, &client);
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        // The bitmap is made compatible with the screen and not with dc_: a new memory context
        // holds a monochrome bitmap, and one compatible with that could not hold red.
        bitmap_ = CreateCompatibleBitmap(screen, client.right, client.bottom);
        ReleaseDC(nullptr, screen);
        previous_ = SelectObject(dc_, bitmap_);
        // SendMessageW returns only when the dialog has painted, so the pixels can be read
        // straight away. Without PRF_CHILDREN the controls themselves are not asked to draw; the
        // outlines lie outside them, on the dialog's own surface.
        SendMessageW(dialog, WM_PRINT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT | PRF_ERASEBKGND);
    }
    ~DialogPicture() {
        // A bitmap cannot be deleted properly while it is selected into a context, so the one it
        // replaced goes back in first.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would hold the same handles and delete them a second time.
    DialogPicture(const DialogPicture&) = delete;
    DialogPicture& operator=(const DialogPicture&) = delete;

    // How many of the pixels at each distance up to `thickness` outside the middle of each of the
    // control's four sides are red.
    int redAround(HWND dialog, HWND control, int thickness) const {
        RECT rect{};
        GetWindowRect(control, &rect);
        // GetWindowRect answers in screen coordinates, while the picture starts at the client
        // area's corner. A RECT is laid out as two POINTs, hence the cast and the count of 2.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        const int middleX = (rect.left + rect.right) / 2;
        const int middleY = (rect.top + rect.bottom) / 2;
        int red = 0;
        // The right and bottom edges of a RECT lie just past the control. For one from x 10 to x
        // 50 the last column is 49, so distance 1 reads x 9 on the left and x 50 on the right. The
        // sum reaches at most four times the thickness.
        for (int distance = 1; distance <= thickness; ++distance) {
            red += IsRed(GetPixel(dc_, rect.left - distance, middleY));
            red += IsRed(GetPixel(dc_, rect.right - 1 + distance, middleY));
            red += IsRed(GetPixel(dc_, middleX, rect.top - distance));
            red += IsRed(GetPixel(dc_, middleX, rect.bottom - 1 + distance));
        }
        return red;
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

TEST_F(SampleWindowTest, OutlinesExactlyTheControlsTheFitReportNames) {
    struct Case {
        const char* what;
        std::set<int> cutOff;  // the Options controls whose captions cannot fit
        bool menuBarCutOff;
    };
    const std::vector<Case> cases = {
        {"every caption fits", {}, false},
        {"the label and the check box", {201, 205}, false},
        {"one button", {203}, false},
        {"every control", {201, 202, 203, 204, 205}, false},
        {"the menu bar alone, which is no control of the dialog", {}, true},
    };
    // Switched on ahead of every load and applyCurrentLanguage below, so that each case is
    // measured with the check on.
    QV_SetFitCheck(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string options;
        for (const sample::OptionsControl& control : sample::OptionsControls()) {
            // Builds one Num entry for each control, for example ID 205 with 120 times W when the
            // case lists 205 and with Ok when it does not. Neither text has a character that XML
            // would need escaped.
            options += "<IDS ID=\"" + std::to_string(control.id) + "\" String=\"" +
                       (c.cutOff.count(control.id) != 0 ? kCutOff : kFits) + "\"/>";
        }
        const std::string menuBar = c.menuBarCutOff ? kCutOff : kFits;
        // The library is unloaded before its files are replaced, so that the load below starts
        // from the catalogue and captions of this case and not those of the round before.
        QV_UnloadQarvel();
        app_.writeCatalogue("<Languages><Type ID=\"0\" File=\"Cut.xml\"/></Languages>");
        app_.writeLanguageFile(
            "Cut.xml",
            "<Language><Module Module=\"MainFrame\"><Sub Sub=\"Menu\"><IDS ID=\"128_0\" "
            "String=\"" +
                menuBar +
                "\"/></Sub></Module><Module Module=\"Options\">"
                "<Sub Sub=\"Num\">" +
                options + "</Sub></Module></Language>");
        ASSERT_EQ(QV_LoadQarvel(), 1);
        sample::SampleFrame sample(GetModuleHandleW(nullptr));
        sample.applyCurrentLanguage();

        EXPECT_EQ(sample.outlinedControls(), c.cutOff) << BX_Unicode2Utf8(sample.fitReport());
        // The menu bar is no control and cannot appear in outlinedControls, so whether it was
        // found cut off is read from the text of the report.
        EXPECT_EQ(sample.fitReport().find(L"menu bar") != std::wstring::npos, c.menuBarCutOff)
            << BX_Unicode2Utf8(sample.fitReport());
        const DialogPicture picture(sample.options());
        for (const sample::OptionsControl& control : sample::OptionsControls()) {
            const int red =
                picture.redAround(sample.options(), GetDlgItem(sample.options(), control.id),
                                  sample::FitOutlines::kThickness);
            // A cut-off control must be red at each sampled point, four sides times the thickness.
            // Zero for the others also shows that a neighbour's outline does not reach the points
            // sampled around them.
            EXPECT_EQ(red,
                      c.cutOff.count(control.id) != 0 ? 4 * sample::FitOutlines::kThickness : 0)
                << "control " << control.id;
        }
    }
    // The test that follows expects the check to be off and does not set it itself.
    QV_SetFitCheck(0);
}

TEST_F(SampleWindowTest, OutlinesNothingWhileTheFitCheckIsOff) {
    // Control 205 gets the same caption that is outlined in the test above, so the switch of the
    // fit check is what makes the difference.
    app_.writeCatalogue("<Languages><Type ID=\"0\" File=\"Cut.xml\"/></Languages>");
    app_.writeLanguageFile("Cut.xml",
                           "<Language><Module Module=\"Options\"><Sub Sub=\"Num\">"
                           "<IDS ID=\"205\" String=\"" +
                               kCutOff + "\"/></Sub></Module></Language>");
    ASSERT_EQ(QV_LoadQarvel(), 1);
    sample::SampleFrame sample(GetModuleHandleW(nullptr));
    sample.applyCurrentLanguage();
    EXPECT_TRUE(sample.outlinedControls().empty());
    EXPECT_EQ(sample.fitReport(), L"");
    // The temporary picture lives until the end of the full expression, so its context is still
    // valid while redAround reads from it.
    EXPECT_EQ(DialogPicture(sample.options())
                  .redAround(sample.options(), GetDlgItem(sample.options(), 205),
                             sample::FitOutlines::kThickness),
              0);
}

}  // namespace
}  // namespace qarvel_test
