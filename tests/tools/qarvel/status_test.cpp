/*
 * Runs the tool's status command on a temporary app folder and checks how it counts the texts of
 * each language against a reference language. The fixture writes a catalogue, an English and a
 * German file before each test; a test may then overwrite some of them, and has to do so before it
 * runs the command. Most counts are read from the JSON report, while the text output is searched
 * for whole lines or their beginnings. The expected numbers follow from the two XML texts below,
 * so a change to either one shifts the counts in several tests. The last tests cover the runs that
 * fail, which exit with 2 and write to the error output.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "temp_app_dir.h"
#include "tool_fixture.h"

namespace qarvel_test {
namespace {

// Seven texts: six in Main, of which 105 is empty, and one in Options. As its own reference,
// English therefore counts 6 translated and 1 empty.
constexpr char kEnglish[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main" Min="100" Max="199">
        <Sub Sub="Num">
            <IDS ID="101" String="Open"/>
            <IDS ID="102" String="Save"/>
            <IDS ID="103" String="Close"/>
            <IDS ID="104" String="Print"/>
            <IDS ID="105" String=""/>
        </Sub>
        <Sub Sub="Menu">
            <IDS ID="128_0" String="&amp;File"/>
        </Sub>
    </Module>
    <Module Module="Options">
        <Sub Sub="Num">
            <IDS ID="200" String="Options"/>
        </Sub>
    </Module>
</Language>
)";

// 101 translated, 102 as in English, 103 missing, 104 empty, 105 empty in both, 128_0 given
// twice (the first counts), 199 not in English; Options missing as a whole.
constexpr char kDeutsch[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main" Min="100" Max="199">
        <Sub Sub="Num">
            <IDS ID="101" String="Öffnen"/>
            <IDS ID="102" String="Save"/>
            <IDS ID="104" String=""/>
            <IDS ID="105"/>
            <IDS ID="199" String="Alt"/>
        </Sub>
        <Sub Sub="Menu">
            <IDS ID="128_0" String="&amp;File"/>
            <IDS ID="128_0" String="&amp;Datei"/>
        </Sub>
    </Module>
</Language>
)";

class StatusTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so files that one test overwrites are back to
    // these contents in the next.
    void SetUp() override {
        app_.writeCatalogue(kEnglishAndDeutschCatalogue);
        app_.writeLanguageFile("English.xml", kEnglish);
        app_.writeLanguageFile("Deutsch.xml", kDeutsch);
    }

    // Returns the parsed report of a run that should succeed; `extra` goes after the format
    // option. The exit status is checked with EXPECT because ASSERT can't be used in a function
    // that returns a value. After a failed run the parse still happens, and throws if the output
    // is no JSON.
    nlohmann::json StatusJson(std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments{"status", ArgumentPath(app_.path()), "--format", "json"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const ToolRun run = RunQarvel(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        return nlohmann::json::parse(run.out);
    }

    TempAppDir app_{"qarvel-status"};
};

// Filled by position, so the order of the members matters: {2, 2, 2, 1, 1} reads as 2 translated,
// 2 untranslated, 2 missing, 1 empty, 1 obsolete. Texts that need review are compared separately
// by the test concerned.
struct ExpectedCounts {
    int translated, untranslated, missing, empty, obsolete;
};

// Takes a language or one of its modules, as both carry the same keys. A key that is absent makes
// at() throw, which fails the test; the dump shows the whole object when a number differs.
void ExpectCounts(const nlohmann::json& counts, ExpectedCounts expected) {
    EXPECT_EQ(counts.at("translated"), expected.translated) << counts.dump();
    EXPECT_EQ(counts.at("untranslated"), expected.untranslated) << counts.dump();
    EXPECT_EQ(counts.at("missing"), expected.missing) << counts.dump();
    EXPECT_EQ(counts.at("empty"), expected.empty) << counts.dump();
    EXPECT_EQ(counts.at("obsolete"), expected.obsolete) << counts.dump();
}

TEST_F(StatusTest, CountsEachKindPerLanguageAndModule) {
    const nlohmann::json report = StatusJson();
    // ASSERT, because indexing a const JSON array past its end is undefined.
    ASSERT_EQ(report.at("languages").size(), 2u);
    const nlohmann::json& english = report["languages"][0];
    EXPECT_EQ(english.at("id"), 0);
    EXPECT_EQ(english.at("name"), "English");
    EXPECT_EQ(english.at("file"), "English.xml");
    EXPECT_TRUE(english.at("reference").get<bool>());
    // An empty text in the reference is shown, as it would be blank in every language.
    ExpectCounts(english, {6, 0, 0, 1, 0});

    const nlohmann::json& deutsch = report["languages"][1];
    EXPECT_EQ(deutsch.at("name"), "Deutsch");
    EXPECT_FALSE(deutsch.at("reference").get<bool>());
    // 105 is empty in both: there was nothing to translate.
    ExpectCounts(deutsch, {2, 2, 2, 1, 1});
    // Options is listed for German although its file has no such module, so that the missing text
    // shows up under a module.
    ASSERT_EQ(deutsch.at("modules").size(), 2u);
    EXPECT_EQ(deutsch["modules"][0].at("module"), "Main");
    // Translated are 101 and 105, untranslated 102 and the first 128_0, missing 103, empty 104,
    // obsolete 199. With the one missing in Options this gives the language's 2, 2, 2, 1, 1.
    // Without the obsolete one they add up to the reference's seven texts.
    ExpectCounts(deutsch["modules"][0], {2, 2, 1, 1, 1});
    EXPECT_EQ(deutsch["modules"][1].at("module"), "Options");
    ExpectCounts(deutsch["modules"][1], {0, 0, 1, 0, 0});
}

TEST_F(StatusTest, TheReferenceCanBeChosen) {
    const nlohmann::json report = StatusJson({"--reference", "1"});
    const nlohmann::json& english = report["languages"][0];
    EXPECT_FALSE(english.at("reference").get<bool>());
    // Against German: 101 and 104 differ and 105 is empty in both; 102 and the first 128_0 are
    // the same; 199 is missing; 103 and Options' 200 are obsolete.
    ExpectCounts(english, {3, 2, 1, 0, 2});
}

TEST_F(StatusTest, TextOutputHasALinePerLanguageAndModule) {
    const ToolRun run = RunQarvel({"status", ArgumentPath(app_.path())});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Deutsch (ID 1, Deutsch.xml): 2 translated, 0 needs review, "
                           "2 untranslated, 2 missing, 1 empty, 1 obsolete\n"),
              std::string::npos)
        << run.out;
    // English has 1 translated in Options, so this line can only be the German one.
    EXPECT_NE(run.out.find("  Options: 0 translated, 0 needs review, 0 untranslated, 1 missing, "
                           "0 empty, 0 obsolete\n"),
              std::string::npos)
        << run.out;
}

TEST_F(StatusTest, AMarkedTranslationNeedsReviewInsteadOfCountingAsDone) {
    // 101 translated and marked, 102 as in English and marked; an empty text stays empty and
    // the reference's own marks count for nothing.
    app_.writeLanguageFile("Deutsch.xml",
                           R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main" Min="100" Max="199">
        <Sub Sub="Num">
            <IDS ID="101" String="Öffnen" Review="needed" ReviewReference="Open it"/>
            <IDS ID="102" String="Save" Review="needed" ReviewReference="Save it"/>
            <IDS ID="103" String="Schließen"/>
            <IDS ID="104" String="" Review="needed" ReviewReference="Print it"/>
        </Sub>
    </Module>
</Language>
)");
    std::string english = kEnglish;
    // 14 is the length of String="Close" with its quotes. If that text were no longer in kEnglish,
    // find would return npos and replace would throw.
    english.replace(english.find("String=\"Close\""), 14,
                    "String=\"Close\" Review=\"needed\" ReviewReference=\"x\"");
    app_.writeLanguageFile("English.xml", english);

    const nlohmann::json report = StatusJson();
    EXPECT_EQ(report["languages"][0].at("needs_review"), 0);
    // The same counts as without the mark on 103.
    ExpectCounts(report["languages"][0], {6, 0, 0, 1, 0});
    const nlohmann::json& deutsch = report["languages"][1];
    EXPECT_EQ(deutsch.at("needs_review"), 2);
    // Only 103 counts as translated, as 101 and 102 moved to review. Missing are 105, 128_0 and
    // Options' 200, and 104 stays empty in spite of its mark: 1 + 2 + 0 + 3 + 1 is again seven.
    ExpectCounts(deutsch, {1, 0, 3, 1, 0});
    EXPECT_EQ(deutsch["modules"][0].at("needs_review"), 2);

    const ToolRun run = RunQarvel({"status", ArgumentPath(app_.path())});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Deutsch (ID 1, Deutsch.xml): 1 translated, 2 needs review, "
                           "0 untranslated, 3 missing, 1 empty, 0 obsolete\n"),
              std::string::npos)
        << run.out;
}

TEST_F(StatusTest, EachLanguageShowsItsTag) {
    // A nullptr in `json` becomes JSON null, so a language without a tag still has the key
    // "locale"; in the text output the tag and its comma are left out.
    const struct {
        const char* name;
        std::string deutschLocale;  // the attribute as written, if any
        nlohmann::json json;
        std::string text;
    } cases[] = {
        {"a tag", " Locale=\"de-CH\"", "de-CH", "Deutsch (ID 1, de-CH, Deutsch.xml): "},
        {"one not well-formed, as it stands", " Locale=\"de_CH\"", "de_CH",
         "Deutsch (ID 1, de_CH, Deutsch.xml): "},
        {"none", "", nullptr, "Deutsch (ID 1, Deutsch.xml): "},
        {"an empty one, which is none", " Locale=\"\"", nullptr, "Deutsch (ID 1, Deutsch.xml): "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the fixture's catalogue on each pass, while the language files stay as they
        // were, hence the unchanged 6 and 2 translated below.
        app_.writeCatalogue(R"(<?xml version="1.0" encoding="UTF-8"?>
<Languages>
    <Type ID="0" Name="English" File="English.xml" Locale="en-GB"/>
    <Type ID="1" Name="Deutsch" File="Deutsch.xml")" +
                            c.deutschLocale + R"(/>
</Languages>
)");
        const nlohmann::json report = StatusJson();
        EXPECT_EQ(report["languages"][0].at("locale"), "en-GB");
        EXPECT_EQ(report["languages"][1].at("locale"), c.json);
        const ToolRun run = RunQarvel({"status", ArgumentPath(app_.path())});
        ASSERT_EQ(run.status, 0) << run.err;
        // rfind with position 0 matches at the very start or not at all, so the English line has
        // to open the output.
        EXPECT_EQ(run.out.rfind("English (ID 0, en-GB, English.xml, reference): 6 translated", 0),
                  0u)
            << run.out;
        // The leading line break ties the match to the start of a line, and the count right after
        // the colon rules out anything between them.
        EXPECT_NE(run.out.find("\n" + c.text + "2 translated"), std::string::npos) << run.out;
    }
}

TEST_F(StatusTest, AFileThatDoesNotLoadStopsWithItsName) {
    // Module is never closed, so the XML is not well-formed.
    app_.writeLanguageFile("Deutsch.xml", "<Language><Module></Language>");
    const ToolRun run = RunQarvel({"status", ArgumentPath(app_.path())});
    EXPECT_EQ(run.status, 2);
    // The English file still loads, yet no part of a report may be printed for it.
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("Deutsch.xml"), std::string::npos) << run.err;
}

// Needs no catalogue or language files, so it does without the fixture. The cases run from no
// arguments at all, over a folder without a catalogue and one that doesn't exist, to an unknown
// format and an unknown command.
TEST(StatusUsageTest, BadUsageAndMissingFoldersExitWithTwo) {
    TempDir empty("qarvel-status-empty");
    const std::vector<std::vector<std::string>> cases{
        {},
        {"status"},
        {"status", ArgumentPath(empty.path())},
        {"status", ArgumentPath(empty.path() / "absent")},
        {"status", ArgumentPath(empty.path()), "--format", "xml"},
        {"frobnicate", ArgumentPath(empty.path())},
    };
    for (const auto& arguments : cases) {
        const ToolRun run = RunQarvel(arguments);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(run.err.empty()) << ::testing::PrintToString(arguments);
    }
}

}  // namespace
}  // namespace qarvel_test
