// Plural texts through PO and XLIFF: a form per category the language's CLDR rules give whole
// numbers, in the order of its Plural-Forms, as gettext, polib, translate-toolkit and the strict
// XLIFF schema read them, and back into the attributes they came from.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "changed_lines.h"
#include "convert_fixture.h"
#include "plural_fixture.h"
#include "plural_rules.h"
#include "wide_utf8.h"

namespace qarvel_test {
namespace {

namespace fs = std::filesystem;
using qarvel::PluralCategory;
using Lines = std::vector<std::string>;

// The translation gettext's runtime finds in a compiled catalogue for each count.
constexpr char kLookUp[] = R"(import gettext, sys
with open(sys.argv[1], 'rb') as f:
    catalogue = gettext.GNUTranslations(f)
context, singular, plural = sys.argv[2:5]
for n in sys.argv[5:]:
    print(catalogue.npgettext(context, singular, plural, int(n)))
)";

// Sets form `index` of the plural entry of `context` as an editor does, and saves.
constexpr char kEditForm[] = R"(import sys, polib
po = polib.pofile(sys.argv[1])
for entry in po:
    if entry.msgctxt == sys.argv[2] or (entry.msgctxt is None and
                                        ('context: ' + sys.argv[2]) in entry.comment.split('\n')):
        entry.msgstr_plural[int(sys.argv[3])] = sys.argv[4]
po.save(sys.argv[1])
)";

// Each plural entry as polib reads it: msgid, msgid_plural and the forms in order.
constexpr char kPluralEntries[] = R"(import sys, polib
for entry in polib.pofile(sys.argv[1]):
    if entry.msgid_plural:
        forms = [entry.msgstr_plural[k] for k in sorted(entry.msgstr_plural)]
        print(repr((entry.msgid, entry.msgid_plural, forms)))
)";

struct LanguageForms {
    const char* id;
    const char* tag;
    const char* file;
    std::map<PluralCategory, std::string> forms;  // of Msg_160, by category
};

const std::vector<LanguageForms>& Languages() {
    static const std::vector<LanguageForms> languages = {
        {"1",
         "de-DE",
         "Deutsch.xml",
         {{PluralCategory::kOne, "%d Datei gelöscht"},
          {PluralCategory::kOther, "%d Dateien gelöscht"}}},
        {"2",
         "pl-PL",
         "Polski.xml",
         {{PluralCategory::kOne, "Usunięto %d plik"},
          {PluralCategory::kFew, "Usunięto %d pliki"},
          {PluralCategory::kMany, "Usunięto %d plików"}}},
        {"3",
         "ar",
         "Arabic.xml",
         {{PluralCategory::kZero, "لم يُحذف أي ملف"},
          {PluralCategory::kOne, "حُذف ملف واحد"},
          {PluralCategory::kTwo, "حُذف ملفان"},
          {PluralCategory::kFew, "حُذفت %d ملفات"},
          {PluralCategory::kMany, "حُذف %d ملفًا"},
          {PluralCategory::kOther, "حُذف %d ملف"}}},
        {"4", "ja-JP", "Nihongo.xml", {{PluralCategory::kOther, "%d 個のファイルを削除しました"}}},
    };
    return languages;
}

class PluralConvertTest : public ConvertTest {
protected:
    void usePlurals() { WritePluralApp(app_); }
    fs::path languageFile(const std::string& name) const {
        return app_.path() / "Language" / "ORVAN" / name;
    }
    ClientRun python(const char* script, const std::vector<std::string>& arguments) {
        write("script.py", script);
        std::vector<std::string> command{QARVEL_PYTHON3, file("script.py")};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunClient(command);
    }
};

