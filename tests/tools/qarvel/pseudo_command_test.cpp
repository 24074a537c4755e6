/*
 * Runs the tool's `pseudo` command on temporary application folders and compares the language
 * file, the catalogue line, the exit status and the messages it leaves. The fixture's tests start
 * from a copy of the sample application, while the PseudoChecksTest ones write their own English
 * file and catalogue first. Expected texts mostly come from calling PseudoText directly on the
 * reference's entries, backed by a few strings written out by hand. The result is then read back
 * in up to three ways: as entries, through `check`, and through the library itself, which has to
 * be unloaded between folders.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "check_fixture.h"
#include "fresh_registry.h"
#include "plural_fixture.h"
#include "pseudo_text.h"
#include "qarvel.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"
#include "update_fixture.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Gives the shortest command that can succeed. Callers append options such as `--locale` or
// `--expand` to the end of the returned list.
std::vector<std::string> PseudoArguments(const TempAppDir& app, const std::string& id,
                                         const std::string& file) {
    return {"pseudo", ArgumentPath(app.path()), "--id", id, "--name", "Pseudo", "--file", file};
}

fs::path LanguageFilePath(const TempAppDir& app, const std::string& file) {
    return app.path() / "Language" / "ORVAN" / file;
}

// "Module/Sub id=text" with the text made as the pseudo-language makes it.
Lines PseudoEntries(const Lines& entries, std::optional<int> percent) {
    // Only the first '=' separates the ID from the text, so a text may hold more of them: "M/Num
    // 1=a=b" keeps "M/Num 1=" as it is and passes "a=b" to PseudoText. An entry without any '='
    // would be taken as text from its start, since npos + 1 wraps to 0.
    Lines made;
    for (const std::string& entry : entries) {
        const std::size_t equals = entry.find('=');
        made.push_back(entry.substr(0, equals + 1) +
                       qarvel::tool::PseudoText(entry.substr(equals + 1), percent));
    }
    return made;
}

// The findings `check` has about the file, by check name.
std::multiset<std::string> FindingsIn(const nlohmann::json& report, const std::string& file) {
    // A multiset keeps repeated findings of one check apart, so a caller can compare their number
    // with the total, as the length case below does.
    std::multiset<std::string> checks;
    for (const nlohmann::json& found : report.at("diagnostics")) {
        // Only the last part of the path is compared. The folder in the report and its separators
        // therefore don't matter, and u8path reads the JSON's UTF-8 correctly on Windows too.
        if (fs::u8path(found.at("file").get<std::string>()).filename().u8string() == file) {
            checks.insert(found.at("check").get<std::string>());
        }
    }
    return checks;
}

// The checks that set a translation beside its reference. "length" is left out, because a large
// `--expand` is expected to set it off. A name misspelt here would make the tests below look for a
// finding that cannot occur, and pass.
const std::set<std::string> kComparedWithTheReference = {
    "access-key", "shortcut", "placeholder", "whitespace", "end-punctuation", "number",
    "url",        "email",    "brackets",    "xml-tag",    "double-space"};

class PseudoCommandTest : public ::testing::Test {
protected:
    // Unloads first, so that a library still loaded from an earlier test or round cannot answer
    // with that one's texts. TakesAPseudoLocalesTag also calls this by hand to get the sample's
    // catalogue back.
    void SetUp() override {
        QV_UnloadQarvel();
        CopySampleApp(app_.path());
    }
    // gtest runs TearDown before it destroys the fixture, so the library is already unloaded when
    // registry_ and app_ go.
    void TearDown() override { QV_UnloadQarvel(); }

    TempAppDir app_{"qarvel-pseudo"};
    FreshRegistry registry_;
};

TEST_F(PseudoCommandTest, AddsTheReferencesEntriesMadePseudo) {
    // Without `--expand` the tool chooses the growth by each text's length, which is why the
    // expected entries below are made with std::nullopt.
    const ToolRun run = RunQarvel(PseudoArguments(app_, "9", "Pseudo.xml"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Created Language/ORVAN/Pseudo.xml with 25 pseudo-translated entries; added "
              "language 9 to Language/Language.xml\n");

    const Lines english = EntriesOf(LanguageFilePath(app_, "English.xml"));
    const Lines pseudo = EntriesOf(LanguageFilePath(app_, "Pseudo.xml"));
    // Comparing the two lists as vectors checks the order and the IDs as well as the texts: an
    // entry left out, doubled or moved fails here.
    EXPECT_EQ(pseudo, PseudoEntries(english, std::nullopt));
    // Written out by hand, because the comparison above uses PseudoText on both sides and would
    // miss a mistake in it. In the first, the user sees the 7 characters of "Open...", which grow
    // by 7: two brackets and five '~'. The "&O", the dots and everything from the tab on stay as
    // they were.
    const Lines some = {"MainFrame/Num 102=[&Oþéñ~~~~~]...\tCtrl+O",
                        "MainFrame/Num 112=[Žööṁ &iñ~~~~~]\tCtrl++",
                        "Options/Num 201=[&Låñĝûåĝé~~~~~~~]:"};
    for (const std::string& entry : some) {
        EXPECT_NE(std::find(pseudo.begin(), pseudo.end(), entry), pseudo.end()) << entry;
    }

    const std::string catalogue = ReadFileText(app_.path() / "Language" / "Language.xml");
    // The newline and the indentation are part of what is searched for, so the entry has to stand
    // on a line of its own, indented by four spaces.
    const std::size_t added =
        catalogue.find("\n    <Type ID=\"9\" Name=\"Pseudo\" File=\"Pseudo.xml\"/>");
    ASSERT_NE(added, std::string::npos) << catalogue;
    // The new entry goes after the one with ID 2. Had that one been lost, find would give npos,
    // the largest value there is, and the comparison would fail too.
    EXPECT_GT(added, catalogue.find("ID=\"2\""));

    // The status covers the whole folder, the findings only the new file: the command must leave
    // an application that `check` still accepts, with nothing to say about Pseudo.xml.
    const ToolRun check = Check(app_, {"--format", "json"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(FindingsIn(nlohmann::json::parse(check.out), "Pseudo.xml"),
              std::multiset<std::string>{});

    // The library loads it and answers with its texts.
    registry_.setLanguage(9);
    // The language is chosen before loading, and QV_GetLanguage then confirms that 9 was taken up.
    // Without that, the strings below could be missing for a reason that has nothing to do with
    // the file.
    ASSERT_EQ(QV_LoadQarvel(), 1);
    EXPECT_EQ(QV_GetLanguage(), 9u);
    EXPECT_STREQ(QV_GetString(102u, L"MainFrame"), L"[&O\u00FE\u00E9\u00F1~~~~~]...\tCtrl+O");
    EXPECT_STREQ(QV_GetString(L"128_0_4", L"MainFrame"),
                 L"[\u0154\u00E9\u00E7\u00E9\u00F1\u0163 &f\u00EE\u013C\u00E9\u0161~~~~~~~~]");
    // A longer text grows by a smaller share. With its full stop this one has 46 characters, and
    // 40% of that is 18.4, rounded up to 19: two brackets and 17 '~'.
    EXPECT_STREQ(QV_GetString(L"Msg_250", L"Options"),
                 L"[\u0154\u00E9\u0161\u0163\u00E5\u0155\u0163 \u0163\u0125\u00E9 "
                 L"\u00FE\u0155\u00F6\u011D\u0155\u00E5\u1E41 \u0163\u00F6 "
                 L"\u00E5\u00FE\u00FE\u013C\u00FD \u0163\u0125\u00E9 \u00F1\u00E9\u0175 "
                 L"\u013C\u00E5\u00F1\u011D\u00FB\u00E5\u011D\u00E9~~~~~~~~~~~~~~~~~].");
}

TEST_F(PseudoCommandTest, AnotherReferenceAndAFlatExpansion) {
    std::vector<std::string> arguments = PseudoArguments(app_, "9", "Pseudo.xml");
    // The reference is now language 1, the German file, and an expansion of 0 leaves the brackets
    // as the only growth.
    arguments.insert(arguments.end(), {"--reference", "1", "--expand", "0"});
    const ToolRun run = RunQarvel(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const Lines pseudo = EntriesOf(LanguageFilePath(app_, "Pseudo.xml"));
    EXPECT_EQ(pseudo, PseudoEntries(EntriesOf(LanguageFilePath(app_, "Deutsch.xml")), 0));
    // Shows three rules in one text: the 'Ö' stays because only ASCII letters are accented, the
    // 'f' after the '&' stays because it is the access key, and the second 'f' changes. at()
    // throws if the file has fewer than three entries, where [] would read past the end.
    EXPECT_EQ(pseudo.at(2), "MainFrame/Num 102=[Ö&fƒñéñ]...\tStrg+O");
}

TEST_F(PseudoCommandTest, TakesAPseudoLocalesTag) {
    // Windows' pseudo-locales: private use, and a region set aside for private use.
    for (const std::string tag : {"qps-ploc", "ar-XB", "en-XA", "x-pseudo"}) {
        SCOPED_TRACE(tag);
        // gtest calls SetUp once for the whole test, but each tag needs a catalogue without ID 9.
        // The previous round added that ID, and the command refuses one that is already there.
        SetUp();
        std::vector<std::string> arguments = PseudoArguments(app_, "9", "Pseudo.xml");
        arguments.insert(arguments.end(), {"--locale", tag});
        const ToolRun run = RunQarvel(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string catalogue = ReadFileText(app_.path() / "Language" / "Language.xml");
        // With a newline at both ends the search fixes the whole line, including the place of
        // Locale as the last attribute.
        EXPECT_NE(
            catalogue.find("\n    <Type ID=\"9\" Name=\"Pseudo\" File=\"Pseudo.xml\" Locale=\"" +
                           tag + "\"/>\n"),
            std::string::npos)
            << catalogue;
        ASSERT_EQ(QV_LoadQarvel(), 1);
        // The locale is asked for by ID, so language 9 need not be the one in use. Widening the
        // tag character by character is enough, as the tags are plain ASCII.
        EXPECT_EQ(std::wstring(QV_GetLanguageLocale(9)), std::wstring(tag.begin(), tag.end()));
        // Makes room for the next tag: the library lets go of this round's catalogue, and
        // Pseudo.xml is removed because the command refuses a file that already exists.
        QV_UnloadQarvel();
        fs::remove(LanguageFilePath(app_, "Pseudo.xml"));
    }
}

TEST_F(PseudoCommandTest, TheSameCommandMakesTheSameBytes) {
    ASSERT_EQ(RunQarvel(PseudoArguments(app_, "9", "Pseudo.xml")).status, 0);
    // A second folder with another name shows that neither the path nor the moment of the run
    // finds its way into the written files.
    TempAppDir again("qarvel-pseudo-again");
    CopySampleApp(again.path());
    ASSERT_EQ(RunQarvel(PseudoArguments(again, "9", "Pseudo.xml")).status, 0);
    EXPECT_EQ(ReadFileText(LanguageFilePath(again, "Pseudo.xml")),
              ReadFileText(LanguageFilePath(app_, "Pseudo.xml")));
    EXPECT_EQ(ReadFileText(again.path() / "Language" / "Language.xml"),
              ReadFileText(app_.path() / "Language" / "Language.xml"));
}

TEST_F(PseudoCommandTest, RefusesAndWritesNothing) {
    // Puts a file on disk without adding a catalogue entry for it. That separates "file already
    // there" from "file named by an entry", which uses Deutsch.xml.
    app_.writeLanguageFile("Stray.xml", MainLanguageFile({"Num 101=Alt"}));
    struct Refusal {
        const char* name;
        std::string id;
        std::string file;
        std::vector<std::string> extra;
    };
    // Each row spoils one argument of a command that otherwise succeeds. The expansions -1 and
    // 1001 lie just outside the accepted range, whose ends 0 and 1000 are used successfully by
    // other tests here.
    const Refusal refusals[] = {
        {"ID in the catalogue", "1", "Pseudo.xml", {}},
        {"file named by an entry", "9", "Deutsch.xml", {}},
        {"file already there", "9", "Stray.xml", {}},
        {"folder part", "9", "sub/Pseudo.xml", {}},
        {"expansion below 0", "9", "Pseudo.xml", {"--expand", "-1"}},
        {"expansion above 1000", "9", "Pseudo.xml", {"--expand", "1001"}},
        {"expansion as a fraction", "9", "Pseudo.xml", {"--expand", "12.5"}},
        {"expansion with a percent sign", "9", "Pseudo.xml", {"--expand", "50%"}},
        {"expansion in another notation", "9", "Pseudo.xml", {"--expand", "1e2"}},
        {"no reference of that ID", "9", "Pseudo.xml", {"--reference", "7"}},
        {"tag not well-formed", "9", "Pseudo.xml", {"--locale", "qps_ploc"}},
        {"private use without a subtag", "9", "Pseudo.xml", {"--locale", "x-"}},
        {"empty tag", "9", "Pseudo.xml", {"--locale", ""}},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // Taken anew for each row, so that a file written by one refusal is reported under that
        // row's name and not again under those that follow.
        const auto before = Snapshot(app_.path());
        std::vector<std::string> arguments = PseudoArguments(app_, refusal.id, refusal.file);
        arguments.insert(arguments.end(), refusal.extra.begin(), refusal.extra.end());
        const ToolRun run = RunQarvel(arguments);
        // A refusal is status 2 with a message on the error stream and nothing on standard output,
        // so a script reading the output never takes it for a result.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(Snapshot(app_.path()), before);
    }
}

// Texts with everything `check` compares with the reference, in a menu and elsewhere.
constexpr char kEnglish[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main" Min="100" Max="199">
        <Sub Sub="Num">
            <IDS ID="101" String="&amp;Open...&#9;Ctrl+O"/>
            <IDS ID="102" String="Save &amp;as...:&#9;Ctrl+Shift+S"/>
            <IDS ID="103" String="Fish &amp;&amp; &amp;Chips"/>
            <IDS ID="104" String="Zoom &amp;in&#9;Ctrl++"/>
            <IDS ID="110" String=" Copy %1$s to %2$s: %5.2f%% done "/>
            <IDS ID="111" String="%d of %ls files"/>
            <IDS ID="112" String="{0} of {1:N2}!"/>
            <IDS ID="113" String="First line&#10;Second line?"/>
            <IDS ID="114" String="&#160;Wait…"/>
            <IDS ID="115" String="Really？！"/>
            <IDS ID="116" String="Name ："/>
            <IDS ID="117" String="Größe。"/>
            <IDS ID="118" String=""/>
            <IDS ID="119" String="..."/>
            <IDS ID="120" String="Tom &amp;"/>
            <IDS ID="121" String="Tom &amp;."/>
            <IDS ID="122" String="Hi {0:&#9;x}"/>
            <IDS ID="123" String="See https://example.com/help?a=1&amp;b=2 or www.example.org."/>
            <IDS ID="124" String="Write to help@example.com (or [us]) now"/>
            <IDS ID="125" String="&lt;b&gt;Bold&lt;/b&gt; and &lt;a href=&quot;x.html&quot;&gt;link&lt;/a&gt;"/>
            <IDS ID="126" String="Two  spaces, 1,000 files in 3 folders"/>
            <IDS ID="127" String="(open and ]closed"/>
            <IDS ID="128" String="&amp;www.example.com&#9;Ctrl+W"/>
        </Sub>
        <Sub Sub="Menu">
            <IDS ID="128_0" String="&amp;File"/>
            <IDS ID="128_0_1" String="&amp;Recent"/>
            <IDS ID="128_1" String="&amp;Edit"/>
            <IDS ID="128_2" String="F&amp;ormat"/>
            <IDS ID="128_3" String="&amp;Help"/>
        </Sub>
    </Module>
</Language>
)";

// Runs the command on the texts above with three expansions, each in a folder of its own, and then
// reads what `check` reports about the outcome.
TEST(PseudoChecksTest, CheckFindsNothingItComparesWithTheReference) {
    struct Case {
        std::vector<std::string> extra;
        bool noFindingAtAll;
    };
    // Far longer texts are the length check's to report, and nothing else.
    const Case cases[] = {{{}, true}, {{"--expand", "0"}, true}, {{"--expand", "1000"}, false}};
    for (const Case& test : cases) {
        // Without extra arguments the trace says "by length", the default growth; otherwise it
        // shows the expansion's number.
        SCOPED_TRACE(test.extra.empty() ? "by length" : test.extra.back());
        TempAppDir app("qarvel-pseudo-checks");
        app.writeCatalogue(kOnlyEnglish);
        app.writeLanguageFile("English.xml", kEnglish);
        std::vector<std::string> arguments = PseudoArguments(app, "9", "Pseudo.xml");
        arguments.insert(arguments.end(), test.extra.begin(), test.extra.end());
        const ToolRun run = RunQarvel(arguments);
        ASSERT_EQ(run.status, 0) << run.err;

        const ToolRun check = Check(app, {"--format", "json"});
        EXPECT_EQ(check.status, 0) << check.err;
        const nlohmann::json report = nlohmann::json::parse(check.out);
        // The reference has to be free of findings itself. Otherwise one about Pseudo.xml might
        // only repeat a flaw of the English text.
        EXPECT_EQ(FindingsIn(report, "English.xml"), std::multiset<std::string>{});
        const std::multiset<std::string> findings = FindingsIn(report, "Pseudo.xml");
        for (const std::string& found : findings) {
            EXPECT_EQ(kComparedWithTheReference.count(found), 0u) << found;
        }
        if (test.noFindingAtAll) {
            EXPECT_EQ(findings, std::multiset<std::string>{});
        } else {
            // True only if every finding is a "length" one. Which texts are reported, and how
            // many, is left open, so this also holds with no finding at all.
            EXPECT_EQ(findings.count("length"), findings.size());
        }
    }
}

// Every text of up to four of these pieces, each against the reference: where brackets and
// padding go must never change what `check` compares.
TEST(PseudoChecksTest, EveryShortMixOfWhatCheckComparesStaysQuiet) {
    // The pieces are smaller than what `check` recognises, so that the mixes give whole, broken
    // and overlapping forms: "{0", ":" and "}" join into a placeholder, which a tab or a line
    // break may also cut in two, and "%" and "s" make a conversion only when they meet.
    const std::vector<std::string> pieces = {"a", "&",  "%", "s", "{0", ":",
                                             "}", "\t", " ", ".", "？", "\n"};
    std::vector<std::string> texts = {""};
    // Extends the texts of one length to make those of the next. [from, to) holds the previous
    // length, and `to` is read before the loop because push_back makes the vector grow. The 12
    // pieces give 12 + 144 + 1728 + 20736 = 22620 texts besides the empty one.
    for (std::size_t from = 0, length = 1; length <= 4; ++length) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i) {
            for (const std::string& piece : pieces) {
                texts.push_back(texts[i] + piece);
            }
        }
        from = to;
    }
    std::string body = "<Module Module=\"M\">\n<Sub Sub=\"Num\">\n";
    // Starts at 1 to pass over the empty text, which also makes each text's index its ID. The
    // texts hold '&', tabs and line breaks, which need escaping: an XML parser turns an unescaped
    // tab or line break in an attribute into a space.
    for (std::size_t i = 1; i < texts.size(); ++i) {
        body +=
            "<IDS ID=\"" + std::to_string(i) + "\" String=\"" + AttributeText(texts[i]) + "\"/>\n";
    }
    TempAppDir app("qarvel-pseudo-mixes");
    app.writeCatalogue(kOnlyEnglish);
    app.writeLanguageFile("English.xml", LanguageFile(body + "</Sub>\n</Module>\n"));
    const ToolRun run = RunQarvel(PseudoArguments(app, "9", "Pseudo.xml"));
    ASSERT_EQ(run.status, 0) << run.err;

    const nlohmann::json report = CheckJson(app);
    // Collected with their messages and compared once, so a failure lists every offending text.
    // Findings about English.xml and of other kinds are passed over, as many mixes are odd texts
    // in themselves.
    std::vector<std::string> compared;
    for (const nlohmann::json& found : report.at("diagnostics")) {
        const std::string check = found.at("check").get<std::string>();
        if (fs::u8path(found.at("file").get<std::string>()).filename().u8string() == "Pseudo.xml" &&
            kComparedWithTheReference.count(check) != 0) {
            compared.push_back(check + ": " + found.at("message").get<std::string>());
        }
    }
    EXPECT_EQ(compared, std::vector<std::string>{});
}

// Each form of a plural text is made, and those the pseudo-language's rules give whole numbers
// that the reference lacks are made from its String: every form a lookup shows is strange.
TEST(PseudoChecksTest, EveryFormOfAPluralTextIsMadeAndCheckStaysQuiet) {
    using qarvel::tool::PseudoText;
    // The two forms of the plural text, made from its String and its One. In the cases below, each
    // further form repeats the one made from String.
    const std::string other = PseudoText("%d files deleted", std::nullopt);
    const std::string one = PseudoText("%d file deleted", std::nullopt);
    struct Case {
        std::vector<std::string> locale;
        std::string msg160;
    };
    // Without a tag or with "qps-ploc" the file keeps the reference's two forms. "ar-XB" follows
    // Arabic's plural rules, so Zero, Two, Few and Many are added, each with the text of String.
    const Case cases[] = {
        {{}, R"(<IDS ID="Msg_160" String=")" + other + R"(" One=")" + one + R"("/>)"},
        {{"--locale", "qps-ploc"},
         R"(<IDS ID="Msg_160" String=")" + other + R"(" One=")" + one + R"("/>)"},
        {{"--locale", "ar-XB"},
         R"(<IDS ID="Msg_160" String=")" + other + R"(" One=")" + one + R"(" Zero=")" + other +
             R"(" Two=")" + other + R"(" Few=")" + other + R"(" Many=")" + other + R"("/>)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.locale.empty() ? "no tag" : test.locale.back());
        TempAppDir app("qarvel-pseudo-plurals");
        app.writeCatalogue(
            Catalogue({R"(<Type ID="0" Name="English" File="English.xml" Locale="en-US"/>)"}));
        app.writeLanguageFile("English.xml", kPluralEnglish);
        std::vector<std::string> arguments = PseudoArguments(app, "9", "Pseudo.xml");
        arguments.insert(arguments.end(), test.locale.begin(), test.locale.end());
        const ToolRun run = RunQarvel(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string pseudo = ReadFileText(LanguageFilePath(app, "Pseudo.xml"));
        // The indentation and the newline enclose the whole element, so an extra form, or a
        // missing one, fails as surely as a wrong text.
        EXPECT_NE(pseudo.find("            " + test.msg160 + "\n"), std::string::npos) << pseudo;
        EXPECT_EQ(FindingsIn(CheckJson(app), "Pseudo.xml"), std::multiset<std::string>{});
    }
}

}  // namespace
}  // namespace qarvel_test
