// The fit check: captions measured as they are set, with the control's font and style. Against the
// stand-in's fixed metrics every number is known; under Wine's fonts only what holds whatever the
// font: a short caption fits, the same caption three times over does not.
#include <gtest/gtest.h>
#include <win32_api.h>

#include <regex>
#include <string>
#include <vector>

#include "bromix.h"
#include "captured_debug_output.h"
#include "language_fixture.h"
#include "qarvel.h"
#include "window_builder.h"

namespace qarvel_test {
namespace {

const char kShort[] = "Short text";
const char kTripled[] = "Short text Short text Short text";
// As the report writes it, its line breaks escaped.
const char kThreeLinesReported[] = "abcdefgh\\nabcdefgh\\r\\nabcdefgh";
const char kThreeLinesXml[] = "abcdefgh&#10;abcdefgh&#13;&#10;abcdefgh";
const int kControlWidth = 140;
// Holds one line of 16 px but not two, so a caption that wraps once is already too high.
const int kControlHeight = 24;

#if defined(_WIN32)
const bool kExactMetrics = false;
#else
const bool kExactMetrics = true;
#endif

struct FitReport {
    int count;
    std::string text;
};

// Reading also empties the library's report, so each call returns what was found since the last
// one. The text is converted into a string of the test's own, and a null pointer shows up as
// "(null)" in a failure message.
FitReport ReadFitReport() {
    const wchar_t* text = nullptr;
    const int count = QV_GetFitReport(&text);
    return {count, text != nullptr ? BX_Unicode2Utf8(text) : std::string("(null)")};
}

// A line of the report whose needed room is any number, the rest exactly as given.
bool MatchesWithAnyNeed(const std::string& line, const std::string& start, const std::string& end) {
    // The length has to be tested before the end is compared: with a line shorter than `end` the
    // subtraction would wrap around and compare would throw. It also keeps `start` and `end` from
    // overlapping.
    if (line.compare(0, start.size(), start) != 0 || line.size() < start.size() + end.size() ||
        line.compare(line.size() - end.size(), end.size(), end) != 0) {
        return false;
    }
    const std::string number = line.substr(start.size(), line.size() - start.size() - end.size());
    // Needs at least one digit, so a line with no number between the two parts does not match.
    return std::regex_match(number, std::regex("[0-9]+"));
}

// The control begins with the text "before", so a caption in the report can only come from the
// strings applied later. For a child window the menu parameter carries the control's ID. The
// control is destroyed together with its parent.
HWND CreateStyled(HWND parent, const wchar_t* className, DWORD style, int id,
                  int width = kControlWidth, int height = kControlHeight) {
    HWND control =
        CreateWindowExW(0, className, L"before", WS_CHILD | style, 0, 0, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (control == nullptr) {
        throw std::runtime_error("cannot create a control");
    }
    return control;
}

// A dialog of one control kind: 201 gets the short caption, 202 the tripled one.
class CaptionFitTest : public LanguageFixture {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        loadModules(std::string("<Module Module=\"Options\"><Sub Sub=\"Num\">") +
                    "<IDS ID=\"201\" String=\"" + kShort + "\"/>" + "<IDS ID=\"202\" String=\"" +
                    kTripled + "\"/>" + "<IDS ID=\"203\" String=\"&amp;Apply\"/>" +
                    "<IDS ID=\"204\" String=\"" + kThreeLinesXml + "\"/>" + "</Sub></Module>");
        QV_SetFitCheck(1);
        ReadFitReport();
    }
    void TearDown() override {
        QV_SetFitCheck(0);
        LanguageFixture::TearDown();
    }
};

struct KindCase {
    const char* name;
    const wchar_t* className;
    DWORD style;
    // What the tripled caption needs against the stand-in's metrics (8 px characters, 16 px
    // lines), and whether that is a height.
    bool height;
    // The room the control must have in all: 256 px of text alone for static text, 256 + 8 = 264
    // for a push button or group box, and 256 + 17 = 273 for a check box or radio button. Wrapped
    // text breaks after "Short text Short" and needs 2 * 16 = 32 px of height.
    int needed;
};

// Static text wraps at 140 px into two 16 px lines; the others lose their frame (8 px) or glyph
// and gap (17 px) from the width.
const KindCase kKinds[] = {
    {"static text, one line", L"STATIC", SS_LEFTNOWORDWRAP, false, 256},
    {"static text, simple", L"STATIC", SS_SIMPLE, false, 256},
    {"static text, centred vertically", L"STATIC", SS_LEFT | SS_CENTERIMAGE, false, 256},
    {"static text, word-wrapped", L"STATIC", SS_LEFT, true, 32},
    {"static text, centred and wrapped", L"STATIC", SS_CENTER, true, 32},
    {"push button", L"BUTTON", BS_PUSHBUTTON, false, 264},
    {"default push button", L"BUTTON", BS_DEFPUSHBUTTON, false, 264},
    {"check box", L"BUTTON", BS_AUTOCHECKBOX, false, 273},
    {"three-state check box", L"BUTTON", BS_3STATE, false, 273},
    {"radio button", L"BUTTON", BS_AUTORADIOBUTTON, false, 273},
    {"group box", L"BUTTON", BS_GROUPBOX, false, 264},
};

// Both controls sit in one dialog, and the report must hold exactly one finding. The count proves
// that the short caption fits, and the text proves that the finding is about control 202.
TEST_F(CaptionFitTest, EachControlKindFitsTheShortCaptionAndNotTheTripledOne) {
    for (const KindCase& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const OwnedWindow dialog = CreateDialogWindow(L"Options");
        CreateStyled(dialog.get(), kind.className, kind.style, 201);
        CreateStyled(dialog.get(), kind.className, kind.style, 202);
        ASSERT_EQ(QV_SetDlgStrings(dialog.get(), 200, L"Options"), 1);
        const FitReport report = ReadFitReport();
        EXPECT_EQ(report.count, 1) << report.text;
        const std::string measure = kind.height ? "height" : "width";
        // Wrapped text is judged by the control's height and the rest by its width. The figure is
        // the control's full size, as frame and glyph are counted in the need.
        const std::string has = std::to_string(kind.height ? kControlHeight : kControlWidth);
        const std::string start =
            std::string("Options, dialog 200, control 202, \"") + kTripled + "\": needs ";
        if (kExactMetrics) {
            EXPECT_EQ(report.text, start + std::to_string(kind.needed) + " px of " + measure +
                                       ", has " + has + "\n");
        } else {
            EXPECT_TRUE(
                MatchesWithAnyNeed(report.text, start, " px of " + measure + ", has " + has + "\n"))
                << report.text;
        }
    }
}

// The size of one line of text in the system font, which a control without a font of its own
// draws in.
SIZE SystemFontLine(HWND window, const wchar_t* text) {
    const HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    RECT rect{0, 0, 0, 0};
    DrawTextW(dc, text, -1, &rect, DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

struct LinesCase {
    const char* name;
    DWORD style;
    int linesHigh;        // the control's height, in lines
    const char* finding;  // nothing, "width" or "height"
};

// Three lines of one word each, in a control twice as wide as one: SS_LEFTNOWORDWRAP draws them
// broken at the line breaks, as SS_LEFT does; SS_SIMPLE and SS_CENTERIMAGE draw one line with
// the breaks as characters (as observed under Wine).
const LinesCase kLineCases[] = {
    {"no word wrap, three lines high", SS_LEFTNOWORDWRAP, 3, ""},
    {"no word wrap, two lines high", SS_LEFTNOWORDWRAP, 2, "height"},
    {"word-wrapped, three lines high", SS_LEFT, 3, ""},
    {"word-wrapped, two lines high", SS_LEFT, 2, "height"},
    {"simple", SS_SIMPLE, 3, "width"},
    {"centred vertically", SS_LEFT | SS_CENTERIMAGE, 3, "width"},
};

TEST_F(CaptionFitTest, EachStaticStyleMeasuresTheLinesItDraws) {
    for (const LinesCase& lines : kLineCases) {
        SCOPED_TRACE(lines.name);
        const OwnedWindow dialog = CreateDialogWindow(L"Options");
        const SIZE line = SystemFontLine(dialog.get(), L"abcdefgh");
        ASSERT_GT(line.cx, 0);
        const int width = 2 * line.cx;
        const int height = lines.linesHigh * line.cy;
        CreateStyled(dialog.get(), L"STATIC", lines.style, 204, width, height);
        ASSERT_EQ(QV_SetDlgStrings(dialog.get(), 200, L"Options"), 1);
        const FitReport report = ReadFitReport();
        const std::string finding = lines.finding;
        if (finding.empty()) {
            EXPECT_EQ(report.count, 0) << report.text;
            continue;
        }
        ASSERT_EQ(report.count, 1) << report.text;
        const std::string start = std::string("Options, dialog 200, control 204, \"") +
                                  kThreeLinesReported + "\": needs ";
        if (finding == "height") {
            EXPECT_EQ(report.text, start + std::to_string(3 * line.cy) + " px of height, has " +
                                       std::to_string(height) + "\n");
        } else {
            EXPECT_TRUE(MatchesWithAnyNeed(report.text, start,
                                           " px of width, has " + std::to_string(width) + "\n"))
                << report.text;
            const int needed = std::stoi(report.text.substr(start.size()));
            EXPECT_GT(needed, 3 * line.cx) << "three words and two breaks on one line";
        }
    }
}

// All three controls use ID 202, whose caption is too wide for 140 px. If one of them were
// measured, it would be reported.
TEST_F(CaptionFitTest, ControlsWithoutACaptionToMeasureGiveNoFinding) {
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    CreateStyled(dialog.get(), L"EDIT", 0, 202);
    CreateStyled(dialog.get(), L"STATIC", 0x0000000EL /* SS_BITMAP */, 202);
    CreateStyled(dialog.get(), L"BUTTON", 0x0000000BL /* BS_OWNERDRAW */, 202);
    QV_SetDlgStrings(dialog.get(), 200, L"Options");
    EXPECT_EQ(ReadFitReport().count, 0);
}

// The access-key marker takes no room unless the static text shows it.
TEST_F(CaptionFitTest, TheAccessKeyMarkerIsNotMeasured) {
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    // One pixel of width makes both controls overflow in whatever font is used, because the needed
    // widths can be read only from findings. SS_NOPREFIX makes the second one draw "&" as a
    // character.
    CreateStyled(dialog.get(), L"STATIC", SS_LEFTNOWORDWRAP, 203, 1);
    CreateStyled(dialog.get(), L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 203, 1);
    QV_SetDlgStrings(dialog.get(), 200, L"Options");
    const FitReport report = ReadFitReport();
    ASSERT_EQ(report.count, 2) << report.text;
    const std::string start = "Options, dialog 200, control 203, \"&Apply\": needs ";
    const std::string end = " px of width, has 1";
    // The report has one line per finding, in the order the controls were created. The first line
    // runs up to the first line break, the second from there to the end without its own line
    // break.
    const std::size_t second = report.text.find('\n') + 1;
    const std::string hidden = report.text.substr(0, second - 1);
    const std::string shown = report.text.substr(second, report.text.size() - second - 1);
    // Both lines must have the expected form before std::stoi reads them, as it throws when there
    // is no number to read.
    ASSERT_TRUE(MatchesWithAnyNeed(hidden, start, end)) << hidden;
    ASSERT_TRUE(MatchesWithAnyNeed(shown, start, end)) << shown;
    const int hiddenNeed = std::stoi(hidden.substr(start.size()));
    const int shownNeed = std::stoi(shown.substr(start.size()));
    // Holds in any font, since the second text has one more visible character.
    EXPECT_LT(hiddenNeed, shownNeed);
    if (kExactMetrics) {
        // "Apply" has 5 characters and "&Apply" has 6, at 8 px each.
        EXPECT_EQ(hiddenNeed, 5 * 8);
        EXPECT_EQ(shownNeed, 6 * 8);
    }
}

// The control's own font, not the dialog's or the system's: a short caption that fits in the
// system font no longer does in a font three times its size.
TEST_F(CaptionFitTest, TheControlsOwnFontIsMeasured) {
    LOGFONTW large{};
    // A negative height asks for the height of the characters without the font's internal leading.
    // 48 is three times the 16 px of the fixed metrics.
    large.lfHeight = -48;
    const HFONT font = CreateFontIndirectW(&large);
    ASSERT_NE(font, nullptr);
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    // The same caption in both controls, so the font is the only difference between them. This one
    // needs 10 * 8 + 8 = 88 px and fits.
    CreateStyled(dialog.get(), L"BUTTON", BS_PUSHBUTTON, 201);
    HWND inLargeFont = CreateStyled(dialog.get(), L"BUTTON", BS_PUSHBUTTON, 201);
    SendMessageW(inLargeFont, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    QV_SetDlgStrings(dialog.get(), 200, L"Options");
    const FitReport report = ReadFitReport();
    // The control uses the font as long as it exists, so the dialog has to go before the font is
    // deleted.
    DestroyWindow(dialog.get());
    DeleteObject(font);
    if (kExactMetrics) {
        // At three times the size a character is 24 px wide: 10 * 24 + 8 = 248.
        EXPECT_EQ(report.text, std::string("Options, dialog 200, control 201, \"") + kShort +
                                   "\": needs 248 px of width, has 140\n");
    } else {
        EXPECT_EQ(report.count, 1) << report.text;
    }
}

TEST_F(CaptionFitTest, NothingIsMeasuredWhileTheCheckIsOff) {
    // SetUp has turned the check on. The caption applied below is the one that is too wide, so an
    // empty report can only be due to the switch.
    QV_SetFitCheck(0);
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    CreateStyled(dialog.get(), L"BUTTON", BS_PUSHBUTTON, 202);
    QV_SetDlgStrings(dialog.get(), 200, L"Options");
    const FitReport report = ReadFitReport();
    EXPECT_EQ(report.count, 0);
    // An empty string and not "(null)": the call sets the text pointer even when there is nothing
    // to report.
    EXPECT_EQ(report.text, "");
}

TEST_F(CaptionFitTest, ReadingTheReportClearsIt) {
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    CreateStyled(dialog.get(), L"BUTTON", BS_PUSHBUTTON, 202);
    QV_SetDlgStrings(dialog.get(), 200, L"Options");
    // Applying the same strings again adds a second finding and does not replace the first. The
    // two lines are equal, so the report can be cut in half and the halves compared.
    QV_SetDlgStrings(dialog.get(), 200, L"Options");
    const FitReport first = ReadFitReport();
    EXPECT_EQ(first.count, 2) << "one finding for each apply";
    EXPECT_EQ(first.text.substr(0, first.text.size() / 2),
              first.text.substr(first.text.size() / 2));
    const FitReport second = ReadFitReport();
    EXPECT_EQ(second.count, 0);
    EXPECT_EQ(second.text, "");
    EXPECT_EQ(QV_GetFitReport(nullptr), 0) << "without a text pointer too";
}

TEST_F(CaptionFitTest, UnloadingDiscardsTheFindings) {
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    CreateStyled(dialog.get(), L"BUTTON", BS_PUSHBUTTON, 202);
    QV_SetDlgStrings(dialog.get(), 200, L"Options");
    // Comes after a finding has been made and before it is read, so the unload itself must have
    // dropped it.
    QV_UnloadQarvel();
    EXPECT_EQ(ReadFitReport().count, 0);
}

TEST_F(CaptionFitTest, EachFindingGoesToTheDebuggersOutputWhenAskedFor) {
    const OwnedWindow dialog = CreateDialogWindow(L"Options");
    CreateStyled(dialog.get(), L"BUTTON", BS_PUSHBUTTON, 202);
    std::string output;
    {
        // The capture covers just the apply, and its text is copied out before the scope ends it.
        // Debug output is switched off again inside, so later calls and other tests stay quiet.
        const CapturedDebugOutput captured;
        QV_SetDebugOutput(1);
        QV_SetDlgStrings(dialog.get(), 200, L"Options");
        QV_SetDebugOutput(0);
        output = captured.text();
    }
    const FitReport report = ReadFitReport();
    // With more than one finding the report would have several lines, and the search below could
    // not match them behind a single prefix.
    ASSERT_EQ(report.count, 1);
    EXPECT_NE(output.find("Qarvel: " + report.text), std::string::npos) << output;
}

// A menu bar shown by a window: its items side by side in the menu font, against the window's
// width. The stand-in's menu font has 7 px characters and pads each item by 7 px on either side;
// its 300 px window has 284 px inside the frame.
class MenuBarFitTest : public LanguageFixture {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        std::string texts;
        // Two sets of strings for the same four positions: menu 128 has short titles, menu 129
        // long ones. The key is the menu's number and the position in the bar, from "128_0" to
        // "128_3".
        for (int position = 0; position < 4; ++position) {
            const std::string key = "128_" + std::to_string(position);
            texts += "<IDS ID=\"" + key + "\" String=\"&amp;Options\"/>";
        }
        for (int position = 0; position < 4; ++position) {
            const std::string key = "129_" + std::to_string(position);
            texts += "<IDS ID=\"" + key + "\" String=\"&amp;Options Options Options\"/>";
        }
        loadModules("<Module Module=\"MainFrame\"><Sub Sub=\"Menu\">" + texts + "</Sub></Module>");
        QV_SetFitCheck(1);
    }
    void TearDown() override {
        QV_SetFitCheck(0);
        LanguageFixture::TearDown();
    }

    // Four popups with one command each. Their own titles do not matter, as the tests replace them
    // with the strings of menu 128 or 129.
    static std::vector<MenuItem> FourMenus() {
        std::vector<MenuItem> items;
        for (UINT id = 1; id <= 4; ++id) {
            items.push_back(Popup(L"Menu", {Command(L"Command", 100 + id)}));
        }
        return items;
    }

    // A top-level window that shows the menu bar and destroys it when it goes.
    static OwnedWindow WindowWith(HMENU bar) {
        // The window is as wide on every platform, but its frame is not, so the room left for the
        // bar has to be asked of the window.
        HWND window = CreateWindowExW(0, L"STATIC", L"Frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                      nullptr, bar, nullptr, nullptr);
        if (window == nullptr) {
            throw std::runtime_error("cannot create a window with a menu");
        }
        return OwnedWindow(window);
    }
};

TEST_F(MenuBarFitTest, ABarThatNoLongerFitsTheWindowOnOneLineIsAFinding) {
    // release() gives up ownership of the menu, because a window destroys its menu along with
    // itself. From here on the bar is reached through GetMenu.
    const OwnedWindow window = WindowWith(BuildMenuBar(FourMenus()).release());

    ASSERT_EQ(QV_SetMenuStrings(GetMenu(window.get()), 128, L"MainFrame"), 1);
    // Each item takes 7 * 7 + 14 = 63 px, so four take 252 of the 284 px. This read also clears
    // the report before the long titles are applied.
    EXPECT_EQ(ReadFitReport().count, 0) << "four short items fit";

    ASSERT_EQ(QV_SetMenuStrings(GetMenu(window.get()), 129, L"MainFrame"), 1);
    const FitReport report = ReadFitReport();
    EXPECT_EQ(report.count, 1) << report.text;
    // A finding about a bar quotes all its titles, joined by " | ", since it is their sum that
    // does not fit.
    const std::string items =
        "&Options Options Options | &Options Options Options | &Options Options Options | "
        "&Options Options Options";
    const std::string start = "MainFrame, menu 129, menu bar, \"" + items + "\": needs ";
    RECT client{};
    GetClientRect(window.get(), &client);
    const std::string has = std::to_string(client.right - client.left);
    if (kExactMetrics) {
        // "Options Options Options" has 23 characters without the marker: 23 * 7 + 14 = 175 px,
        // and four of them make 700.
        EXPECT_EQ(report.text, start + "700 px of width, has 284\n");
    } else {
        EXPECT_TRUE(MatchesWithAnyNeed(report.text, start, " px of width, has " + has + "\n"))
            << report.text;
    }
}

// Uses the long titles that are a finding in a window. With no window showing the bar there is no
// width to hold it against; the strings are still set, as the return value shows.
TEST_F(MenuBarFitTest, AMenuNoWindowShowsIsNotMeasured) {
    const OwnedMenu bar = BuildMenuBar(FourMenus());
    ASSERT_EQ(QV_SetMenuStrings(bar.get(), 129, L"MainFrame"), 1);
    EXPECT_EQ(ReadFitReport().count, 0);
}

// The setup that gives a finding in the first test, with only the switch changed.
TEST_F(MenuBarFitTest, NothingIsMeasuredWhileTheCheckIsOff) {
    QV_SetFitCheck(0);
    const OwnedWindow window = WindowWith(BuildMenuBar(FourMenus()).release());
    ASSERT_EQ(QV_SetMenuStrings(GetMenu(window.get()), 129, L"MainFrame"), 1);
    EXPECT_EQ(ReadFitReport().count, 0);
}

}  // namespace
}  // namespace qarvel_test
