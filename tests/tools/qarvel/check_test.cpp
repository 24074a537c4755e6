/*
 * Builds small application folders, runs `qarvel check` on them and compares its findings, exit
 * status and output with what each case expects. Many tests are tables: a case gives the content
 * of a file or of the catalogue and the findings in order. ExpectEnglishFileGives takes cases
 * about one language file; cases about the catalogue, or about a translation against its
 * reference, write the folder themselves and go through CheckJson and ExpectDiagnostics. Expected
 * positions rest on the fixture's fixed opening lines, so a change to those moves them.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "check_fixture.h"
#include "fresh_registry.h"
#include "qarvel.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"
#include "wide_utf8.h"

namespace qarvel_test {
namespace {

// Two parsers speak here. "not-well-formed" and "unreadable" mean that the file does not load at
// all; "xml" means that a strict parser rejects what the library still loads, so such a file can
// bring other findings beside it, as the case without a root element does.
TEST(CheckTest, StructureOfALanguageFile) {
    // 300 levels of well-formed nesting, so the depth limit of 256 that the message names is the
    // only reason to refuse the file.
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "<a>";
    }
    for (int i = 0; i < 300; ++i) {
        deep += "</a>";
    }
    // Far more than the strict parser is handed at a time, with characters of several bytes
    // that its pieces cut through.
    std::string manyLines;
    for (int i = 1; i <= 5000; ++i) {
        // The literal breaks after \x9F because a hexadecimal escape takes in each hexadecimal
        // digit that follows, and the 'e' would become part of it.
        manyLines += "<IDS ID=\"" + std::to_string(i) +
                     "\" String=\"Gr\xC3\xB6\xC3\x9F"
                     "e\"/>\n";
    }
    // The UTF-16 text is given with its length of 16 bytes, since its first zero byte would
    // otherwise end the string after the '<'. Line and column 0 stand for a finding about the file
    // as a whole. The last case shows that kCleanFile brings no finding, on which other tests here
    // rely.
    ExpectEnglishFileGives({
        {"not well-formed",
         "<Language>\n<Module Module=\"M\">\n</Language>\n",
         {{"English.xml", 3, 1, "error", "not-well-formed", "the library does not load"}}},
        {"saved as UTF-16",
         std::string("\xFF\xFE<\0L\0a\0n\0g\0/\0>\0", 16),
         {{"English.xml", 1, 1, "error", "not-well-formed", "UTF-16: save the file as UTF-8"}}},
        {"beyond the loader's limits",
         deep,
         {{"English.xml", 0, 0, "error", "unreadable", "nested deeper than 256"}}},
        {"text and no element that TinyXML reads",
         kDeclaration + std::string("ab>\n<Language><Module Module=\"M\"/></Language>\n"),
         {{"English.xml", 0, 0, "error", "no-modules", "no root element"},
          {"English.xml", 2, 1, "error", "xml", "syntax error"}}},
        {"a raw '<' in a value far into the file",
         LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n" + manyLines +
                      "<IDS ID=\"5001\" String=\"a<b\"/>\n</Sub>\n</Module>\n"),
         {{"English.xml", 5005, 25, "error", "xml", "invalid token"}}},
        {"root of another name",
         kDeclaration + std::string("<Strings>\n<Module Module=\"M\"><Sub Sub=\"Num\">"
                                    "<IDS ID=\"1\"/></Sub></Module>\n</Strings>\n"),
         {{"English.xml", 2, 1, "warning", "root-name", "\"Strings\""}}},
        {"no Module",
         LanguageFile("<Sub Sub=\"Num\"><IDS ID=\"1\"/></Sub>\n"),
         {{"English.xml", 2, 1, "error", "no-modules", "no Module"},
          {"English.xml", 3, 1, "error", "sub-outside-module", "never searched"}}},
        {"IDS directly under a Module, as in an export",
         LanguageFile("<Module Module=\"M\">\n<IDS ID=\"1\" String=\"x\"/>\n</Module>\n"),
         {{"English.xml", 4, 1, "error", "ids-outside-sub", "directly under a Module"}}},
        {"IDS under the root",
         LanguageFile("<Module Module=\"M\"/>\n<IDS ID=\"1\"/>\n"),
         {{"English.xml", 4, 1, "error", "ids-outside-sub", "outside a Sub"}}},
        {"Sub inside a Sub",
         LanguageFile(
             "<Module Module=\"M\">\n<Sub Sub=\"A\"><Sub Sub=\"Num\"/></Sub>\n</Module>\n"),
         {{"English.xml", 4, 14, "error", "sub-outside-module", "never searched"}}},
        {"as the lookups expect it", kCleanFile, {}},
    });
}

// Each lookup takes the first match: the first Module of a name, the first Sub in it and the first
// IDS of an identifier, compared as text. A composite key such as "Msg_160" is sought by its
// number, which picks the first Module whose Min..Max holds it, and then by the prefix, which
// names the Sub. An entry behind another match is reported as never found.
TEST(CheckTest, EntriesThatAreNeverFound) {
    // In the overlapping ranges, 100..199 and 150..250 share 150..199. Msg_160 stands in Module B
    // but selects A, which comes first, so it is an error; Msg_220 lies only in B's range and
    // brings none. In the last case Other_250 stands in a Sub named "Msg", whose name is not its
    // prefix, and brings no finding although 250 is outside that Module's range. -1 and 4294967295
    // are one 32-bit value, yet two entries, as their texts differ.
    ExpectEnglishFileGives({
        {"second IDS of an identifier",
         LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n<IDS ID=\"7\" String=\"a\"/>\n"
                      "<IDS ID=\"8\" String=\"b\"/>\n<IDS ID=\"7\" String=\"c\"/>\n</Sub>\n"
                      "</Module>\n"),
         {{"English.xml", 7, 1, "error", "duplicate-id",
           "ID \"7\" is never found: the one at line 5 comes first in this Sub"}}},
        {"second IDS of a menu key",
         LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Menu\">\n<IDS ID=\"128_0\"/>\n"
                      "<IDS ID=\"128_0\"/>\n</Sub>\n</Module>\n"),
         {{"English.xml", 6, 1, "error", "duplicate-id", "the one at line 5"}}},
        {"the same number written otherwise is still found by its text",
         LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n<IDS ID=\"-1\"/>\n"
                      "<IDS ID=\"4294967295\"/>\n</Sub>\n</Module>\n"),
         {}},
        {"second Module of a name",
         LanguageFile("<Module Module=\"M\"><Sub Sub=\"Num\"><IDS ID=\"1\"/></Sub></Module>\n"
                      "<Module Module=\"M\"><Sub Sub=\"Num\"><IDS ID=\"2\"/></Sub></Module>\n"),
         {{"English.xml", 4, 1, "error", "duplicate-module", "the one at line 3"}}},
        {"second Sub Num",
         LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\"><IDS ID=\"1\"/></Sub>\n"
                      "<Sub Sub=\"Num\"><IDS ID=\"2\"/></Sub>\n</Module>\n"),
         {{"English.xml", 5, 1, "error", "duplicate-sub", "never found by identifier"}}},
        {"second Sub of composite keys",
         LanguageFile("<Module Module=\"M\" Min=\"1\" Max=\"9\">\n"
                      "<Sub Sub=\"Msg\"><IDS ID=\"Msg_1\"/></Sub>\n"
                      "<Sub Sub=\"Msg\"><IDS ID=\"Msg_2\"/></Sub>\n</Module>\n"),
         {{"English.xml", 5, 1, "error", "duplicate-sub", "composite keys never reach it"},
          {"English.xml", 5, 16, "error", "composite-key-unreachable",
           "\"Msg_2\" is never found: the Sub \"Msg\" at line 4 comes first"}}},
        {"composite keys without a range",
         LanguageFile(
             "<Module Module=\"M\" Min=\"1\">\n<Sub Sub=\"Msg\"><IDS ID=\"Msg_1\"/></Sub>\n"
             "</Module>\n"),
         {{"English.xml", 3, 1, "error", "module-range-missing", "\"Msg_1\" at line 4"}}},
        {"empty range",
         LanguageFile("<Module Module=\"M\" Min=\"9\" Max=\"1\">\n"
                      "<Sub Sub=\"Msg\"><IDS ID=\"Msg_5\"/></Sub>\n</Module>\n"),
         {{"English.xml", 3, 1, "error", "module-range-empty", "Min 9 is greater than Max 1"}}},
        {"overlapping ranges",
         LanguageFile("<Module Module=\"A\" Min=\"100\" Max=\"199\"/>\n"
                      "<Module Module=\"B\" Min=\"150\" Max=\"250\"><Sub Sub=\"Msg\">"
                      "<IDS ID=\"Msg_160\"/><IDS ID=\"Msg_220\"/></Sub></Module>\n"),
         {{"English.xml", 4, 1, "warning", "module-range-overlap",
           "Module \"A\" (line 3) in 150..199"},
          {"English.xml", 4, 55, "error", "composite-key-unreachable",
           "160 selects Module \"A\" (line 3)"}}},
        {"a number no module serves",
         LanguageFile("<Module Module=\"M\" Min=\"1\" Max=\"9\">\n"
                      "<Sub Sub=\"Msg\"><IDS ID=\"Msg_10\"/></Sub>\n</Module>\n"),
         {{"English.xml", 4, 16, "error", "composite-key-unreachable",
           "no module's Min..Max holds 10"}}},
        // No key passed in matches them: they are reported once, as such, not as duplicates.
        {"names that are no valid UTF-8",
         LanguageFile("<Module Module=\"M\xBB\" Min=\"1\" Max=\"9\">\n"
                      "<Sub Sub=\"S\xBB\"><IDS ID=\"S\xBB_5\"/></Sub>\n</Module>\n"
                      "<Module Module=\"M\xBB\"/>\n"),
         {{"English.xml", 3, 9, "error", "not-utf8", "Module is not UTF-8"},
          {"English.xml", 3, 18, "error", "xml", "invalid token"},
          {"English.xml", 4, 6, "error", "not-utf8", "Sub is not UTF-8"},
          {"English.xml", 4, 20, "error", "not-utf8", "ID is not UTF-8"},
          {"English.xml", 6, 9, "error", "not-utf8", "Module is not UTF-8"}}},
        {"composite keys in their modules, and keys of another prefix",
         LanguageFile("<Module Module=\"A\" Min=\"100\" Max=\"199\">\n"
                      "<Sub Sub=\"Msg\"><IDS ID=\"Msg_150\"/><IDS ID=\"Other_250\"/></Sub>\n"
                      "</Module>\n<Module Module=\"B\" Min=\"200\" Max=\"299\">\n"
                      "<Sub Sub=\"Msg\"><IDS ID=\"Msg_250\"/></Sub>\n</Module>\n"
                      "<Module Module=\"C\"><Sub Sub=\"Num\"><IDS ID=\"1\"/></Sub></Module>\n"),
         {}},
    });
}

// A finding needs a number that can be read and a character beside its digits: a plus sign, a
// blank or a trailing letter. A leading zero or a minus sign is accepted, and "abc" gives no
// number to warn about.
TEST(CheckTest, IdentifiersThatAreNoPlainNumbers) {
    struct IdCase {
        const char* id;
        const char* reads;  // null: no finding
    };
    const IdCase cases[] = {
        {"+7", "7"},     {" 7", "7"},     {"7a", "7"},      {"7 ", "7"},
        {"07", nullptr}, {"-3", nullptr}, {"abc", nullptr},
    };
    for (const IdCase& test : cases) {
        std::vector<Expected> expected;
        if (test.reads != nullptr) {
            expected.push_back({"English.xml", 5, 6, "warning", "id-not-decimal",
                                "read as the number " + std::string(test.reads)});
        }
        ExpectEnglishFileGives(
            {{test.id,
              LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n"
                           "<IDS ID=\"" +
                           std::string(test.id) + "\" String=\"x\"/>\n</Sub>\n</Module>\n"),
              expected}});
    }
}

// One text can bring two findings: a warning for what the library makes of it, and an error where
// a strict parser stops. The last case holds nothing but well-formed references, which both
// accept.
TEST(CheckTest, AmpersandsThatBeginNoReference) {
    struct TextCase {
        const char* raw;
        const char* message;  // null: no finding
        int xmlColumn;        // where a strict parser stops; 0: it reads the file
        const char* xmlMessage;
    };
    // What the library reads: tests/core's string lookups hold to the same texts.
    const TextCase cases[] = {
        {"Fish & Chips", "which the library drops: the library reads \"Fish  Chips\"; write &amp;",
         27, "invalid token"},
        {"&amp", "which the library drops: the library reads \"amp\"", 25, "invalid token"},
        {"&#0;", "names no valid character: the library reads \"\"", 21,
         "reference to invalid character number"},
        {"&#x41;&lt;&#65;&apos;&quot;&gt;&amp;", nullptr, 0, nullptr},
    };
    for (const TextCase& test : cases) {
        std::vector<Expected> expected;
        if (test.message != nullptr) {
            expected.push_back({"English.xml", 5, 13, "warning", "bare-ampersand", test.message});
        }
        if (test.xmlColumn != 0) {
            // The value begins at column 21. In "Fish & Chips" the '&' is at 26 and the parser
            // stops at the blank after it, 27; after "&amp" it stops at the closing quote, 25;
            // "&#0;" is refused where it begins, 21. Pushed after the warning, since findings are
            // compared in order and column 13 comes first.
            expected.push_back({"English.xml", 5, test.xmlColumn, "error", "xml", test.xmlMessage});
        }
        ExpectEnglishFileGives({{test.raw,
                                 LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n"
                                              "<IDS ID=\"1\" String=\"" +
                                              std::string(test.raw) + "\"/>\n</Sub>\n</Module>\n"),
                                 expected}});
    }
    // Columns count a tab to the next multiple of four and a character of several bytes once.
    ExpectEnglishFileGives({{"after a tab and a non-ASCII character",
                             LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Msg\">\n"
                                          "\t<IDS ID=\"\xC3\xA4\" String=\"a & b\"/>\n"
                                          "<IDS ID='x&y'/>\n</Sub>\n</Module>\n"),
                             {{"English.xml", 5, 17, "warning", "bare-ampersand", "String"},
                              {"English.xml", 5, 25, "error", "xml", "invalid token"},
                              {"English.xml", 6, 6, "warning", "bare-ampersand", "ID"}}}});
}

// Holds the message to the library itself rather than to a table: the same file is loaded through
// the library and read by `qarvel check`, and the text in the message must be the string that the
// lookup gave.
TEST(CheckTest, ABareAmpersandsMessageSaysWhatTheLibraryReads) {
    const char* const raws[] = {"A&B", "Fish & Chips", "&amp", "x&#0;y", "&#xD800;z"};
    for (const char* raw : raws) {
        SCOPED_TRACE(raw);
        TempAppDir app("qarvel-check");
        const FreshRegistry registry;
        app.writeCatalogue(kOnlyEnglish);
        app.writeLanguageFile("English.xml",
                              LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n"
                                           "<IDS ID=\"1\" String=\"" +
                                           std::string(raw) + "\"/>\n</Sub>\n</Module>\n"));
        // Unloaded first, so that no strings of an earlier load can answer the lookup below.
        QV_UnloadQarvel();
        ASSERT_EQ(QV_LoadQarvel(), 1);
        // A std::wstring of its own, so the text outlives the unload that follows.
        const std::wstring read = QV_GetString(1u, L"M");
        QV_UnloadQarvel();
        std::string readUtf8;
        wide_utf8::AppendUtf8(read.c_str(), read.size(), std::back_inserter(readUtf8));
        ASSERT_EQ(read.find(L'&'), std::wstring::npos) << readUtf8;
        // The strict parser may object to the same texts, so its check is left out and exactly one
        // finding must remain.
        const nlohmann::json report = CheckJson(app, {"--only", "bare-ampersand"});
        ASSERT_EQ(report.at("diagnostics").size(), 1u) << report.dump(2);
        const std::string message = report.at("diagnostics")[0].at("message");
        EXPECT_NE(message.find("the library reads \"" + readUtf8 + "\"; write &amp;"),
                  std::string::npos)
            << message;
    }
}

TEST(CheckTest, NamesAndTextsThatAreNotUtf8) {
    const auto entries = [](const std::string& module, const std::string& text) {
        return "<Language>\n<Module Module=\"" + module + "\">\n<Sub Sub=\"Num\">\n" +
               "<IDS ID=\"1\" String=\"" + text + "\"/>\n<IDS ID=\"2\" String=\"ok\"/>\n" +
               "</Sub>\n</Module>\n</Language>\n";
    };
    ExpectEnglishFileGives({
        // Latin-1 bytes, kept as they are.
        {"declared as Latin-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + entries("Haupt\xE4", "Gr\xFC\xDF"),
         {{"English.xml", 3, 9, "error", "not-utf8", "no name or key a host passes"},
          {"English.xml", 5, 13, "error", "not-utf8", "replacement character"}}},
        // Bytes that cannot start a UTF-8 sequence, which TinyXML passes on one at a time.
        {"declared as UTF-8",
         kDeclaration + entries("Haupt\x80", "Gr\xBF"),
         {{"English.xml", 3, 9, "error", "not-utf8", "Module is not UTF-8"},
          {"English.xml", 3, 22, "error", "xml", "invalid token"},
          {"English.xml", 5, 13, "error", "not-utf8", "String is not UTF-8"}}},
    });
}

// A '&' marks the character after it as the access key, "&&" is a plain ampersand, and what
// follows a tab is the shortcut. The access key's letter may differ between languages, but its
// presence may not. An empty translation brings no finding.
TEST(CheckTest, AccessKeysAndShortcutsAgainstTheReference) {
    struct ReferenceCase {
        const char* english;
        const char* deutsch;
        const char* check;  // null: no finding
        const char* message;
    };
    // Names of modifier keys may be translated, so "Ctrl+N" and "Strg+N" agree, while the key at
    // the end must be the same: S against O is a change. "Strg+Umschalt+S" keeps the S but has one
    // modifier more. In "Ctrl++" the last '+' is the key, so "Strg++" agrees and "Strg+-" does
    // not.
    const ReferenceCase cases[] = {
        {"&Open", "Oeffnen", "access-key", "access key lost"},
        {"Open", "&Oeffnen", "access-key", "access key added"},
        {"&Open\tCtrl+O", "", nullptr, nullptr},
        {"&Save\tCtrl+S", "Speichern\tStrg+S", "access-key", "has \"&Save\\tCtrl+S\""},
        {"&Open",
         "\xC3\x96&"
         "ffnen",
         nullptr, nullptr},
        {"Salt && Pepper", "Salz && Pfeffer", nullptr, nullptr},
        {"Salt && Pepper", "Salz && &Pfeffer", "access-key", "access key added"},
        {"&New\tCtrl+N", "&Neu\tStrg+N", nullptr, nullptr},
        {"&Save\tCtrl+S", "&Speichern\tStrg+O", "shortcut", "\"Ctrl+S\", this text \"Strg+O\""},
        {"&Save\tCtrl+S", "&Speichern", "shortcut", "shortcut lost"},
        {"&Save", "&Speichern\tStrg+S", "shortcut", "shortcut added"},
        {"Zoom &in\tCtrl++",
         "Ver&gr\xC3\xB6\xC3\x9F"
         "ern\tStrg++",
         nullptr, nullptr},
        {"Zoom &in\tCtrl++",
         "Ver&gr\xC3\xB6\xC3\x9F"
         "ern\tStrg+-",
         "shortcut", "changed"},
        {"&Save\tCtrl+S", "&Speichern\tStrg+Umschalt+S", "shortcut", "changed"},
        {"&Delete\tDel", "&L\xC3\xB6schen\tDel", nullptr, nullptr},
    };
    // The texts hold tabs and ampersands that must reach the check unchanged. AttributeText writes
    // them as references, because a conforming XML parser turns a raw tab in an attribute value
    // into a blank, and the shortcut would be gone.
    const auto file = [](const char* text) {
        return LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n<IDS ID=\"1\" String=\"" +
                            AttributeText(text) + "\"/>\n</Sub>\n</Module>\n");
    };
    for (const ReferenceCase& test : cases) {
        TempAppDir app("qarvel-check");
        app.writeCatalogue(kEnglishAndDeutsch);
        app.writeLanguageFile("English.xml", file(test.english));
        app.writeLanguageFile("Deutsch.xml", file(test.deutsch));
        std::vector<Expected> expected;
        if (test.check != nullptr) {
            expected.push_back({"Deutsch.xml", 5, 13, "warning", test.check, test.message});
        }
        ExpectDiagnostics(CheckJson(app), expected,
                          std::string(test.english) + " / " + test.deutsch);
    }
}

// A menu key is the menu's number followed by positions, one for each depth; two entries share a
// level when they differ only in the last position. Thus 128_0 and 128_1 are neighbours, 128_0_0
// is inside 128_0, and 129_0 belongs to another menu. Only neighbours can take each other's access
// key, and letter case does not matter.
TEST(CheckTest, DuplicateAccessKeysInAMenuLevel) {
    struct LevelCase {
        const char* firstKey;
        const char* firstText;
        const char* secondKey;
        const char* secondText;
        int column;  // of the second String; 0: no finding
    };
    // The column follows from the length of the second key: with 128_1 the ID attribute ends at
    // column 15 and String begins at 17; with 128_0_1, two characters longer, it begins at 19.
    // "File && Folder" has no access key, so "&Folder" may use the F.
    const LevelCase cases[] = {
        {"128_0", "&File", "128_1", "&Format", 17},
        {"128_0", "&File", "128_1", "&format", 17},
        {"128_0_0", "&New", "128_0_1", "&next", 19},
        {"128_0", "&File", "128_0_0", "&Format", 0},
        {"128_0", "&File", "129_0", "&Format", 0},
        {"128_0", "&File", "128_1", "F&ormat", 0},
        {"128_0", "File && Folder", "128_1", "&Folder", 0},
    };
    for (const LevelCase& test : cases) {
        std::vector<Expected> expected;
        if (test.column != 0) {
            expected.push_back(
                {"English.xml", 6, test.column, "warning", "duplicate-access-key",
                 "is taken by " + std::string("\"") + test.firstText + "\" at line 5"});
        }
        ExpectEnglishFileGives(
            {{test.secondText,
              LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Menu\">\n<IDS ID=\"" +
                           std::string(test.firstKey) + "\" String=\"" +
                           AttributeText(test.firstText) + "\"/>\n<IDS ID=\"" + test.secondKey +
                           "\" String=\"" + AttributeText(test.secondText) +
                           "\"/>\n</Sub>\n</Module>\n"),
              expected}});
    }
}

// Of several entries with one ID the first is used, and an entry without ID takes 0. The later
// ones are reported as duplicates and then left out of the comparisons: their file counts as
// shared with nobody and their Locale is not looked at, which the cases named "never used" show.
TEST(CheckTest, TheCatalogue) {
    struct CatalogueCase {
        const char* name;
        std::vector<std::string> types;
        std::vector<Expected> expected;
    };
    const std::vector<CatalogueCase> cases{
        {"an ID given twice",
         {R"(<Type ID="0" Name="English" File="English.xml" Locale="en"/>)",
          R"(<Type ID="0" Name="Deutsch" File="Deutsch.xml" Locale="de"/>)"},
         {{"Language.xml", 4, 5, "error", "duplicate-language-id", "already given at line 3"}}},
        {"an entry without ID after one with it",
         {R"(<Type ID="0" Name="English" File="English.xml" Locale="en"/>)",
          R"(<Type Name="Deutsch" File="Deutsch.xml" Locale="de"/>)"},
         {{"Language.xml", 4, 5, "error", "duplicate-language-id", "takes ID 0"}}},
        {"no File",
         {R"(<Type ID="0" Name="English" File="English.xml" Locale="en"/>)",
          R"(<Type ID="1" Name="Deutsch" Locale="de"/>)",
          R"(<Type ID="2" Name="Leer" File="" Locale="de-AT"/>)"},
         {{"Language.xml", 4, 5, "error", "missing-file", "names no File"},
          {"Language.xml", 5, 5, "error", "missing-file", "names no File"}}},
        {"no Name",
         {R"(<Type ID="0" Name="English" File="English.xml" Locale="en"/>)",
          R"(<Type ID="1" File="Deutsch.xml" Locale="de"/>)"},
         {{"Language.xml", 4, 5, "warning", "missing-name", "no Name"}}},
        {"one file for two languages",
         {R"(<Type ID="0" Name="English" File="English.xml" Locale="en"/>)",
          R"(<Type ID="1" Name="Deutsch" File="English.xml" Locale="de"/>)"},
         {{"Language.xml", 4, 5, "warning", "shared-file", "entry at line 3"}}},
        {"an entry never used shares no file",
         {R"(<Type ID="0" Name="English" File="English.xml" Locale="en"/>)",
          R"(<Type ID="0" Name="Alt" File="English.xml" Locale="de-CH"/>)",
          R"(<Type ID="1" Name="Deutsch" File="English.xml" Locale="de"/>)",
          R"(<Type ID="1" Name="Alt" File="Deutsch.xml" Locale="de-CH"/>)"},
         {{"Language.xml", 4, 5, "error", "duplicate-language-id", "already given at line 3"},
          {"Language.xml", 5, 5, "warning", "shared-file", "entry at line 3"},
          {"Language.xml", 6, 5, "error", "duplicate-language-id", "already given at line 5"}}},
        {"a File that is no plain file name is reported, and its file never read",
         {R"(<Type ID="0" Name="English" File="English.xml" Locale="en"/>)",
          R"(<Type ID="1" Name="Deutsch" File="../ORVAN/Broken.xml" Locale="de"/>)"},
         {{"Language.xml", 4, 5, "error", "unsafe-file-name",
           "(climbs out of its folder with ..)"}}},
        {"a file that is not there is reported on itself",
         {R"(<Type ID="0" Name="English" File="English.xml" Locale="en"/>)",
          R"(<Type ID="1" Name="Deutsch" File="Absent.xml" Locale="de"/>)"},
         {{"Absent.xml", 0, 0, "error", "unreadable", "not found"}}},
        {"a file that is not well-formed is reported on itself",
         {R"(<Type ID="0" Name="English" File="English.xml" Locale="en"/>)",
          R"(<Type ID="1" Name="Deutsch" File="Broken.xml" Locale="de"/>)"},
         {{"Broken.xml", 3, 1, "error", "not-well-formed", "does not load"}}},
        {"a language without a tag, or with an empty one, is noted",
         {R"(<Type ID="0" Name="English" File="English.xml"/>)",
          R"(<Type ID="1" Name="Deutsch" File="Deutsch.xml" Locale=""/>)",
          R"(<Type ID="2" File="Schweiz.xml"/>)"},
         {{"Language.xml", 3, 5, "note", "missing-locale", "\"English\" (ID 0) has no Locale"},
          {"Language.xml", 4, 5, "note", "missing-locale",
           "\"Deutsch\" (ID 1) has an empty Locale"},
          {"Language.xml", 5, 5, "note", "missing-locale",
           "language ID 2 has no Locale: no tool or user's language setting can tell which "
           "language it is; `qarvel locale APP_DIR --language 2 TAG` sets one"},
          {"Language.xml", 5, 5, "warning", "missing-name", "no Name"}}},
        {"a tag that is not well-formed BCP 47",
         {R"(<Type ID="0" Name="English" File="English.xml" Locale="en_US"/>)",
          R"(<Type ID="1" Name="Deutsch" File="Deutsch.xml" Locale="de-DE-"/>)",
          R"(<Type ID="2" Name="Schweiz" File="Schweiz.xml" Locale="de&#9;CH"/>)"},
         {{"Language.xml", 3, 52, "warning", "malformed-locale",
           "Locale \"en_US\" of \"English\" (ID 0) is no well-formed BCP 47 tag"},
          {"Language.xml", 4, 52, "warning", "malformed-locale", "\"de-DE-\" of \"Deutsch\""},
          {"Language.xml", 5, 52, "warning", "malformed-locale", "\"de\\tCH\" of \"Schweiz\""}}},
        {"two languages of one tag, case ignored; malformed tags are no language to compare",
         {R"(<Type ID="0" Name="English" File="English.xml" Locale="de-DE"/>)",
          R"(<Type ID="1" Name="Deutsch" File="Deutsch.xml" Locale="DE-de"/>)",
          R"(<Type ID="2" Name="Schweiz" File="Schweiz.xml" Locale="de-de"/>)",
          R"(<Type ID="3" Name="Eins" File="Pseudo.xml" Locale="de_DE"/>)",
          R"(<Type ID="4" Name="Zwei" File="Privat.xml" Locale="de_DE"/>)"},
         {{"Language.xml", 4, 52, "warning", "duplicate-locale",
           "Locale \"DE-de\" of \"Deutsch\" (ID 1) is the tag of \"English\" (ID 0) at line "
           "3 too"},
          {"Language.xml", 5, 52, "warning", "duplicate-locale",
           "\"de-de\" of \"Schweiz\" (ID 2) is the tag of \"English\" (ID 0) at line 3"},
          {"Language.xml", 6, 48, "warning", "malformed-locale", "\"de_DE\" of \"Eins\""},
          {"Language.xml", 7, 48, "warning", "malformed-locale", "\"de_DE\" of \"Zwei\""}}},
        {"tags that differ, private-use and grandfathered ones are sound",
         {R"(<Type ID="0" Name="English" File="English.xml" Locale="en"/>)",
          R"(<Type ID="1" Name="Deutsch" File="Deutsch.xml" Locale="de"/>)",
          R"(<Type ID="2" Name="Schweiz" File="Schweiz.xml" Locale="de-CH-1996"/>)",
          R"(<Type ID="3" Name="Pseudo" File="Pseudo.xml" Locale="qps-ploc"/>)",
          R"(<Type ID="4" Name="Privat" File="Privat.xml" Locale="x-pseudo"/>)",
          R"(<Type ID="5" Name="Klingon" File="Klingon.xml" Locale="i-klingon"/>)"},
         {}},
        {"an entry never used is held to no tag",
         {R"(<Type ID="0" Name="English" File="English.xml" Locale="en"/>)",
          R"(<Type ID="0" Name="Alt" File="Deutsch.xml" Locale="en"/>)",
          R"(<Type ID="0" Name="Ohne" File="Schweiz.xml"/>)",
          R"(<Type ID="0" Name="Falsch" File="Pseudo.xml" Locale="en_GB"/>)"},
         {{"Language.xml", 4, 5, "error", "duplicate-language-id", "already given at line 3"},
          {"Language.xml", 5, 5, "error", "duplicate-language-id", "already given at line 3"},
          {"Language.xml", 6, 5, "error", "duplicate-language-id", "already given at line 3"}}},
    };
    for (const CatalogueCase& test : cases) {
        TempAppDir app("qarvel-check");
        app.writeCatalogue(Catalogue(test.types));
        // All six files are there in each case, listed or not, so that an entry which names one of
        // them brings no finding for its content, and "Absent.xml" is the one name that leads
        // nowhere.
        for (const char* file : {"English.xml", "Deutsch.xml", "Schweiz.xml", "Pseudo.xml",
                                 "Privat.xml", "Klingon.xml"}) {
            app.writeLanguageFile(file, kCleanFile);
        }
        app.writeLanguageFile("Broken.xml", "<Language>\n<Module>\n");
        ExpectDiagnostics(CheckJson(app), test.expected, test.name);
    }
}

TEST(CheckTest, ACatalogueThatIsNotWellFormedStopsTheCheck) {
    TempAppDir app("qarvel-check");
    app.writeCatalogue("<Languages>\n<Type ID=\"0\" File=\"English.xml\">\n</Languages>\n");
    // Broken as well: were the check to go on to the language files, this one would add a finding.
    app.writeLanguageFile("English.xml", "<Language>\n<Module>\n");
    const ToolRun run = Check(app);
    EXPECT_EQ(run.status, 1) << run.err;
    ExpectDiagnostics(CheckJson(app),
                      {{"Language.xml", 3, 1, "error", "not-well-formed", "does not load"}},
                      "catalogue");
}

// 0 stands for no errors, 1 for errors found and 2 for a check that could not be run as asked,
// here for want of a catalogue or of the language named as reference. Warnings fail the check only
// with --werror. One folder is reused, and its language file is rewritten between the runs to
// bring first no finding, then a warning, then an error.
TEST(CheckTest, ExitStatusSaysWhetherThereAreErrors) {
    TempAppDir app("qarvel-check");
    app.writeCatalogue(kOnlyEnglish);
    app.writeLanguageFile("English.xml", kCleanFile);
    EXPECT_EQ(Check(app).status, 0);
    app.writeLanguageFile(
        "English.xml", kDeclaration + std::string("<Strings><Module Module=\"M\"/></Strings>\n"));
    const ToolRun warningsOnly = Check(app);
    EXPECT_EQ(warningsOnly.status, 0) << warningsOnly.err;
    EXPECT_NE(warningsOnly.err.find("warning:"), std::string::npos);
    EXPECT_EQ(Check(app, {"--werror"}).status, 1);
    app.writeLanguageFile("English.xml",
                          LanguageFile("<Module Module=\"M\"><IDS ID=\"1\"/></Module>\n"));
    EXPECT_EQ(Check(app).status, 1);

    TempDir empty("qarvel-check-empty");
    const ToolRun noCatalogue = RunQarvel({"check", ArgumentPath(empty.path())});
    EXPECT_EQ(noCatalogue.status, 2);
    EXPECT_TRUE(noCatalogue.out.empty());
    EXPECT_NE(noCatalogue.err.find("Language.xml"), std::string::npos) << noCatalogue.err;
    EXPECT_EQ(Check(app, {"--reference", "9"}).status, 2);
}

// Brings one note and one warning at once, English without a Locale and Deutsch with the
// ill-formed "d_", and follows both through the two text forms, the JSON counts and the exit
// status.
TEST(CheckTest, ANoteFailsNoCheckInAnyForm) {
    TempAppDir app("qarvel-check");
    app.writeCatalogue(
        Catalogue({R"(<Type ID="0" Name="English" File="English.xml"/>)",
                   R"(<Type ID="1" Name="Deutsch" File="Deutsch.xml" Locale="d_"/>)"}));
    app.writeLanguageFile("English.xml", kCleanFile);
    app.writeLanguageFile("Deutsch.xml", kCleanFile);
    const std::string catalogue = ArgumentPath(app.path() / "Language" / "Language.xml");
    // Neither text holds the position or the severity, which the two text forms put in front in
    // their own way, so the same strings serve both.
    const std::string note =
        "\"English\" (ID 0) has no Locale: no tool or user's language setting can tell which "
        "language it is; `qarvel locale APP_DIR --language 0 TAG` sets one [missing-locale]\n";
    const std::string warning =
        "Locale \"d_\" of \"Deutsch\" (ID 1) is no well-formed BCP 47 tag (such as de-DE, "
        "zh-Hant-TW): it names no language [malformed-locale]\n";

    const ToolRun gnu = Check(app);
    EXPECT_EQ(gnu.status, 0) << gnu.err;
    EXPECT_EQ(gnu.err,
              catalogue + ":3:5: note: " + note + catalogue + ":4:52: warning: " + warning);
    const ToolRun msvc = Check(app, {"--diagnostics-format", "msvc"});
    EXPECT_EQ(msvc.err, catalogue + "(3,5): note QV075: " + note + catalogue +
                            "(4,52): warning QV073: " + warning);
    const nlohmann::json report = CheckJson(app);
    EXPECT_EQ(report.at("errors"), 0);
    EXPECT_EQ(report.at("warnings"), 1);
    EXPECT_EQ(report.at("notes"), 1);
    EXPECT_EQ(report.at("diagnostics").at(0).at("severity"), "note");
    EXPECT_EQ(report.at("diagnostics").at(0).at("code"), "QV075");

    // --werror makes warnings fail, never notes.
    EXPECT_EQ(Check(app, {"--werror"}).status, 1);
    // With the warning skipped the note is still printed, so status 0 shows that --werror passes
    // over a note and not that there was nothing to find.
    const ToolRun notesOnly = Check(app, {"--werror", "--skip", "malformed-locale"});
    EXPECT_EQ(notesOnly.status, 0);
    EXPECT_EQ(notesOnly.err, catalogue + ":3:5: note: " + note);
    EXPECT_EQ(Check(app, {"--skip", "missing-locale,malformed-locale"}).err, "");
}

// Rebuilds the text output from the JSON report and compares the two, so that neither form can
// lose, reorder or reword a finding on its own.
TEST(CheckTest, TextAndJsonGiveTheSameFindings) {
    TempAppDir app("qarvel-check");
    app.writeCatalogue(kEnglishAndDeutsch);
    // The second IDS 1 is a duplicate and holds a bare '&', which brings both a warning and an
    // error; the first has an access key that the "One" of the clean German file lacks.
    app.writeLanguageFile(
        "English.xml",
        LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n"
                     "<IDS ID=\"1\" String=\"&amp;Open\"/>\n"
                     "<IDS ID=\"1\" String=\"Fish & Chips\"/>\n</Sub>\n</Module>\n"));
    app.writeLanguageFile("Deutsch.xml", kCleanFile);
    const ToolRun text = Check(app);
    EXPECT_EQ(text.status, 1);
    const nlohmann::json report = CheckJson(app);
    std::ostringstream expected;
    // Whatever is not an error is counted as a warning below, which holds only while this folder
    // brings no notes; both languages have a Locale, so no missing-locale arises.
    int errors = 0;
    int warnings = 0;
    for (const nlohmann::json& diagnostic : report.at("diagnostics")) {
        // Strings are taken out with get<std::string>(), because streaming a JSON string prints it
        // with its quotes; the numbers can be streamed as they are.
        expected << diagnostic.at("file").get<std::string>() << ':' << diagnostic.at("line") << ':'
                 << diagnostic.at("column") << ": " << diagnostic.at("severity").get<std::string>()
                 << ": " << diagnostic.at("message").get<std::string>() << " ["
                 << diagnostic.at("check").get<std::string>() << "]\n";
        (diagnostic.at("severity") == "error" ? errors : warnings) += 1;
    }
    // Findings are diagnostics, on stderr as a compiler's; the JSON report goes to stdout.
    EXPECT_EQ(text.err, expected.str());
    EXPECT_EQ(text.out, "");
    EXPECT_EQ(report.at("errors"), errors);
    EXPECT_EQ(report.at("warnings"), warnings);
    EXPECT_EQ(errors, 2);    // the second IDS 1, and its bare '&' to a strict parser
    EXPECT_EQ(warnings, 2);  // the same '&' to the library, and the access key German lost
}

// Changing the reference turns the same pair of texts round: the finding moves to the other file,
// and a key that was lost becomes one that was added.
TEST(CheckTest, TheReferenceCanBeChosen) {
    TempAppDir app("qarvel-check");
    app.writeCatalogue(kEnglishAndDeutsch);
    const auto file = [](const char* text) {
        return LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n<IDS ID=\"1\" String=\"" +
                            std::string(text) + "\"/>\n</Sub>\n</Module>\n");
    };
    app.writeLanguageFile("English.xml", file("&amp;New"));
    app.writeLanguageFile("Deutsch.xml", file("Neu"));
    ExpectDiagnostics(CheckJson(app),
                      {{"Deutsch.xml", 5, 13, "warning", "access-key", "access key lost"}},
                      "English as the reference");
    ExpectDiagnostics(CheckJson(app, {"--reference", "1"}),
                      {{"English.xml", 5, 13, "warning", "access-key", "access key added"}},
                      "German as the reference");
}

// The mark is reported on the IDS element itself, hence column 1, and the message quotes the
// reference text kept beside the mark, with its tab shown as "\t".
TEST(CheckTest, EachTranslationMarkedForReviewIsAWarning) {
    TempAppDir app("qarvel-check");
    app.writeCatalogue(kEnglishAndDeutsch);
    app.writeLanguageFile("English.xml",
                          LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n"
                                       "<IDS ID=\"1\" String=\"One\"/>\n"
                                       "<IDS ID=\"2\" String=\"Two\"/>\n</Sub>\n</Module>\n"));
    // 1 marked; 2 has the attribute of another value, and a mark on a second IDS 1 that no
    // lookup reaches is told as that (duplicate-id), not twice.
    app.writeLanguageFile(
        "Deutsch.xml",
        LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n"
                     "<IDS ID=\"1\" String=\"Eins\" Review=\"needed\" "
                     "ReviewReference=\"Uno&#9;1\"/>\n"
                     "<IDS ID=\"2\" String=\"Zwei\" Review=\"done\"/>\n"
                     "<IDS ID=\"1\" String=\"Eins\" Review=\"needed\"/>\n</Sub>\n</Module>\n"));
    ExpectDiagnostics(
        CheckJson(app),
        {{"Deutsch.xml", 5, 1, "warning", "needs-review",
          "translated from \"Uno\\t1\", which the reference has changed since; review it, then "
          "accept it with `qarvel review APP_DIR --language 1 --accept \"M 1\"`"},
         {"Deutsch.xml", 7, 1, "error", "duplicate-id", "the one at line 5"}},
        "marked");
    EXPECT_EQ(Check(app).status, 1);  // for the duplicate; the mark alone is a warning
    // Without the duplicate the mark is the one finding left that could fail the check. ID 2 has
    // no translation here, and the status stays 0 all the same.
    app.writeLanguageFile(
        "Deutsch.xml",
        LanguageFile("<Module Module=\"M\">\n<Sub Sub=\"Num\">\n"
                     "<IDS ID=\"1\" String=\"Eins\" Review=\"needed\" ReviewReference=\"Uno\"/>\n"
                     "</Sub>\n</Module>\n"));
    EXPECT_EQ(Check(app).status, 0);
}

// Works on a copy of the sample application made anew for each test, so a test may rewrite or add
// files. writeMenuExport adds the exported menu when a test wants it, and the tests compare the
// findings with it and without it.
class SampleCheckTest : public ::testing::Test {
protected:
    void SetUp() override { CopySampleApp(app_.path()); }

    // The sample's menu as the library exports it, depth first.
    void writeMenuExport() const {
        std::string xml =
            kDeclaration + std::string("<Language>\n    <Module Module=\"MainFrame\">\n");
        // Popups go by their position key, commands by their identifier alone. A command's menu
        // can thus be told only from its place in this order, after the popup that holds it.
        for (const char* id : {"128_0", "101", "102", "103", "128_0_4", "105", "104", "128_1",
                               "110", "111", "128_1_3", "112", "113", "128_2", "120"}) {
            xml += "        <IDS ID=\"" + std::string(id) + "\" String=\"\"/>\n";
        }
        // Goes into Language itself, beside the catalogue, and not into ORVAN with the language
        // files, where an IDS directly under a Module would be an error.
        app_.writeFile("Language/MainFrame_Menu__128.xml", xml + "    </Module>\n</Language>\n");
    }

    TempAppDir app_{"qarvel-check-sample"};
};

TEST_F(SampleCheckTest, TheShippedSampleChecksClean) {
    const ToolRun run = Check(app_, {"--werror"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    // The export gives the commands a menu level and so lets more access keys be compared; the
    // sample must hold up to that as well.
    writeMenuExport();
    const ToolRun withExport = Check(app_, {"--werror"});
    EXPECT_EQ(withExport.status, 0) << withExport.err;
    EXPECT_EQ(withExport.err, "");
}

TEST_F(SampleCheckTest, AMenuExportPutsCommandsIntoTheirMenu) {
    writeMenuExport();
    const std::filesystem::path deutsch = app_.path() / "Language" / "ORVAN" / "Deutsch.xml";
    std::string text = ReadFileText(deutsch);
    const std::string mended = "S&amp;tatusleiste";
    // std::string::replace throws for a position of npos, so the text is asserted to be there
    // first.
    ASSERT_NE(text.find(mended), std::string::npos);
    // Moves the access key from 't' to 'S', which "&Symbolleiste" one line above already has.
    text.replace(text.find(mended), mended.size(), "&amp;Statusleiste");
    app_.writeLanguageFile("Deutsch.xml", text);
    ExpectDiagnostics(CheckJson(app_),
                      {{"Deutsch.xml", 12, 27, "warning", "duplicate-access-key",
                        "\"&Statusleiste\" is taken by \"&Symbolleiste\" at line 11"}},
                      "unmended sample");
    // Without the export, commands belong to no level the tool knows.
    std::filesystem::remove(app_.path() / "Language" / "MainFrame_Menu__128.xml");
    // The changed text is still in place, so the finding hung on the export alone.
    ExpectDiagnostics(CheckJson(app_), {}, "without the export");
}

}  // namespace
}  // namespace qarvel_test
