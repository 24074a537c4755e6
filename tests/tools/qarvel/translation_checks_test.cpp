// The checks of a translation against the reference, of every text's characters, and of the
// files as a strict XML parser reads them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "check_fixture.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"

namespace qarvel_test {
namespace {

// One entry, ID 1 of module M, whose String stands at line 5, column 13.
std::string OneEntry(const std::string& text) {
    return LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n<IDS ID=\"1\" String=\"" +
                        AttributeText(text) + "\"/>\n</Sub>\n</Module>\n");
}

struct Finding {
    const char* check;
    const char* message;  // a part of it
};

// One pair of texts for the same key. A finding has no file or position of its own, so what is
// reported elsewhere, such as a missing entry, needs a separate test.
struct TranslationCase {
    std::string english;
    std::string deutsch;
    std::vector<Finding> findings;  // all at German's text; none: the translation is fine
};

// Every check runs: a case also shows that no other rule speaks up.
void ExpectTranslationsGive(const std::vector<TranslationCase>& cases) {
    for (const TranslationCase& test : cases) {
        TempAppDir app("qarvel-check");
        app.writeCatalogue(kEnglishAndDeutsch);
        app.writeLanguageFile("English.xml", OneEntry(test.english));
        app.writeLanguageFile("Deutsch.xml", OneEntry(test.deutsch));
        std::vector<Expected> expected;
        for (const Finding& finding : test.findings) {
            // The severity follows from the check's name: error for placeholder, warning for the
            // other checks in these tables. A case for another check that reports errors needs a
            // change here.
            const std::string severity =
                std::string(finding.check) == "placeholder" ? "error" : "warning";
            expected.push_back({"Deutsch.xml", 5, 13, severity, finding.check, finding.message});
        }
        ExpectDiagnostics(CheckJson(app), expected, test.english + " / " + test.deutsch);
    }
}

// Placeholders are compared by what they take, not by how they print it: "%5.2f" and "%.1f" agree,
// "%ls" and "%s" do not. Unnumbered ones take the arguments in turn, so "%d: %s" is wrong for "%s:
// %d", while "%2$d: %1$s" still gives each its own argument. "100 % fertig" must pass although
// printf would take "% f" for a conversion.
TEST(TranslationChecksTest, PlaceholdersAreTheReferences) {
    ExpectTranslationsGive({
        {"%s files", "%s Dateien", {}},
        {"%d of %d", "%d von %d", {}},
        {"%5.2f MB", "%.1f MB", {}},
        {"%1$s: %2$d", "%2$d: %1$s", {}},
        {"%s: %d", "%2$d: %1$s", {}},
        {"100%% done", "100 %% fertig", {}},
        {"100%% done", "100 % fertig", {}},
        {"{0} of {1}", "{1} von {0}", {}},
        {"{0:N2} MB", "{0:N1} MB", {}},
        {"{{0}} as it is", "{{0}} wie es ist", {}},
        {"%s: %d",
         "%d: %s",
         {{"placeholder", "\"%d %s\" stand in another order than the reference's \"%s %d\""}}},
        {"%s", "%d", {{"placeholder", "missing \"%s\"; not in the reference \"%d\""}}},
        {"%ls saved",
         "%s gespeichert",
         {{"placeholder", "missing \"%ls\"; not in the reference \"%s\""}}},
        {"{0} files", "Dateien", {{"placeholder", "missing \"{0}\""}}},
        {"Open",
         "%s \xC3\xB6"
         "ffnen",
         {{"placeholder", "not in the reference \"%s\""}}},
        {"{0} of {1}",
         "{0} von {2}",
         {{"placeholder", "missing \"{1}\"; not in the reference \"{2}\""}}},
    });
}

// Both edges are checked both ways, lost and added, and each is a finding of its own: " Name "
// against "Name" gives two at the same position. Line breaks are compared by number, so a break
// turned into a space counts 0 against 1.
TEST(TranslationChecksTest, SpacesAndLineBreaksAreTheReferences) {
    ExpectTranslationsGive({
        {" Name", " Name", {}},
        {"Line one\nLine two", "Zeile eins\nZeile zwei", {}},
        {" Name", "Name", {{"whitespace", "the leading space is lost"}}},
        {"Name", " Name", {{"whitespace", "a leading space is added"}}},
        {"Name ", "Name", {{"whitespace", "the trailing space is lost"}}},
        {"Name", "Name ", {{"whitespace", "a trailing space is added"}}},
        {" Name ",
         "Name",
         {{"whitespace", "the leading space is lost"}, {"whitespace", "trailing space is lost"}}},
        {"Line one\nLine two",
         "Zeile eins Zeile zwei",
         {{"whitespace", "0 line breaks where the reference has 1"}}},
    });
}

// The mark at the end is compared by its kind, not its bytes, and a mark added is reported like a
// mark lost. The literals break off after \x96 because the f that follows is a hex digit and would
// be drawn into the escape.
TEST(TranslationChecksTest, EndPunctuationIsTheReferences) {
    ExpectTranslationsGive({
        {"Name:", "Name:", {}},
        {"Open...",
         "\xC3\x96"
         "ffnen\xE2\x80\xA6",
         {}},                                                   // "…" for "..."
        {"Done.", "\xE5\xAE\x8C\xE4\xBA\x86\xE3\x80\x82", {}},  // ideographic full stop
        {"Name:", "\xE5\x90\x8D\xE5\x89\x8D\xEF\xBC\x9A", {}},  // full-width colon
        {"Why?", "Warum\xEF\xBC\x9F", {}},
        {"&Open...\tCtrl+O",
         "\xC3\x96&"
         "ffnen...\tStrg+O",
         {}},
        {"Name: ", "Name: ", {}},
        {"Name:",
         "Name",
         {{"end-punctuation", "ends with no punctuation where the reference ends with a colon"}}},
        {"Open...",
         "\xC3\x96"
         "ffnen",
         {{"end-punctuation", "reference ends with an ellipsis"}}},
        {"Stop!",
         "Halt.",
         {{"end-punctuation", "ends with a full stop where the reference ends with an exclam"}}},
        {"Save as", "Speichern unter:", {{"end-punctuation", "ends with a colon"}}},
        {"Why?", "Warum.", {{"end-punctuation", "where the reference ends with a question mark"}}},
    });
}

// Two limits work together. Against the 2 characters of "OK", 13 pass as still short, but 24 do
// not. Beyond that the rule is strictly more than three times: against 10 characters, 30 pass and
// 31 fail. The two texts of a pair end in the same mark, or in none, to keep the end-punctuation
// check quiet.
TEST(TranslationChecksTest, ATranslationFarLongerThanTheReference) {
    ExpectTranslationsGive({
        {"OK", "Einverstanden", {}},                           // 13 characters: longer, but short
        {"Ten chars.", "Thirty characters long, texts.", {}},  // exactly three times
        {"OK", "Einverstanden, weiter so", {{"length", "24 characters, more than 3 times"}}},
        {"Ten chars.",
         "Thirty-one characters long tex.",
         {{"length", "31 characters, more than 3 times the reference's 10"}}},
        // Characters, not bytes: 21 of them, 42 bytes.
        {"Ja \xC3\xBC",
         "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"
         "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"
         "\xC3\xBC\xC3\xBC\xC3\xBC",
         {{"length", "21 characters"}}},
    });
}

// These checks need no translation, so the reference is tested alone. Ampersands pair up from the
// left: "&A&&&B" is the key &A, a literal "&&" and the key &B. The bell gives two findings: the
// text's at column 13 and the parser's at column 25, where the character reference starts after
// the four letters of "Bell".
TEST(TranslationChecksTest, AccessKeysAndControlCharactersInAnyText) {
    ExpectEnglishFileGives({
        {"one access key", OneEntry("&File"), {}},
        {"literal ampersands", OneEntry("Salt && &Pepper &&&&"), {}},
        {"two access keys",
         OneEntry("&File &Edit"),
         {{"English.xml", 5, 13, "warning", "access-key-count", "2 access keys (\"&F\", \"&E\")"}}},
        {"two access keys beside literal ampersands",
         OneEntry("&A&&&B"),
         {{"English.xml", 5, 13, "warning", "access-key-count", "(\"&A\", \"&B\")"}}},
        {"an access key that is not ASCII",
         OneEntry("&\xC3\x96"
                  "ffnen &Neu"),
         {{"English.xml", 5, 13, "warning", "access-key-count", "(\"&\xC3\x96\", \"&N\")"}}},
        {"a tab before a shortcut and a line break", OneEntry("Tab\tCtrl+T\nnext"), {}},
        // XML 1.0 allows no character reference to U+0007 either.
        {"a bell character",
         OneEntry("Bell\a"),
         {{"English.xml", 5, 13, "warning", "control-char", "U+0007 at character 5"},
          {"English.xml", 5, 25, "error", "xml", "reference to invalid character number"}}},
        {"a C1 control character, which XML allows",
         OneEntry("C1\xC2\x85"),
         {{"English.xml", 5, 13, "warning", "control-char", "U+0085 at character 3"}}},
    });
}

TEST(TranslationChecksTest, OneReferenceTextTranslatedTwoWays) {
    TempAppDir app("qarvel-check");
    app.writeCatalogue(kEnglishAndDeutsch);
    // Text i goes to line i + 5 with ID i + 1. The column stays 13 while the ID has one digit, so
    // a tenth text would shift it.
    const auto file = [](const std::vector<std::string>& texts) {
        std::string body = "<Module Module=\"M\">\n<Sub Sub=\"Num\">\n";
        for (std::size_t i = 0; i < texts.size(); ++i) {
            body += "<IDS ID=\"" + std::to_string(i + 1) + "\" String=\"" +
                    AttributeText(texts[i]) + "\"/>\n";
        }
        return LanguageFile(body + "</Sub>\n</Module>\n");
    };
    // Lines 5 to 10. The access key may stand elsewhere (a menu needs another key than a
    // button), and a text left untranslated is status's to count.
    app.writeLanguageFile("English.xml", file({"Open", "&Open", "Save", "Open", "Save", "Close"}));
    app.writeLanguageFile("Deutsch.xml", file({"\xC3\x96"
                                               "ffnen",
                                               "\xC3\x96"
                                               "&ffnen",
                                               "Speichern", "Aufmachen", "Save",
                                               "Schlie\xC3\x9F"
                                               "en"}));
    ExpectDiagnostics(CheckJson(app),
                      {{"Deutsch.xml", 8, 13, "warning", "inconsistent",
                        "the reference's \"Open\" is \"Aufmachen\" here and \"\xC3\x96"
                        "ffnen\" at line 5"}},
                      "inconsistent");
}

TEST(TranslationChecksTest, EntriesOfTheReferenceThatATranslationLacks) {
    TempAppDir app("qarvel-check");
    app.writeCatalogue(kEnglishAndDeutsch);
    // Module N repeats ID 1 of module M. The translation has an entry 1, but in M, so N's still
    // counts as missing: a key is the module and the ID together.
    app.writeLanguageFile("English.xml",
                          LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n"
                                       "<IDS ID=\"1\" String=\"One\"/>\n"
                                       "<IDS ID=\"2\" String=\"Two\"/>\n</Sub>\n</Module>\n"
                                       "<Module Module=\"N\">\n<Sub Sub=\"Num\">\n"
                                       "<IDS ID=\"1\" String=\"Other\"/>\n</Sub>\n</Module>\n"));
    app.writeLanguageFile("Deutsch.xml", OneEntry("Eins"));
    ExpectDiagnostics(CheckJson(app),
                      {{"Deutsch.xml", 2, 1, "warning", "missing",
                        "no entry \"1\" of module \"N\" (the reference: \"Other\"): a lookup "
                        "finds nothing and the text shows blank"},
                       {"Deutsch.xml", 3, 1, "warning", "missing", "no entry \"2\" of module"}},
                      "missing");
    // Warnings: the check passes, and status counts them as it always has.
    EXPECT_EQ(Check(app).status, 0);
    // The same two warnings fail the check once --werror is given.
    EXPECT_EQ(Check(app, {"--werror"}).status, 1);
    const ToolRun status = RunQarvel({"status", ArgumentPath(app.path()), "--format", "json"});
    ASSERT_EQ(status.status, 0) << status.err;
    // Index 1 is the second language of the catalogue, Deutsch. Its counts have to agree with the
    // two findings above.
    const nlohmann::json deutsch = nlohmann::json::parse(status.out).at("languages").at(1);
    EXPECT_EQ(deutsch.at("missing"), 2);
    EXPECT_EQ(deutsch.at("translated"), 1);
}

