// The checks of what a translation carries over unchanged (numbers, web and e-mail addresses,
// XML/HTML tags, brackets, double spaces), case by case against translate-toolkit's pofilter on
// the same texts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "check_fixture.h"
#include "external_client.h"
#include "literal_parts.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"

namespace qarvel_test {
namespace {

using Checks = std::set<std::string>;
using qarvel::tool::LiteralKind;
using qarvel::tool::LiteralPartsOf;

// One reference text and its translation with the findings expected for the pair. A row on which
// both programs agree stops after the third value: `pofilter` then stays empty and the test falls
// back to `ours`. A row with its own `pofilter` set has to give a reason as well, or the test
// fails.
struct LiteralCase {
    LiteralCase(std::string english, std::string german, Checks found,
                std::optional<Checks> theirs = std::nullopt, const char* reason = "")
        : reference(std::move(english)),
          translation(std::move(german)),
          ours(std::move(found)),
          pofilter(std::move(theirs)),
          why(reason) {}

    std::string reference;
    std::string translation;
    // Compared as a whole set, so an extra finding fails a row just as a missing one does. The
    // names are the ones the report gives under "check".
    Checks ours;
    // pofilter's findings, by our names, where they are not ours; and why ours are others.
    std::optional<Checks> pofilter;
    // Printed when pofilter's findings are not the expected ones.
    const char* why;
};

// A row is known by its position alone: row i becomes the entry with ID i + 1 in both language
// files, and both lists of findings are indexed by i. Rows may therefore be added or moved freely,
// with no number to keep in step.
const std::vector<LiteralCase>& Cases() {
    static const std::vector<LiteralCase> cases = {
        {"Page 3 of 10", "Seite 3 von 10", {}},
        {"Page 3 of 10", "Seite 3 von 11", {"number"}},
        {"F1 shows help", "F2 zeigt die Hilfe", {"number"}},
        {"1,000 files", "1.000 Dateien", {}},
        {"%d of %5.2f and {1}", "%d von %5.2f und {1}", {}},
        {"Version 2.5",
         "Version 2,5",
         {},
         Checks{"number"},
         "a decimal comma is the translation of a decimal point; ours compare digits"},
        {"3 files",
         "3 Dateien in 4 Ordnern",
         {"number"},
         Checks{},
         "pofilter looks only for the reference's numbers; an added number is a change too"},
        {"Visit https://example.com/help", "Besuchen Sie https://example.com/hilfe", {"url"}},
        {"Visit https://example.com/help.", "Siehe https://example.com/help.", {}},
        {"See www.example.com for more", "Mehr auf www.beispiel.de", {"url"}},
        {"Write to help@example.com", "Schreiben Sie an hilfe@example.com", {"email"}},
        {"Write to help@example.com", "Schreiben Sie an help@example.com", {}},
        {"Save (all)", "Alles speichern", {"brackets"}},
        {"Open [file]", "Datei [öffnen", {"brackets"}},
        {"Save",
         "Speichern (alle)",
         {},
         Checks{"brackets"},
         "a translation may add brackets of its own that pair up, as a pseudo-language does"},
        {"(a) and b)",
         "(a) und (b)",
         {},
         Checks{"brackets"},
         "an added opening bracket that pairs up what the reference left open"},
        {"<b>Bold</b> text", "<b>Fetter</b> Text", {}},
        {"<b>Bold</b> text", "<strong>Fetter</strong> Text", {"xml-tag"}},
        {"<b>Bold</b>", "Fett", {"xml-tag"}},
        {"<Error>", "<Fehler>", {}},
        {"< Back", "< Zurück", {}},
        {"Next >", "Weiter >", {}},
        {"Name:  value", "Name: Wert", {"double-space"}},
        {"One. Two.", "Eins.  Zwei.", {"double-space"}},
        {"Done", "Fertig", {}},
    };
    return cases;
}

// Builds one of the two language files from the same rows, so that an ID pairs a reference with
// its translation. Each entry must take exactly one line, because OurFindings gets the row back
// from the line number. The texts hold `<`, which may not stand bare in an XML attribute, so they
// pass through AttributeText.
std::string EnglishOrGerman(bool german) {
    std::string body = "<Module Module=\"M\">\n<Sub Sub=\"Num\">\n";
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        const LiteralCase& test = Cases()[i];
        body += "<IDS ID=\"" + std::to_string(i + 1) + "\" String=\"" +
                AttributeText(german ? test.translation : test.reference) + "\"/>\n";
    }
    return LanguageFile(body + "</Sub>\n</Module>\n");
}

// Keeps the report to the six checks that pofilter is asked for too; a finding of another check
// would otherwise end up in a row's set and break the comparison.
constexpr const char* kLiteralChecks = "number,url,email,brackets,xml-tag,double-space";

// Entry N stands on line N + 4 of its file.
std::vector<Checks> OurFindings(const TempAppDir& app) {
    std::vector<Checks> findings(Cases().size());
    const nlohmann::json report = CheckJson(app, {"--only", kLiteralChecks});
    for (const nlohmann::json& found : report.at("diagnostics")) {
        const std::size_t entry = found.at("line").get<std::size_t>() - 5;
        EXPECT_LT(entry, findings.size()) << found.dump();
        // EXPECT_LT records a failure but goes on, so the index needs its own guard.
        if (entry < findings.size()) {
            // Two findings of one check on the same entry count once, as they do on pofilter's
            // side.
            findings[entry].insert(found.at("check").get<std::string>());
        }
    }
    return findings;
}

// Prints one "ID check" pair for each finding in a PO file. pofilter leaves its findings in the
// translator comments, so "(pofilter) numbers: ..." loses its 11-character prefix, is cut at the
// colon and becomes "number". The ID is the third part of the message context, between bars. A
// filter missing from `names` raises a KeyError, so the script ends with a failing status instead
// of dropping the finding.
constexpr char kPofilterFindings[] = R"(import sys, polib
names = {'numbers': 'number', 'urls': 'url', 'emails': 'email', 'brackets': 'brackets',
         'xmltags': 'xml-tag', 'doublespacing': 'double-space'}
for entry in polib.pofile(sys.argv[1]):
    for line in entry.tcomment.splitlines():
        if line.startswith('(pofilter) '):
            print(entry.msgctxt.split('|')[2], names[line[11:].split(':')[0]])
)";

