// The Plural-Forms headers against gettext itself: msgfmt's check, gettext's runtime evaluating
// the compiled header (glibc's ngettext), and the headers msginit writes. gettext runs on the
// build machine only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <libintl.h>

#include <clocale>
#endif

#include "../tools/qarvel/external_client.h"
#include "cldr_plurals_file.h"
#include "plural_rules.h"
#include "scoped_environment.h"
#include "temp_app_dir.h"

namespace qarvel {
namespace {

// Takes the digits right after "nplurals=", 9 characters on; std::stoi stops at the first
// character that is no digit, so "nplurals=3; plural=..." gives 3. A header without the field
// gives 0, and PluralPo then writes no msgstr line at all.
int Nplurals(const std::string& forms) {
    const auto at = forms.find("nplurals=");
    return at == std::string::npos ? 0 : std::stoi(forms.substr(at + 9));
}

// A PO file of one plural message whose form k reads "k", so that the runtime's choice shows.
std::string PluralPo(const std::string& language, const std::string& forms) {
    // The entry with the empty msgid is the PO header. msgfmt -c looks at its fields as well, so
    // they are all filled in; the check over the CLDR languages accepts no warning.
    std::string po =
        "msgid \"\"\nmsgstr \"\"\n"
        "\"Project-Id-Version: sample\\n\"\n"
        "\"PO-Revision-Date: 2026-01-01 00:00+0000\\n\"\n"
        "\"Last-Translator: Someone <someone@example.org>\\n\"\n"
        "\"Language-Team: Team <team@example.org>\\n\"\n"
        "\"Language: " +
        language +
        "\\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n"
        "\"Plural-Forms: " +
        forms + "\\n\"\n\nmsgid \"file\"\nmsgid_plural \"files\"\n";
    // With nplurals=3 this writes msgstr[0] "0", msgstr[1] "1" and msgstr[2] "2". The number of
    // forms comes from the header itself, so msgfmt never sees the two disagree.
    for (int k = 0; k < Nplurals(forms); ++k)
        po += "msgstr[" + std::to_string(k) + "] \"" + std::to_string(k) + "\"\n";
    return po;
}

// With -c msgfmt checks the header and the plural expression besides compiling. The caller judges
// the run by its status and by what it wrote to err.
qarvel_test::ClientRun Msgfmt(const std::filesystem::path& po, const std::filesystem::path& mo) {
    return qarvel_test::RunClient({"msgfmt", "-c", "-o", mo.string(), po.string()});
}

// Flattens the rule sets into one list of locales. "root" is left out because PluralRulesFor has
// no rules for it, and the callers assert that each locale here has some.
std::vector<std::string> CldrLocales() {
    std::vector<std::string> locales;
    for (const qarvel_test::CldrPluralRuleSet& set : qarvel_test::ReadCldrPlurals()) {
        for (const std::string& locale : set.locales) {
            if (locale != "root")
                locales.push_back(locale);
        }
    }
    return locales;
}

#if !defined(_WIN32)
// Catalogues compiled into a folder of their own and read through gettext's runtime, which
// evaluates each header's plural expression as a program using the PO file would.
class GettextRuntime {
public:
    // gettext prefers the languages in LANGUAGE to the LC_MESSAGES locale. A value from the
    // machine's environment could lead lookups away from the C.UTF-8 folder.
    GettextRuntime() : language_("LANGUAGE", nullptr) {
        // A null locale only asks for the current one. The string belongs to the C library and the
        // next setlocale may overwrite it, so it is copied into saved_ first.
        const char* current = std::setlocale(LC_MESSAGES, nullptr);
        saved_ = current != nullptr ? current : "C";
        // In the C locale gettext translates nothing.
        ready_ = std::setlocale(LC_MESSAGES, "C.UTF-8") != nullptr;
        // msgfmt does not create the folder of its output file, so it has to exist before the
        // first add().
        std::filesystem::create_directories(messages());
    }
    // The locale is the whole process's, so later tests would otherwise run in C.UTF-8.
    ~GettextRuntime() { std::setlocale(LC_MESSAGES, saved_.c_str()); }

    bool ready() const { return ready_; }