// msgfmt -c accepts each file, and gettext's own runtime, going by the file's Plural-Forms, finds
// for every count the form whose category the language's rules give it.
TEST_F(PluralConvertTest, EachLanguagesPoHasItsFormsInTheOrderOfItsPluralForms) {
    SKIP_WITHOUT_CLIENTS();
    usePlurals();
    std::vector<std::string> counts;
    for (int n = 0; n <= 30; ++n) {
        counts.push_back(std::to_string(n));
    }
    for (const char* large : {"100", "101", "102", "111", "1000000"}) {
        counts.emplace_back(large);
    }
    for (const LanguageForms& language : Languages()) {
        SCOPED_TRACE(language.tag);
        ASSERT_EQ(convert({"--language", language.id, "--to", file("l.po")}).status, 0);
        const ClientRun checked = RunClient({"msgfmt", "-c", "-o", file("l.mo"), file("l.po")});
        ASSERT_EQ(checked.status, 0) << checked.err << read("l.po");
        std::vector<std::string> arguments{file("l.mo"), "Main|Msg|Msg_160", "%d file deleted",
                                           "%d files deleted"};
        arguments.insert(arguments.end(), counts.begin(), counts.end());
        const ClientRun found = python(kLookUp, arguments);
        ASSERT_EQ(found.status, 0) << found.err;
        // The language file's form of the count's category, which the library shows too.
        std::string expected;
        const qarvel::PluralRules& rules = *qarvel::PluralRulesFor(language.tag);
        QV_UnloadQarvel();
        registry_.setLanguage(static_cast<unsigned>(std::stoul(language.id)));
        ASSERT_EQ(QV_LoadQarvel(), 1);
        for (const std::string& count : counts) {
            const std::string& form =
                language.forms.at(qarvel::IntegerCategory(rules, std::stoull(count)));
            expected += form + "\n";
            EXPECT_EQ(QV_GetPluralString(L"Msg_160", std::stoull(count)),
                      wide_utf8::WideFromUtf8(form.c_str()))
                << count;
        }
        EXPECT_EQ(found.out, expected);
    }
    // The headers as gettext's table has them where it and CLDR agree.
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.po")}).status, 0);
    EXPECT_NE(read("de.po").find("\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n"
                                 "\"X-Qarvel-Language: 1\\n\""),
              std::string::npos)
        << read("de.po");
    ASSERT_EQ(convert({"--language", "4", "--to", file("ja.po")}).status, 0);
    EXPECT_NE(read("ja.po").find("\"Plural-Forms: nplurals=1; plural=0;\\n\""), std::string::npos);
    EXPECT_NE(read("ja.po").find("msgid \"%d file deleted\"\nmsgid_plural \"%d files deleted\"\n"
                                 "msgstr[0] \"%d 個のファイルを削除しました\"\n"),
              std::string::npos)
        << read("ja.po");
}

TEST_F(PluralConvertTest, AnUneditedRoundTripChangesNoByteInEitherFormat) {
    usePlurals();
    const auto before = snapshot();
    for (const LanguageForms& language : Languages()) {
        for (const char* name : {"l.po", "l.xlf"}) {
            SCOPED_TRACE(std::string(language.tag) + " " + name);
            ASSERT_EQ(convert({"--language", language.id, "--to", file(name)}).status, 0);
            const ToolRun back = convert({"--from", file(name)});
            ASSERT_EQ(back.status, 0) << back.err;
            EXPECT_EQ(back.out.find("0 updated, 0 added, "), 0u) << back.out;
            EXPECT_EQ(snapshot(), before);
        }
    }
}

struct FormEdit {
    const char* language;
    const char* context;
    int form;
    const char* text;
    Lines changed;  // the lines of the language file that change
};