// Both programs judge the same two files: the tool checks them directly, while pofilter gets the
// PO file that the tool converts from them. Each result is held against the table, not against the
// other.
TEST(LiteralChecksTest, FindWhatPofilterFindsOnTheSameTexts) {
    TempAppDir app("qarvel-literal-checks");
    app.writeCatalogue(kEnglishAndDeutsch);
    app.writeLanguageFile("English.xml", EnglishOrGerman(false));
    app.writeLanguageFile("Deutsch.xml", EnglishOrGerman(true));
    const std::vector<Checks> ours = OurFindings(app);
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        EXPECT_EQ(ours[i], Cases()[i].ours)
            << Cases()[i].reference << " -> " << Cases()[i].translation;
    }
    // This comes after the comparison of our own findings, so that half of the test still runs
    // under Wine.
    if (!ClientsRunHere()) {
        GTEST_SKIP() << "pofilter runs on the build machine only, not under Wine";
    }
    const TempDir work("qarvel-literal-pofilter");
    const std::string po = ArgumentPath(work.path() / "de.po");
    ASSERT_EQ(
        RunQarvel({"convert", ArgumentPath(app.path()), "--language", "1", "--to", po}).status, 0);
    const std::string failing = ArgumentPath(work.path() / "failing.po");
    // The six filters are the keys of `names` in the script; one added here needs an entry there
    // and its check in kLiteralChecks.
    const ClientRun filtered = RunClient({"pofilter", "--progress=none", "-t", "numbers", "-t",
                                          "urls", "-t", "emails", "-t", "brackets", "-t", "xmltags",
                                          "-t", "doublespacing", "-i", po, "-o", failing});
    ASSERT_EQ(filtered.status, 0) << filtered.err;
    const std::string script = ArgumentPath(work.path() / "findings.py");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python opens it.
    std::ofstream(script, std::ios::binary) << kPofilterFindings;
    const ClientRun listed = RunClient({QARVEL_PYTHON3, script, failing});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // A row that the script prints nothing for keeps its empty set, which is then compared like
    // any other.
    std::vector<Checks> pofilter(Cases().size());
    std::istringstream lines(listed.out);
    // The loop ends when no further ID can be read.
    for (std::size_t id = 0; lines >> id;) {
        std::string check;
        lines >> check;
        // IDs count from 1, so both bounds must hold before id - 1 is used as an index.
        ASSERT_GE(id, 1u);
        ASSERT_LE(id, pofilter.size());
        pofilter[id - 1].insert(check);
    }
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        const LiteralCase& test = Cases()[i];
        SCOPED_TRACE(test.reference + " -> " + test.translation);
        EXPECT_EQ(pofilter[i], test.pofilter.value_or(test.ours)) << test.why;
        if (test.pofilter) {
            // A row that lists findings for pofilter equal to ours fails, which keeps the table's
            // exceptions to real differences. "Version 2.5" passes with an empty set against
            // "number".
            EXPECT_NE(*test.pofilter, test.ours) << "a difference with no reason to list";
            EXPECT_STRNE(test.why, "");
        }
    }
}

