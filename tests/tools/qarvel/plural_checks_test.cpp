// `check` on plural texts: the forms each language's CLDR rules need and never use, and each
// form's placeholders against the reference's.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "check_fixture.h"
#include "plural_fixture.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"

namespace qarvel_test {
namespace {

// Runs the tool's `check` command over a small application folder whose language files have been
// edited, and compares the diagnostics with a table of findings. A PluralCase goes through
// ExpectPluralCases, which writes the fixture, applies the edits in order and works out the
// expected columns from the edited texts, so that a case names only a line and an attribute. The
// last test does without the table, because it needs a catalogue of its own as well as an edited
// language file.
struct Edit {
    const char* file;
    // Must occur in the text byte for byte, or Replaced fails the test; a leading space in it
    // takes the separator out along with the attribute.
    const char* from;
    // Empty to delete `from`.
    const char* to;
};

struct Finding {
    const char* file;
    int line;
    const char* attribute;  // where it stands: String, One ...; IDS for the element
    const char* severity;
    const char* check;
    const char* message;  // a part of it
};

struct PluralCase {
    const char* name;
    // Applied in order; several may name the same file, and each then works on the result of the
    // one before.
    std::vector<Edit> edits;
    // Empty where `check` must stay silent about the edited files.
    std::vector<Finding> findings;
};

// Any name but the first four gives the Japanese text, so a mistyped file name shows up only when
// an edit's `from` is not found in it.
std::string FixtureFile(const std::string& name) {
    return name == "English.xml"   ? kPluralEnglish
           : name == "Deutsch.xml" ? kPluralDeutsch
           : name == "Polski.xml"  ? kPluralPolski
           : name == "Arabic.xml"  ? kPluralArabic
                                   : kPluralNihongo;
}

// The column of the attribute on that line, as TinyXML counts it.
int ColumnOf(const std::string& text, int line, const std::string& attribute) {
    std::istringstream lines(text);
    std::string row;
    for (int i = 0; i < line; ++i) {
        std::getline(lines, row);
    }
    const std::size_t at =
        attribute == "IDS" ? row.find("<IDS") : row.find(" " + attribute + "=\"") + 1;
    EXPECT_NE(at, std::string::npos) << row;
    int column = 1;
    // UTF-8 continuation bytes have 10 as their top bits and are not counted. The ö of
    // \"gelöscht\" is C3 B6: C3 adds a column, B6 none, so an attribute after two such words
    // stands two columns before its byte position.
    for (std::size_t i = 0; i < at; ++i) {
        // A character a column, however many bytes of UTF-8 it takes.
        column += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return column;
}

void ExpectPluralCases(const std::vector<PluralCase>& cases) {
    for (const PluralCase& test : cases) {
        // A fresh folder for each case, so no edit reaches the next one.
        TempAppDir app("qarvel-plural-check");
        WritePluralApp(app);
        std::vector<std::pair<std::string, std::string>> files;
        for (const Edit& edit : test.edits) {
            std::string text = FixtureFile(edit.file);
            // Starts from the latest text of this file, since the loop runs on and the last match
            // wins. In the Arabic case the second edit removes Two from a text already without
            // Zero; from the fixture's text it would write Zero back.
            for (const auto& [name, edited] : files) {
                text = name == edit.file ? edited : text;
            }
            text = Replaced(text, edit.from, edit.to);
            app.writeLanguageFile(edit.file, text);
            files.emplace_back(edit.file, text);
        }
        // The text as `check` sees it: the last edit's result, or the fixture's where no edit
        // touched the file.
        const auto textOf = [&](const std::string& name) {
            std::string text = FixtureFile(name);
            for (const auto& [file, edited] : files) {
                text = file == name ? edited : text;
            }
            return text;
        };
        std::vector<Expected> expected;
        for (const Finding& finding : test.findings) {
            // The column is looked up in the edited text, because an attribute may exist only
            // there, as the Few added to German does, or may have moved.
            expected.push_back({finding.file, finding.line,
                                ColumnOf(textOf(finding.file), finding.line, finding.attribute),
                                finding.severity, finding.check, finding.message});
        }
        // Every other check runs: none but these speaks up. Arabic lacks Msg_161, which the
        // import tests add.
        ExpectDiagnostics(CheckJson(app, {"--skip", "missing"}), expected, test.name);
    }
}

TEST(PluralChecksTest, EachLanguageHasTheFormsItsRulesGiveWholeNumbers) {
    // A missing form is an error placed at String, as there is no attribute of its own to point
    // at; an unused one is a warning at the attribute itself. Polish needs One for 1, Few for 2 to
    // 4 or 22, and Many for 5 or 12, which String serves when there is no Many attribute. With
    // Many written out, String is left to fractions and still draws no finding.
    ExpectPluralCases({
        {"the fixture", {}, {}},
        {"German without One",
         {{"Deutsch.xml", R"( One="%d Datei gelöscht")", ""}},
         {{"Deutsch.xml", 8, "String", "error", "plural-form-missing",
           "no One form, the category the rules of Deutsch (de-DE) give the count 1: a lookup "
           "shows String, \"%d Dateien gelöscht\", in its place"}}},
        {"Polish without Few; its String is the many form",
         {{"Polski.xml", R"( Few="Usunięto %d pliki")", ""}},
         {{"Polski.xml", 8, "String", "error", "plural-form-missing",
           "no Few form, the category the rules of Polski (pl-PL) give counts such as 2, 3, 4"}}},
        {"Polish with an empty Few, which a lookup takes for none",
         {{"Polski.xml", R"( Few="Usunięto %d pliki")", R"( Few="")"}},
         {{"Polski.xml", 8, "String", "error", "plural-form-missing",
           "no Few form, the category the rules of Polski (pl-PL) give counts such as 2, 3, 4"}}},
        {"Polish with Many beside String, for fractions",
         {{"Polski.xml", R"( Few="Usunięto %d pliki")",
           R"( Few="Usunięto %d pliki" Many="Usunięto %d plików")"}},
         {}},
        {"Arabic without Zero and Two",
         {{"Arabic.xml", R"( Zero="لم يُحذف أي ملف")", ""},
          {"Arabic.xml", R"( Two="حُذف ملفان")", ""}},
         {{"Arabic.xml", 8, "String", "error", "plural-form-missing",
           "no Two form, the category the rules of Arabic (ar) give the count 2"},
          {"Arabic.xml", 8, "String", "error", "plural-form-missing",
           "no Zero form, the category the rules of Arabic (ar) give the count 0"}}},
        {"German with Few, Japanese with One",
         {{"Deutsch.xml", R"( One="%d Datei gelöscht")",
           R"( One="%d Datei gelöscht" Few="%d Dateien")"},
          {"Nihongo.xml", R"(String="%s: %d 項目")", R"(String="%s: %d 項目" One="%s: 1 項目")"}},
         {{"Deutsch.xml", 8, "Few", "warning", "plural-form-unused",
           "Few \"%d Dateien\": the rules of Deutsch (de-DE) give no whole number the category "
           "few, so no lookup shows it"},
          {"Nihongo.xml", 9, "One", "warning", "plural-form-unused",
           "the rules of Nihongo (ja-JP) give no whole number the category one"}}},
        {"the reference's own Zero, which English never shows",
         {{"English.xml", R"( One="%d file deleted")", R"( One="%d file deleted" Zero="None")"}},
         {{"English.xml", 8, "Zero", "warning", "plural-form-unused",
           "the rules of English (en-US) give no whole number the category zero"}}},
    });
}

// Each form against the reference's of its category, or its String where it has none; a form of
// a single count may leave out what printf would fill in last, as msgfmt -c lets it.
TEST(PluralChecksTest, EachFormsPlaceholdersAreTheReferences) {
    // Polish Few has no counterpart in English, so it is held against String, \"%s: %d items\",
    // and must keep %d because it serves 2, 3, 4, 22 and more. Polish One serves 1 alone and may
    // drop it, hence no finding for \"Usunięto jeden plik\". In the last case printf would hand
    // the %d of \"ein Eintrag: %d\" the first argument, which the reference passes for %s.
    ExpectPluralCases({
        {"a form with another conversion",
         {{"Deutsch.xml", R"(One="%d Datei gelöscht")", R"(One="%s Datei gelöscht")"}},
         {{"Deutsch.xml", 8, "One", "error", "placeholder",
           "One: placeholders differ from the reference's \"%d file deleted\": missing \"%d\"; "
           "not in the reference \"%s\""}}},
        {"a form of many counts without the number",
         {{"Polski.xml", R"(Few="%s: %d elementy")", R"(Few="%s: elementy")"}},
         {{"Polski.xml", 9, "Few", "error", "placeholder",
           "Few: placeholders differ from the reference's \"%s: %d items\": missing \"%d\""}}},
        {"a form of one count without the number, and one without the wrong argument",
         {{"Polski.xml", R"(One="Usunięto %d plik")", R"(One="Usunięto jeden plik")"},
          {"Arabic.xml", R"(Two="حُذف ملفان")", R"(Two="%s ملفان")"}},
         {{"Arabic.xml", 8, "Two", "error", "placeholder",
           "Two: placeholders differ from the reference's \"%d files deleted\": missing \"%d\"; "
           "not in the reference \"%s\""}}},
        {"leaving out the first argument takes the second for it",
         {{"Deutsch.xml", R"(One="%s: ein Eintrag")", R"(One="ein Eintrag: %d")"}},
         {{"Deutsch.xml", 9, "One", "error", "placeholder",
           "One: placeholders differ from the reference's \"%s: one item\": missing \"%s\"; not "
           "in the reference \"%d\""}}},
    });
}

// A text still the reference's counts as untranslated, not as lacking its forms, and so does one
// still the text a review mark says it was made from.
TEST(PluralChecksTest, AnUntranslatedCopyIsStatusesToCount) {
    // Both copies lack Few, which Polish needs, yet neither gets plural-form-missing. The second
    // differs from today's English, \"gone\" against \"deleted\", but matches its own
    // ReviewReference and ReviewReferenceOne, so only the review warning remains, placed at the
    // element.
    ExpectPluralCases({
        {"Polish as the reference's copy",
         {{"Polski.xml",
           R"(String="Usunięto %d plików" One="Usunięto %d plik" Few="Usunięto %d pliki")",
           R"(String="%d files deleted" One="%d file deleted")"}},
         {}},
        {"Polish as the copy of an earlier reference text, marked",
         {{"Polski.xml",
           R"(String="Usunięto %d plików" One="Usunięto %d plik" Few="Usunięto %d pliki")",
           R"(String="%d files gone" One="%d file gone" Review="needed" ReviewReference="%d files gone" ReviewReferenceOne="%d file gone")"}},
         {{"Polski.xml", 8, "IDS", "warning", "needs-review",
           "translated from \"%d files gone\", One \"%d file gone\", which the reference has "
           "changed since"}}},
    });
}

// Without a tag, or with one CLDR has no rules for, every lookup shows String: the forms are
// never looked at.
TEST(PluralChecksTest, ALanguageWithoutRulesHasNoFormsToCheck) {
    // The second value brings its own leading space, as it is pasted straight after the File
    // attribute; the empty one leaves the tag without a Locale.
    for (const char* locale : {"", R"( Locale="qps-ploc")"}) {
        SCOPED_TRACE(locale);
        TempAppDir app("qarvel-plural-check");
        WritePluralApp(app);
        // Replaces the five-language catalogue just written by one of English and German, with
        // German's tag under test.
        app.writeCatalogue(Catalogue(
            {R"(<Type ID="0" Name="English" File="English.xml" Locale="en-US"/>)",
             std::string(R"(<Type ID="1" Name="Deutsch" File="Deutsch.xml")") + locale + "/>"}));
        // Under de-DE this text would draw all three checks: One is missing, Few is unused, and %s
        // stands where the reference has %d.
        app.writeLanguageFile(
            "Deutsch.xml", Replaced(kPluralDeutsch, R"( One="%d Datei gelöscht")", R"( Few="%s")"));
        // Only the three checks that look at forms run, so other findings about this folder cannot
        // fill the list.
        const nlohmann::json report =
            CheckJson(app, {"--only", "plural-form-missing,plural-form-unused,placeholder"});
        EXPECT_EQ(report.at("diagnostics"), nlohmann::json::array()) << report.dump(2);
    }
}

}  // namespace
}  // namespace qarvel_test