// Modules and IDs in another order in each file, a key only one of them has: each text is held
// against the reference's text of its own key, and only that.
TEST(TranslationChecksTest, EachTextIsComparedWithTheReferenceTextOfItsKey) {
    TempAppDir app("qarvel-check");
    app.writeCatalogue(kEnglishAndDeutsch);
    // The numbers in the texts show which pairs were compared. ID 9 is in both modules: matched by
    // ID alone, "A neun 90" could meet "Nine 9"; matched by position, "Zehn 11" would meet it, and
    // the message would name 9 in place of 10.
    app.writeLanguageFile("English.xml",
                          LanguageFile("<Module Module=\"B\">\n<Sub Sub=\"Num\">\n"
                                       "<IDS ID=\"9\" String=\"Nine 9\"/>\n"
                                       "<IDS ID=\"10\" String=\"Ten 10\"/>\n</Sub>\n</Module>\n"
                                       "<Module Module=\"A\">\n<Sub Sub=\"Num\">\n"
                                       "<IDS ID=\"9\" String=\"A nine 90\"/>\n"
                                       "<IDS ID=\"4\" String=\"Four 4\"/>\n</Sub>\n</Module>\n"));
    app.writeLanguageFile("Deutsch.xml",
                          LanguageFile("<Module Module=\"A\">\n<Sub Sub=\"Num\">\n"
                                       "<IDS ID=\"9\" String=\"A neun 90\"/>\n"
                                       "<IDS ID=\"5\" String=\"F\u00FCnf 5\"/>\n</Sub>\n</Module>\n"
                                       "<Module Module=\"B\">\n<Sub Sub=\"Num\">\n"
                                       "<IDS ID=\"10\" String=\"Zehn 11\"/>\n"
                                       "<IDS ID=\"9\" String=\"Neun 9\"/>\n</Sub>\n</Module>\n"));
    // Entry 5 of module A has no reference text, and no finding is expected for it. The number
    // finding is at column 14 because the ID 10 has two digits.
    ExpectDiagnostics(
        CheckJson(app),
        {{"Deutsch.xml", 3, 1, "warning", "missing", "no entry \"4\" of module \"A\""},
         {"Deutsch.xml", 11, 14, "warning", "number",
          "missing \"10\"; not in the reference \"11\" (the reference: \"Ten 10\")"}},
        "keys in another order");
}