// As a PO editor saves a plural entry with one form changed: that form's attribute changes, and
// nothing else, whichever category it is; String where the form is the general one.
TEST_F(PluralConvertTest, APoEditedWithPolibChangesTheEditedFormOnly) {
    SKIP_WITHOUT_CLIENTS();
    const std::vector<FormEdit> edits = {
        {"1",
         "Main|Msg|Msg_160",
         0,
         "Eine Datei gelöscht",
         {R"(            <IDS ID="Msg_160" String="%d Dateien gelöscht" One="Eine Datei gelöscht"/>)"}},
        {"1",
         "Main|Msg|Msg_160",
         1,
         "%d Dateien entfernt",
         {R"(            <IDS ID="Msg_160" String="%d Dateien entfernt" One="%d Datei gelöscht"/>)"}},
        {"2",
         "Main|Msg|Msg_160",
         1,
         "Skasowano %d pliki",
         {R"(            <IDS ID="Msg_160" String="Usunięto %d plików" One="Usunięto %d plik" Few="Skasowano %d pliki"/>)"}},
        {"2",
         "Main|Msg|Msg_161",
         2,
         "%s: %d sztuk",
         {R"(            <IDS ID="Msg_161" String="%s: %d sztuk" One="%s: jeden element" Few="%s: %d elementy"/>)"}},
        {"3",
         "Main|Msg|Msg_160",
         4,
         "%d ملفًا محذوفًا",
         {R"(            <IDS ID="Msg_160" String="حُذف %d ملف" Zero="لم يُحذف أي ملف" One="حُذف ملف واحد" Two="حُذف ملفان" Few="حُذفت %d ملفات" Many="%d ملفًا محذوفًا"/>)"}},
        {"4",
         "Main|Msg|Msg_160",
         0,
         "%d 件削除しました",
         {R"(            <IDS ID="Msg_160" String="%d 件削除しました"/>)"}},
    };
    for (const FormEdit& edit : edits) {
        SCOPED_TRACE(std::string(edit.language) + " " + edit.context + " form " +
                     std::to_string(edit.form));
        usePlurals();
        const LanguageForms& language = Languages()[std::stoul(edit.language) - 1];
        const std::string before = ReadFileText(languageFile(language.file));
        ASSERT_EQ(convert({"--language", edit.language, "--to", file("l.po")}).status, 0);
        const ClientRun edited =
            python(kEditForm, {file("l.po"), edit.context, std::to_string(edit.form), edit.text});
        ASSERT_EQ(edited.status, 0) << edited.err;
        const ToolRun run = convert({"--from", file("l.po")});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find("1 updated, 0 added, "), 0u) << run.out;
        std::vector<std::string> removed;
        EXPECT_EQ(ChangedLines(before, ReadFileText(languageFile(language.file)), &removed),
                  edit.changed);
        EXPECT_EQ(removed.size(), 1u);
    }
}

// A form the language file lacks, or has empty, shows as its String; left so it adds nothing,
// edited it becomes the form's own attribute.
TEST_F(PluralConvertTest, AFormTheFileLacksShowsItsStringAndAddsOnlyWhenEdited) {
    SKIP_WITHOUT_CLIENTS();
    const std::pair<std::string, std::string> cases[] = {
        {"",
         R"(            <IDS ID="Msg_160" String="Usunięto %d plików" Few="Usunięto %d pliki"/>)"},
        {R"( One="" Few="")",
         R"(            <IDS ID="Msg_160" String="Usunięto %d plików" One="" Few="Usunięto %d pliki"/>)"},
    };
    for (const auto& [lacking, edited] : cases) {
        SCOPED_TRACE(lacking);
        usePlurals();
        const std::string polski =
            Replaced(kPluralPolski, R"( One="Usunięto %d plik" Few="Usunięto %d pliki")", lacking);
        app_.writeLanguageFile("Polski.xml", polski);
        ASSERT_EQ(convert({"--language", "2", "--to", file("pl.po")}).status, 0);
        EXPECT_NE(read("pl.po").find("msgstr[0] \"Usunięto %d plików\"\nmsgstr[1] \"Usunięto %d "
                                     "plików\"\nmsgstr[2] \"Usunięto %d plików\"\n"),
                  std::string::npos)
            << read("pl.po");
        const auto before = snapshot();
        ASSERT_EQ(convert({"--from", file("pl.po")}).status, 0);
        EXPECT_EQ(snapshot(), before);
        ASSERT_EQ(
            python(kEditForm, {file("pl.po"), "Main|Msg|Msg_160", "1", "Usunięto %d pliki"}).status,
            0);
        ASSERT_EQ(convert({"--from", file("pl.po")}).status, 0);
        EXPECT_EQ(ChangedLines(polski, ReadFileText(languageFile("Polski.xml"))), Lines{edited});
    }
}