    // Compiles the header into a new domain; empty when msgfmt refuses it.
    std::string add(const std::string& language, const std::string& forms) {
        // A new name for each header, from qarvel_plural_1 on: gettext keeps a catalogue once it
        // is loaded, and a name used again could go on answering with the header before.
        const std::string domain = "qarvel_plural_" + std::to_string(++domains_);
        const std::filesystem::path po = folder_.path() / (domain + ".po");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before msgfmt opens it.
        std::ofstream(po, std::ios::binary) << PluralPo(language, forms);
        const qarvel_test::ClientRun run = Msgfmt(po, messages() / (domain + ".mo"));
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded
        // here, and the empty domain tells the caller to stop.
        EXPECT_EQ(run.status, 0) << forms << ": " << run.err;
        if (run.status != 0 || bindtextdomain(domain.c_str(), folder_.path().c_str()) == nullptr)
            return "";
        return domain;
    }

    // The form gettext's runtime takes for `count`; -1 when it found no translation.
    static int form(const std::string& domain, unsigned long count) {
        // Without a catalogue dngettext hands back one of the two msgids. The forms are all
        // digits, so the two cannot be confused: a Polish header and a count of 5 give "2", the
        // third form.
        const std::string text = dngettext(domain.c_str(), "file", "files", count);
        return text == "file" || text == "files" ? -1 : std::stoi(text);
    }

private:
    // gettext looks for <bound folder>/<locale>/LC_MESSAGES/<domain>.mo, so add() binds the folder
    // above this one, and "C.UTF-8" must stay the locale set in the constructor.
    std::filesystem::path messages() const { return folder_.path() / "C.UTF-8" / "LC_MESSAGES"; }

