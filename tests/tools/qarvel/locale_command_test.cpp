// `qarvel locale`: the tag of one language set, changed or removed, and not one other byte of the
// catalogue; the library reads what it wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fresh_registry.h"
#include "qarvel.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"
#include "update_fixture.h"

namespace qarvel_test {
namespace {

using Lines = std::vector<std::string>;

// Single quotes, attributes in another order, one spread over two lines, comments, CR LF, a
// character reference, an element with an end tag, and a later entry of ID 1 that is never
// used.
constexpr char kCatalogue[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!-- the languages -->\r\n"
    "<Languages>\r\n"
    "    <Type File='English.xml' ID='0' Name='English' Locale='en'/>\r\n"
    "    <Type Name=\"Deutsch\"   ID=\"1\"\r\n"
    "          File=\"Deutsch.xml\" Locale=\"de\"  CrashFile=\"CrashReport\\Deutsch.txt\" />\r\n"
    "    <!-- no tag yet -->\r\n"
    "    <Type ID=\"2\" Name=\"Fran&#231;ais\" File=\"Francais.xml\"></Type>\r\n"
    "    <Type ID=\"1\" Name=\"Alt\" File=\"Alt.xml\" Locale=\"de\"/>\r\n"
    "</Languages>\r\n";

// Gives each test an application folder with kCatalogue and the language files it uses, and runs
// the command on it. The library is unloaded before and after, so a test that loads it to read a
// tag back leaves nothing loaded for the next.
class LocaleCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_UnloadQarvel();
        app_.writeCatalogue(kCatalogue);
        // Alt.xml is left out on purpose: its entry repeats ID 1 and is never used, so the command
        // has to succeed without that file.
        for (const char* file : {"English.xml", "Deutsch.xml", "Francais.xml"}) {
            app_.writeLanguageFile(file, MainLanguageFile({"Num 101=Open"}));
        }
    }
    void TearDown() override { QV_UnloadQarvel(); }

    ToolRun locale(const Lines& rest) const {
        Lines arguments{"locale", ArgumentPath(app_.path())};
        arguments.insert(arguments.end(), rest.begin(), rest.end());
        return RunQarvel(arguments);
    }
    // Reads the file afresh on each call, so it shows what the last run left there.
    std::string catalogue() const {
        return ReadFileText(app_.path() / "Language" / "Language.xml");
    }