TEST(TranslationChecksTest, WhatAStrictXmlParserRefuses) {
    const auto entry = [](const std::string& line) {
        return LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n" + line +
                            "\n</Sub>\n</Module>\n");
    };
    // The positions are where the parser gives up, not where the construct starts. In String="a<b"
    // the value begins at column 21 and '<' is at 22; without quotes the x is at 20, where the
    // quote should be. In the comment the inner dashes are at 8 and 9 and the error comes right
    // after them. The junk follows the eight lines of a whole file.
    ExpectEnglishFileGives({
        {"a raw '<' in an attribute value",
         entry("<IDS ID=\"1\" String=\"a<b\"/>"),
         {{"English.xml", 5, 22, "error", "xml", "invalid token"}}},
        {"a value without quotes",
         entry("<IDS ID=\"1\" String=x/>"),
         {{"English.xml", 5, 20, "error", "xml", "invalid token"}}},
        {"two dashes inside a comment",
         entry("<!-- a -- b --><IDS ID=\"1\" String=\"x\"/>"),
         {{"English.xml", 5, 10, "error", "xml", "invalid token"}}},
        {"text after the root element",
         entry("<IDS ID=\"1\" String=\"x\"/>") + "junk\n",
         {{"English.xml", 9, 1, "error", "xml", "junk after document element"}}},
        {"CDATA, comments and processing instructions",
         entry("<IDS ID=\"1\" String=\"x\"/><![CDATA[ <> ]]><!-- ok --><?pi x?>"),
         {}},
        // An encoding expat does not know is none of the file's faults.
        {"declared as windows-1252",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<Language>\n<Module Module=\"M\">"
         "<Sub Sub=\"Num\"><IDS ID=\"1\" String=\"x\"/></Sub></Module>\n</Language>\n",
         {}},
    });
    // The catalogue is parsed as strictly as the language files. English.xml is a clean one here,
    // so the single finding is the catalogue's.
    TempAppDir app("qarvel-check");
    app.writeCatalogue(Catalogue({R"(<Type ID="0" Name="A<B" File="English.xml" Locale="en"/>)"}));
    app.writeLanguageFile("English.xml", kCleanFile);
    ExpectDiagnostics(CheckJson(app), {{"Language.xml", 3, 25, "error", "xml", "invalid token"}},
                      "the catalogue");
}

}  // namespace
}  // namespace qarvel_test