    qarvel_test::TempDir folder_{"qarvel-plural-runtime"};
    qarvel_test::ScopedEnvironment language_;
    std::string saved_;
    bool ready_ = false;
    int domains_ = 0;
};

// What gettext's runtime should take: the count's category among the categories in order.
int ExpectedForm(const PluralRules& rules, unsigned long long count) {
    const std::vector<PluralCategory> categories = IntegerCategories(rules);
    // In Polish the categories are one, few, many; 22 is few, so the form is 1.
    const PluralCategory category = IntegerCategory(rules, count);
    for (std::size_t k = 0; k < categories.size(); ++k) {
        if (categories[k] == category)
            return static_cast<int>(k);
    }
    return -1;
}

// The header msginit writes for a locale, continuation lines joined.
std::string MsginitForms(const std::string& locale, const std::filesystem::path& folder) {
    const std::filesystem::path pot = folder / "t.pot";
    const std::filesystem::path po = folder / (locale + ".po");
    std::ofstream(pot, std::ios::binary)
        << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
           "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n";
    // --no-translator keeps msginit from asking for the translator's address, which would leave
    // the test waiting for input.
    const qarvel_test::ClientRun run =
        qarvel_test::RunClient({"msginit", "-i", pot.string(), "-o", po.string(),
                                "--locale=" + locale, "--no-translator"});
    EXPECT_EQ(run.status, 0) << locale << ": " << run.err;
    std::ifstream in(po, std::ios::binary);
    std::string header;
    bool inHeader = false;
    // The first line reading msgstr "" opens the header. The quoted lines after it are joined
    // without their quotes, so a value wrapped over two lines comes out as one, and the first line
    // of another kind ends it.
    for (std::string line; std::getline(in, line);) {
        if (line == "msgstr \"\"") {
            inHeader = true;
        } else if (inHeader && line.size() >= 2 && line.front() == '"') {
            header += line.substr(1, line.size() - 2);
        } else if (inHeader) {
            break;
        }
    }
    const auto start = header.find("Plural-Forms: ");
    // The field ends at a backslash and an n, two characters, because the PO escapes are not
    // decoded here.
    const auto end = header.find("\\n", start);
    EXPECT_NE(start, std::string::npos) << locale << ": " << header;
    return start == std::string::npos ? "" : header.substr(start + 14, end - start - 14);
}
#endif

TEST(GettextPluralForms, MsgfmtCheckAcceptsEveryCldrLanguage) {
    if (!qarvel_test::ClientsRunHere())
        GTEST_SKIP() << "gettext runs on the build machine only";
    const qarvel_test::TempDir folder("qarvel-plural-check");
    const std::vector<std::string> locales = CldrLocales();
    // If CLDR's file were read as empty, the loop would check nothing and still pass.
    ASSERT_GT(locales.size(), 200u);
    for (const std::string& locale : locales) {
        const PluralRules* rules = PluralRulesFor(qarvel_test::CldrLocaleTag(locale));
        ASSERT_NE(rules, nullptr) << locale;
        const std::string forms = GettextPluralForms(*rules);
        EXPECT_EQ(Nplurals(forms), static_cast<int>(IntegerCategories(*rules).size())) << forms;
        const std::filesystem::path po = folder.path() / (locale + ".po");
        std::ofstream(po, std::ios::binary) << PluralPo(locale, forms);
        const qarvel_test::ClientRun run = Msgfmt(po, folder.path() / (locale + ".mo"));
        EXPECT_EQ(run.status, 0) << locale << ": " << forms << ": " << run.err;
        // msgfmt may warn and still exit with 0, so silence is required as well.
        EXPECT_EQ(run.err, "") << locale << ": " << forms;
    }
}

#if !defined(_WIN32)
TEST(GettextPluralForms, GettextsRuntimeTakesEachCountsCategory) {
    GettextRuntime runtime;
    ASSERT_TRUE(runtime.ready());
    std::map<std::string, std::string> domains;  // one per distinct header
    for (const std::string& locale : CldrLocales()) {
        const PluralRules* rules = PluralRulesFor(qarvel_test::CldrLocaleTag(locale));
        ASSERT_NE(rules, nullptr) << locale;
        const std::string forms = GettextPluralForms(*rules);
        // Many locales share a header; each distinct one goes through msgfmt once and is then
        // looked up by its text.
        if (domains.count(forms) == 0)
            domains[forms] = runtime.add(locale, forms);
        const std::string& domain = domains[forms];
        ASSERT_FALSE(domain.empty()) << locale;
        for (const unsigned long long count : qarvel_test::PluralTableCounts()) {
            // Where unsigned long has 32 bits, 4294967296 would become 0 and be compared with the
            // wrong category.
            if (static_cast<unsigned long>(count) != count)
                continue;  // gettext counts in an unsigned long
            ASSERT_EQ(GettextRuntime::form(domain, count), ExpectedForm(*rules, count))
                << locale << " " << count << ": " << forms;
        }
    }
    EXPECT_GT(domains.size(), 10u);
}

// msginit may write an equal expression in other words, so the two headers are compared by the
// form each takes for a count, not by their text.
TEST(GettextPluralForms, SameFormsAsMsginitWrites) {
    GettextRuntime runtime;
    ASSERT_TRUE(runtime.ready());
    const qarvel_test::TempDir folder("qarvel-plural-msginit");
    for (const char* locale : {"en", "de", "pl", "ru", "cs", "ja"}) {
        const std::string theirs = MsginitForms(locale, folder.path());
        const PluralRules* rules = PluralRulesFor(locale);
        ASSERT_NE(rules, nullptr) << locale;
        const std::string ours = GettextPluralForms(*rules);
        ASSERT_EQ(Nplurals(ours), Nplurals(theirs)) << locale << ": " << ours << " / " << theirs;
        const std::string theirDomain = runtime.add(locale, theirs);
        const std::string ourDomain = runtime.add(locale, ours);
        ASSERT_FALSE(theirDomain.empty());
        ASSERT_FALSE(ourDomain.empty());
        for (const unsigned long long count : qarvel_test::PluralTableCounts()) {
            if (static_cast<unsigned long>(count) != count)
                continue;  // gettext counts in an unsigned long
            const int theirForm = GettextRuntime::form(theirDomain, count);
            // Two lookups that both found nothing would agree at -1, so theirs must have found a
            // form before ours is compared with it.
            ASSERT_NE(theirForm, -1) << locale << " " << count;
            ASSERT_EQ(GettextRuntime::form(ourDomain, count), theirForm)
                << locale << " " << count << ": " << ours << " / " << theirs;
        }
    }
}
#endif

}  // namespace
}  // namespace qarvel