TEST(LiteralPartsTest, FindsEachPartWhereItBeginsAndEnds) {
    struct Case {
        std::string text;
        std::vector<std::pair<LiteralKind, std::string>> parts;
    };
    // A full stop that ends the sentence is no part of an address, but a closing bracket is when
    // its partner stands inside. Digit grouping is dropped from a number's value: "1,000.5" gives
    // "10005". A no-break space groups digits as well, while a plain space separates two numbers.
    // That literal is split in two because a hex escape would swallow the zeros after it.
    const std::vector<Case> cases = {
        {"See https://example.com/a?b=1&c=2.",
         {{LiteralKind::kUrl, "https://example.com/a?b=1&c=2"}}},
        {"(www.example.com/x)", {{LiteralKind::kUrl, "www.example.com/x"}}},
        {"http://x.org/a_(b)", {{LiteralKind::kUrl, "http://x.org/a_(b)"}}},
        {"\"http://x.org\"", {{LiteralKind::kUrl, "http://x.org"}}},
        {"Mail a.b-c@mail.example.org.", {{LiteralKind::kEmail, "a.b-c@mail.example.org"}}},
        {"user@localhost and @home", {}},
        {"<a href=\"x\">1</a>",
         {{LiteralKind::kTag, "<a href=\"x\">"},
          {LiteralKind::kNumber, "1"},
          {LiteralKind::kTag, "</a>"}}},
        {"< Back, Next >, a<b>c", {{LiteralKind::kTag, "<b>"}}},
        {"1,000.5 and 2 000",
         {{LiteralKind::kNumber, "10005"},
          {LiteralKind::kNumber, "2"},
          {LiteralKind::kNumber, "000"}}},
        {"1\xC2\xA0"
         "000, 3.",
         {{LiteralKind::kNumber, "1000"}, {LiteralKind::kNumber, "3"}}},
        {"%1$s %5.2f {2:N3} 7", {{LiteralKind::kNumber, "7"}}},
        {"wwwx.com", {}},
    };
    for (const Case& test : cases) {
        std::vector<std::pair<LiteralKind, std::string>> parts;
        for (const auto& part : LiteralPartsOf(test.text)) {
            // Numbers are compared by value, without their separators, the other kinds as they
            // stand in the text.
            parts.emplace_back(part.kind,
                               part.kind == LiteralKind::kNumber ? part.value : part.spelled);
            // `at` counts bytes, and the spelled part must be an unbroken slice of the text from
            // there, separators included.
            EXPECT_EQ(test.text.substr(part.at, part.spelled.size()), part.spelled) << test.text;
        }
        // The order counts too: parts must come in the order of the text.
        EXPECT_EQ(parts, test.parts) << test.text;
    }
}

}  // namespace
}  // namespace qarvel_test