    TempAppDir app_{"qarvel-locale"};
    FreshRegistry registry_;
};

// The catalogue with its first `from` made `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Each case is checked three ways: the message, every byte of the catalogue, and the tag that the
// library then reads from it.
TEST_F(LocaleCommandTest, ChangesOnlyTheBytesOfThatAttribute) {
    struct Case {
        const char* name;
        Lines arguments;
        // Must occur in kCatalogue, and its first occurrence must be the one the command is to
        // change.
        std::string from;  // what of the catalogue changes, and into what
        std::string to;
        std::string out;
        unsigned int language;
        const wchar_t* tag;  // as the library reads it afterwards
    };
    // Removal takes the one space before the attribute and leaves the two after it, so
    // `File="Deutsch.xml"` is then followed by two spaces and CrashFile. The name written with
    // `&#231;` comes out as UTF-8 in the message, while the catalogue keeps the reference. Its
    // literal is split after \xA7 because the "a" that follows is a hex digit and would join the
    // escape.
    const Case cases[] = {
        {"changed, in the quotes the file has there",
         {"--language", "0", "en-GB"},
         "Locale='en'",
         "Locale='en-GB'",
         "English (ID 0): Locale \"en-GB\", was \"en\"\n",
         0,
         L"en-GB"},
        {"changed in the entry that serves the ID, not the later one",
         {"--language", "1", "de-AT"},
         "Locale=\"de\"",
         "Locale=\"de-AT\"",
         "Deutsch (ID 1): Locale \"de-AT\", was \"de\"\n",
         1,
         L"de-AT"},
        {"added after the last attribute",
         {"--language", "2", "fr-FR"},
         "File=\"Francais.xml\">",
         "File=\"Francais.xml\" Locale=\"fr-FR\">",
         "Fran\xC3\xA7"
         "ais (ID 2): Locale \"fr-FR\", was none\n",
         2,
         L"fr-FR"},
        {"removed with the space before it",
         {"--language", "1", "--clear"},
         " Locale=\"de\"",
         "",
         "Deutsch (ID 1): Locale none, was \"de\"\n",
         1,
         L""},
        {"a private-use tag",
         {"--language", "0", "qps-ploc"},
         "Locale='en'",
         "Locale='qps-ploc'",
         "English (ID 0): Locale \"qps-ploc\", was \"en\"\n",
         0,
         L"qps-ploc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called this once for the test. Calling it again puts the
        // original catalogue back, so no case builds on the change of the one before.
        SetUp();
        const ToolRun run = locale(c.arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        // Comparing the whole file also covers the comments, the CR LF line ends, the quotes and
        // the later entry of ID 1.
        EXPECT_EQ(catalogue(), Replaced(kCatalogue, c.from, c.to));
        ASSERT_EQ(QV_LoadQarvel(), 1);
        // A removed tag must read as an empty string; a null pointer would not compare equal to
        // L"".
        EXPECT_STREQ(QV_GetLanguageLocale(c.language), c.tag);
        // Unloaded here so that the next case loads the catalogue it has changed itself.
        QV_UnloadQarvel();
    }
}

// Asking for the tag that is already there, or clearing one that is not, is a success with its own
// message.
TEST_F(LocaleCommandTest, TheSameTagAgainWritesNothing) {
    // One snapshot serves both cases, since neither may change anything.
    const auto before = Snapshot(app_.path());
    const struct {
        Lines arguments;
        std::string out;
    } cases[] = {
        {{"--language", "1", "de"}, "Deutsch (ID 1): Locale \"de\" already; nothing written\n"},
        {{"--language", "2", "--clear"},
         "Fran\xC3\xA7"
         "ais (ID 2): Locale none already; nothing written\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = locale(c.arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(Snapshot(app_.path()), before);
    }
    // Another case is another tag.
    ASSERT_EQ(locale({"--language", "1", "DE"}).status, 0);
    EXPECT_EQ(catalogue(), Replaced(kCatalogue, "Locale=\"de\"", "Locale=\"DE\""));
}

TEST_F(LocaleCommandTest, ADryRunSaysWhatWouldChangeAndWritesNothing) {
    const auto before = Snapshot(app_.path());
    const ToolRun run = locale({"--language", "2", "fr", "--dry-run"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Between the notice and the list of files stands the same sentence that a real run prints.
    EXPECT_EQ(run.out,
              "dry run: nothing written\nFran\xC3\xA7"
              "ais (ID 2): Locale \"fr\", was none\nwould write: Language/Language.xml\n");
    EXPECT_EQ(Snapshot(app_.path()), before);
}

TEST_F(LocaleCommandTest, BadUsageATagNotWellFormedOrAnUnknownLanguageWritesNothing) {
    // The first three leave out the tag, give both a tag and --clear, or name no language. Two IDs
    // follow, one unknown and one not a number. The tags then fail on being empty, an underscore,
    // a hyphen at the end, a first part of one letter, a repeated variant, a space, and an "x"
    // with nothing after it. The last has one argument too many.
    const std::vector<Lines> cases{
        {"--language", "1"},
        {"--language", "1", "de", "--clear"},
        {"de"},
        {"--language", "7", "de"},
        {"--language", "one", "de"},
        {"--language", "1", ""},
        {"--language", "1", "de_DE"},
        {"--language", "1", "de-"},
        {"--language", "1", "d-DE"},
        {"--language", "1", "de-DE-1996-1996"},
        {"--language", "1", "de DE"},
        {"--language", "1", "x-"},
        {"--language", "1", "de", "at"},
    };
    const auto before = Snapshot(app_.path());
    for (const Lines& arguments : cases) {
        const ToolRun run = locale(arguments);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_FALSE(run.err.empty()) << ::testing::PrintToString(arguments);
        EXPECT_EQ(Snapshot(app_.path()), before) << ::testing::PrintToString(arguments);
    }
    // The loop only asks for some message; these two are pinned word for word, with the refused
    // tag or ID in them.
    EXPECT_EQ(locale({"--language", "1", "de_DE"}).err,
              "qarvel: not a well-formed language tag (BCP 47, such as de-DE, pt-BR, zh-Hant-TW "
              "or qps-ploc): \"de_DE\"\n");
    EXPECT_EQ(locale({"--language", "7", "de"}).err,
              "qarvel: the catalogue has no language with ID 7\n");
}

// The tag asked for is that of ID 1, but the broken file belongs to ID 2: a language the command
// does not change can still stop it, before the catalogue is written.
TEST_F(LocaleCommandTest, ALanguageFileThatDoesNotLoadStopsIt) {
    // Module is never closed, so the file is not well-formed XML.
    app_.writeLanguageFile("Francais.xml", "<Language><Module></Language>");
    const auto before = Snapshot(app_.path());
    const ToolRun run = locale({"--language", "1", "de-DE"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Francais.xml"), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot(app_.path()), before);
}

}  // namespace
}  // namespace qarvel_test