// A plural text the language lacks comes in with every form, where the library looks for it.
TEST_F(PluralConvertTest, AnImportAddsAMissingPluralTextWithEachForm) {
    SKIP_WITHOUT_CLIENTS();
    usePlurals();
    ASSERT_EQ(convert({"--language", "3", "--to", file("ar.po")}).status, 0);
    EXPECT_NE(read("ar.po").find("msgid \"%s: one item\"\nmsgid_plural \"%s: %d items\"\n"
                                 "msgstr[0] \"\"\nmsgstr[1] \"\"\nmsgstr[2] \"\"\nmsgstr[3] \"\"\n"
                                 "msgstr[4] \"\"\nmsgstr[5] \"\"\n"),
              std::string::npos)
        << read("ar.po");
    const char* forms[] = {"%s: لا عناصر", "%s: عنصر واحد", "%s: عنصران",
                           "%s: %d عناصر", "%s: %d عنصرًا",  "%s: %d عنصر"};
    for (int k = 0; k < 6; ++k) {
        ASSERT_EQ(
            python(kEditForm, {file("ar.po"), "Main|Msg|Msg_161", std::to_string(k), forms[k]})
                .status,
            0);
    }
    const ToolRun run = convert({"--from", file("ar.po")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("0 updated, 1 added, "), 0u) << run.out;
    EXPECT_EQ(
        ChangedLines(kPluralArabic, ReadFileText(languageFile("Arabic.xml"))),
        Lines{
            R"(            <IDS ID="Msg_161" String="%s: %d عنصر" Zero="%s: لا عناصر" One="%s: عنصر واحد" Two="%s: عنصران" Few="%s: %d عناصر" Many="%s: %d عنصرًا"/>)"});
    // Out again, it is as it came in.
    ASSERT_EQ(convert({"--language", "3", "--to", file("again.po")}).status, 0);
    const ClientRun entries = python(kPluralEntries, {file("again.po")});
    EXPECT_NE(entries.out.find("('%s: one item', '%s: %d items', ['%s: لا عناصر', '%s: عنصر واحد', "
                               "'%s: عنصران', '%s: %d عناصر', '%s: %d عنصرًا', '%s: %d عنصر'])"),
              std::string::npos)
        << entries.out;
}

// msginit writes gettext's own formula, which gives Polish the forms CLDR does: taken. A header
// whose forms would land in other categories, as gettext's French against CLDR's, is refused.
TEST_F(PluralConvertTest, TheTemplateStartsATranslationWithMsginitAndOtherFormsAreRefused) {
    SKIP_WITHOUT_CLIENTS();
    usePlurals();
    ASSERT_EQ(convert({"--to", file("all.pot")}).status, 0);
    EXPECT_NE(read("all.pot").find("\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\""),
              std::string::npos)
        << read("all.pot");
    EXPECT_NE(read("all.pot").find("msgid_plural \"%d files deleted\"\nmsgstr[0] \"\"\nmsgstr[1] "
                                   "\"\"\n"),
              std::string::npos);
    const ClientRun checked = RunClient({"msgfmt", "-c", "-o", file("all.mo"), file("all.pot")});
    EXPECT_EQ(checked.status, 0) << checked.err;

    const ClientRun started = RunClient({"msginit", "--no-translator", "--locale=pl_PL.UTF-8", "-i",
                                         file("all.pot"), "-o", file("pl.po")});
    ASSERT_EQ(started.status, 0) << started.err;
    ASSERT_NE(read("pl.po").find("n%10>=2"), std::string::npos) << read("pl.po");
    ASSERT_EQ(python(kEditForm, {file("pl.po"), "Main|Msg|Msg_161", "1", "%s: %d sztuki"}).status,
              0);
    const ToolRun run = convert({"--from", file("pl.po")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        ChangedLines(kPluralPolski, ReadFileText(languageFile("Polski.xml"))),
        Lines{
            R"(            <IDS ID="Msg_161" String="%s: %d elementów" One="%s: jeden element" Few="%s: %d sztuki"/>)"});

    // French as gettext counts: two forms, where CLDR has three.
    std::string other = read("pl.po");
    const std::size_t header = other.find("\"Plural-Forms: ");
    const std::size_t end = other.find("\\n\"\n", header) + 4;
    write("other.po",
          other.replace(header, end - header, "\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\""));
    expectRefused({"--from", file("other.po")},
                  "Plural-Forms \"nplurals=2; plural=(n > 1);\" has 2 forms, where the language "
                  "counts with \"nplurals=3; plural=(n == 1 ? 0 : n % 10 >= 2 && n % 10 <= 4 && "
                  "(n % 100 < 12 || n % 100 > 14) ? 1 : 2);\"");
}

// A file without Plural-Forms (the PO xliff2po makes) goes by the language's own order; a form
// beyond it would be lost, and is refused.
TEST_F(PluralConvertTest, AFormBeyondTheLanguagesIsRefused) {
    usePlurals();
    const std::string header =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    write("ja.po", header +
                       "msgctxt \"Main|Msg|Msg_160\"\nmsgid \"%d file deleted\"\n"
                       "msgid_plural \"%d files deleted\"\nmsgstr[0] \"%d 件\"\n"
                       "msgstr[1] \"%d 件です\"\n");
    expectRefused({"--from", file("ja.po"), "--language", "4"},
                  "Main|Msg|Msg_160: a translation of form 1, but the language counts with 1 form "
                  "(nplurals=1; plural=0;); nothing was written");
    // Empty, as xliff2po makes it of a Japanese group, it is nothing.
    write("ja.po", header +
                       "msgctxt \"Main|Msg|Msg_160\"\nmsgid \"%d file deleted\"\n"
                       "msgid_plural \"%d files deleted\"\nmsgstr[0] \"%d 件\"\nmsgstr[1] \"\"\n");
    const ToolRun run = convert({"--from", file("ja.po"), "--language", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ChangedLines(kPluralNihongo, ReadFileText(languageFile("Nihongo.xml"))),
              Lines{R"(            <IDS ID="Msg_160" String="%d 件"/>)"});
}

// A merge marks a translation whose One changed; out it goes with the forms it was made from, in
// and confirmed the mark goes.
TEST_F(PluralConvertTest, AMarkedPluralTextGoesOutWithThePreviousFormsAndComesBackConfirmed) {
    usePlurals();
    app_.writeLanguageFile(
        "Deutsch.xml",
        Replaced(
            kPluralDeutsch, R"(One="%d Datei gelöscht")",
            R"(One="%d Datei gelöscht" Review="needed" ReviewReference="%d files removed" ReviewReferenceOne="%d file removed")"));
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.po")}).status, 0);
    EXPECT_NE(read("de.po").find("#, fuzzy, c-format\n#| msgid \"%d file removed\"\n"
                                 "#| msgid_plural \"%d files removed\"\n"
                                 "msgctxt \"Main|Msg|Msg_160\"\n"),
              std::string::npos)
        << read("de.po");
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.xlf")}).status, 0);
    const std::string xliff = read("de.xlf");
    for (const char* previous :
         {"<source>%d file deleted</source>\n          <target state=\"needs-review-translation\">"
          "%d Datei gelöscht</target>\n          <alt-trans alttranstype=\"previous-version\">\n"
          "            <source>%d file removed</source>",
          "<source>%d files deleted</source>\n          <target state=\"needs-review-translation\">"
          "%d Dateien gelöscht</target>\n          <alt-trans alttranstype=\"previous-version\">\n"
          "            <source>%d files removed</source>"}) {
        EXPECT_NE(xliff.find(previous), std::string::npos) << previous << "\n" << xliff;
    }
    // Fuzzy, it keeps the mark; confirmed, the mark goes and the texts stay.
    const auto marked = snapshot();
    ASSERT_EQ(convert({"--from", file("de.po")}).status, 0);
    EXPECT_EQ(snapshot(), marked);
    write("de.po", Replaced(read("de.po"),
                            "#, fuzzy, c-format\n#| msgid \"%d file removed\"\n"
                            "#| msgid_plural \"%d files removed\"\n",
                            "#, c-format\n"));
    ASSERT_EQ(convert({"--from", file("de.po")}).status, 0);
    EXPECT_EQ(ReadFileText(languageFile("Deutsch.xml")), kPluralDeutsch);

    // A unit made from another text than the reference's now comes in marked with that text.
    write("old.po", Po("msgctxt \"Main|Msg|Msg_160\"\nmsgid \"%d file removed\"\n"
                       "msgid_plural \"%d files removed\"\nmsgstr[0] \"%d Datei entfernt\"\n"
                       "msgstr[1] \"%d Dateien entfernt\"\n"));
    const ToolRun old = convert({"--from", file("old.po")});
    ASSERT_EQ(old.status, 0) << old.err;
    EXPECT_NE(old.out.find("needs review: Main|Msg|Msg_160\n"), std::string::npos) << old.out;
    EXPECT_EQ(
        ChangedLines(kPluralDeutsch, ReadFileText(languageFile("Deutsch.xml"))),
        Lines{
            R"(            <IDS ID="Msg_160" String="%d Dateien entfernt" One="%d Datei entfernt" Review="needed" ReviewReference="%d files removed" ReviewReferenceOne="%d file removed"/>)"});
}

TEST_F(PluralConvertTest, PofilterFindsWhatCheckFindsInAForm) {
    SKIP_WITHOUT_CLIENTS();
    usePlurals();
    app_.writeLanguageFile("Polski.xml",
                           Replaced(kPluralPolski, "Usunięto %d pliki", "Usunięto pliki"));
    ASSERT_EQ(convert({"--language", "2", "--to", file("pl.po")}).status, 0);
    const ClientRun filtered = RunClient({"pofilter", "--progress=none", "-t", "printf", "-i",
                                          file("pl.po"), "-o", file("failing.po")});
    ASSERT_EQ(filtered.status, 0) << filtered.err;
    const std::string failing = read("failing.po");
    EXPECT_NE(failing.find("# (pofilter) printf: Missing printf variable: %d\n"), std::string::npos)
        << failing;
    EXPECT_NE(failing.find("msgctxt \"Main|Msg|Msg_160\""), std::string::npos) << failing;
    // pofilter also names the One of a single count that leaves the number out, which msgfmt -c
    // and check let be.
    EXPECT_NE(failing.find("msgctxt \"Main|Msg|Msg_161\""), std::string::npos) << failing;

    const ToolRun check = RunQarvel({"check", ArgumentPath(app_.path()), "--only", "placeholder"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, ArgumentPath(languageFile("Polski.xml")) +
                             ":8:82: error: Few: placeholders differ from the reference's \"%d "
                             "files deleted\": missing \"%d\" [placeholder]\n");
}

// As po2xliff writes a plural entry: a group of a unit per form, valid against the strict schema,
// which xliff2po turns back into the plural entry the tool's PO has.
TEST_F(PluralConvertTest, TheXliffIsValidAndXliff2poGivesThePluralEntryBack) {
    SKIP_WITHOUT_CLIENTS();
    for (const LanguageForms& language : Languages()) {
        SCOPED_TRACE(language.tag);
        usePlurals();
        ASSERT_EQ(convert({"--language", language.id, "--to", file("l.xlf")}).status, 0);
        const ClientRun valid = ValidateXliff(work_.path(), file("l.xlf"));
        EXPECT_EQ(valid.status, 0) << valid.err << read("l.xlf");
        ASSERT_EQ(convert({"--language", language.id, "--to", file("l.po")}).status, 0);
        const ClientRun converted =
            RunClient({"xliff2po", "--progress=none", "-i", file("l.xlf"), "-o", file("x.po")});
        ASSERT_EQ(converted.status, 0) << converted.err;
        std::string own = python(kPluralEntries, {file("l.po")}).out;
        const std::string made = python(kPluralEntries, {file("x.po")}).out;
        // A language of one form has a second, empty, for the entry to stay plural.
        const bool oneForm = std::string(language.tag) == "ja-JP";
        for (std::size_t at = own.find("'])"); oneForm && at != std::string::npos;
             at = own.find("'])", at + 8)) {
            own.replace(at, 3, "', ''])");
        }
        EXPECT_EQ(made, own);
        EXPECT_NE(own.find("('%d file deleted', '%d files deleted', ["), std::string::npos) << own;

        // Unedited it changes nothing; a form edited in it changes that form.
        const auto before = snapshot();
        const ToolRun same = convert({"--from", file("x.po"), "--language", language.id});
        ASSERT_EQ(same.status, 0) << same.err;
        EXPECT_EQ(same.out.find("0 updated, 0 added, "), 0u) << same.out;
        EXPECT_EQ(snapshot(), before);
        ASSERT_EQ(python(kEditForm, {file("x.po"), "Main|Msg|Msg_160", "0", "Edited %d"}).status,
                  0);
        const ToolRun edited = convert({"--from", file("x.po"), "--language", language.id});
        ASSERT_EQ(edited.status, 0) << edited.err;
        // Form 0: Arabic's Zero, Japanese's only one, String, the others' One.
        const std::string tag = language.tag;
        const std::string expected = tag == "ar"      ? "Zero=\"Edited %d\""
                                     : tag == "ja-JP" ? "String=\"Edited %d\""
                                                      : "One=\"Edited %d\"";
        const std::string text = ReadFileText(languageFile(language.file));
        EXPECT_NE(text.find(expected), std::string::npos) << text;

        // And through po2xliff once more, which keeps the context note.
        ASSERT_EQ(
            RunClient({"po2xliff", "--progress=none", "-i", file("x.po"), "-o", file("back.xlf")})
                .status,
            0);
        const auto edits = snapshot();
        const ToolRun back = convert({"--from", file("back.xlf"), "--language", language.id});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(back.out.find("0 updated, 0 added, "), 0u) << back.out;
        EXPECT_EQ(back.out.find("\nignored: "), std::string::npos) << back.out;
        EXPECT_EQ(snapshot(), edits);
    }
}

// Without a tag, or with one CLDR has no rules for, a lookup shows String for every count: the
// file has that one form, and its other forms stay as they are.
TEST_F(PluralConvertTest, ALanguageWithoutRulesHasOneFormItsString) {
    SKIP_WITHOUT_CLIENTS();
    for (const char* locale : {"", R"( Locale="qps-ploc")"}) {
        SCOPED_TRACE(locale);
        usePlurals();
        app_.writeCatalogue(Replaced(kPluralCatalogue, R"( Locale="pl-PL")", locale));
        ASSERT_EQ(convert({"--language", "2", "--to", file("x.po")}).status, 0);
        EXPECT_NE(read("x.po").find("\"Plural-Forms: nplurals=1; plural=0;\\n\""),
                  std::string::npos)
            << read("x.po");
        EXPECT_NE(read("x.po").find("msgid_plural \"%d files deleted\"\n"
                                    "msgstr[0] \"Usunięto %d plików\"\n\n"),
                  std::string::npos)
            << read("x.po");
        const ClientRun checked = RunClient({"msgfmt", "-c", "-o", file("x.mo"), file("x.po")});
        EXPECT_EQ(checked.status, 0) << checked.err;
        ASSERT_EQ(convert({"--language", "2", "--to", file("x.xlf")}).status, 0);
        EXPECT_EQ(ValidateXliff(work_.path(), file("x.xlf")).status, 0);

        ASSERT_EQ(python(kEditForm, {file("x.po"), "Main|Msg|Msg_160", "0", "Usunięto plików: %d"})
                      .status,
                  0);
        const ToolRun run = convert({"--from", file("x.po"), "--language", "2"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(
            ChangedLines(kPluralPolski, ReadFileText(languageFile("Polski.xml"))),
            Lines{
                R"(            <IDS ID="Msg_160" String="Usunięto plików: %d" One="Usunięto %d plik" Few="Usunięto %d pliki"/>)"});
    }
}

// The group keeps its notes' line breaks, as a unit keeps its own, through either converter.
TEST_F(PluralConvertTest, ATranslatorsCommentOnAPluralTextSurvivesTheConverters) {
    SKIP_WITHOUT_CLIENTS();
    usePlurals();
    app_.writeLanguageFile(
        "Deutsch.xml", Replaced(kPluralDeutsch, R"(One="%d Datei gelöscht")",
                                R"(One="%d Datei gelöscht" TranslatorComment="kurz&#10;halten")"));
    const auto before = snapshot();
    ASSERT_EQ(convert({"--language", "1", "--to", file("de.xlf")}).status, 0);
    ASSERT_EQ(RunClient({"xliff2po", "--progress=none", "-i", file("de.xlf"), "-o", file("de.po")})
                  .status,
              0);
    EXPECT_NE(read("de.po").find("# kurz\n# halten\n"), std::string::npos) << read("de.po");
    ASSERT_EQ(
        RunClient({"po2xliff", "--progress=none", "-i", file("de.po"), "-o", file("back.xlf")})
            .status,
        0);
    for (const char* name : {"de.xlf", "de.po", "back.xlf"}) {
        SCOPED_TRACE(name);
        const ToolRun run = convert({"--from", file(name), "--language", "1"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find("0 updated, 0 added, "), 0u) << run.out;
        EXPECT_EQ(snapshot(), before);
    }
}

// A CAT tool's edit of one unit of a group: that form alone.
TEST_F(PluralConvertTest, AnXliffUnitEditedChangesItsFormOnly) {
    usePlurals();
    ASSERT_EQ(convert({"--language", "2", "--to", file("pl.xlf")}).status, 0);
    std::string xliff = read("pl.xlf");
    const std::string target = "<target state=\"translated\">Usunięto %d pliki</target>";
    ASSERT_NE(xliff.find(target), std::string::npos) << xliff;
    EXPECT_NE(xliff.find("<trans-unit id=\"Main|Msg|Msg_160[1]\""), std::string::npos);
    xliff.replace(xliff.find(target), target.size(),
                  "<target state=\"translated\">Skasowano %d pliki</target>");
    write("pl.xlf", xliff);
    const ToolRun run = convert({"--from", file("pl.xlf")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("1 updated, 0 added, "), 0u) << run.out;
    EXPECT_EQ(
        ChangedLines(kPluralPolski, ReadFileText(languageFile("Polski.xml"))),
        Lines{
            R"(            <IDS ID="Msg_160" String="Usunięto %d plików" One="Usunięto %d plik" Few="Skasowano %d pliki"/>)"});
}

}  // namespace
}  // namespace qarvel_test
