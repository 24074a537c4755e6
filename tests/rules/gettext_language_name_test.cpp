#include "gettext_language_name.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "../tools/qarvel/external_client.h"
#include "temp_app_dir.h"

namespace qarvel {
namespace {

struct NameCase {
    const char* tag;
    const char* name;
};

class GettextName : public ::testing::TestWithParam<NameCase> {};

TEST_P(GettextName, IsGettextsLocaleName) {
    EXPECT_EQ(GettextLanguageName(GetParam().tag), GetParam().name) << GetParam().tag;
}

INSTANTIATE_TEST_SUITE_P(
    GettextLanguageName, GettextName,
    ::testing::Values(
        NameCase{"de-DE", "de_DE"}, NameCase{"pl", "pl"}, NameCase{"DE-de", "de_DE"},
        NameCase{"en-US", "en_US"}, NameCase{"ja-JP", "ja_JP"}, NameCase{"es-419", "es_419"},
        // A script the language and region imply is left out.
        NameCase{"zh-Hant-TW", "zh_TW"}, NameCase{"zh-Hans-CN", "zh_CN"},
        NameCase{"sr-Cyrl-RS", "sr_RS"}, NameCase{"ar-Arab", "ar"},
        // A script that the region CLDR gives the language in it implies.
        NameCase{"zh-Hant", "zh_TW"}, NameCase{"zh-Hans", "zh"},
        // Any other script becomes the modifier.
        NameCase{"sr-Latn-RS", "sr_RS@latin"}, NameCase{"sr-Latn", "sr@latin"},
        NameCase{"uz-Cyrl-UZ", "uz_UZ@cyrillic"}, NameCase{"zh-Hans-HK", "zh_HK@simplified"},
        NameCase{"qps-ploc", "qps@ploc"}, NameCase{"xqq-Arab", "xqq@arabic"},
        // A single variant when no script takes the place.
        NameCase{"ca-ES-valencia", "ca_ES@valencia"}, NameCase{"de-CH-1996-fonipa", "de_CH"},
        NameCase{"sr-Latn-RS-ekavsk", "sr_RS@latin"},
        // Extensions, private use and extlangs have no place.
        NameCase{"en-US-u-ca-gregory", "en_US"}, NameCase{"de-DE-x-qarvel", "de_DE"},
        NameCase{"zh-yue-HK", "yue_HK"},
        // No gettext name at all.
        NameCase{"x-qarvel-1", ""}, NameCase{"i-klingon", ""}, NameCase{"de_DE", ""},
        NameCase{"", ""}, NameCase{"de-", ""}));

// gettext's own check of a PO file's header has no complaint about these names.
TEST(GettextLanguageName, MsgfmtCheckAcceptsTheHeader) {
    if (!qarvel_test::ClientsRunHere())
        GTEST_SKIP() << "gettext runs on the build machine only";
    const std::regex shape("[a-z]{2,8}(_([A-Z]{2}|[0-9]{3}))?(@[a-z0-9]+)?");
    for (const char* tag :
         {"de-DE", "pl", "zh-Hant-TW", "sr-Latn-RS", "es-419", "qps-ploc", "ca-ES-valencia"}) {
        const std::string name = GettextLanguageName(tag);
        EXPECT_TRUE(std::regex_match(name, shape)) << tag << " -> " << name;
        const qarvel_test::TempDir folder("qarvel-gettext-name");
        const std::string po = (folder.path() / "t.po").string();
        std::ofstream(po, std::ios::binary)
            << "msgid \"\"\nmsgstr \"\"\n"
               "\"Project-Id-Version: sample\\n\"\n"
               "\"PO-Revision-Date: 2026-01-01 00:00+0000\\n\"\n"
               "\"Last-Translator: Someone <someone@example.org>\\n\"\n"
               "\"Language-Team: Team <team@example.org>\\n\"\n"
               "\"Language: "
            << name
            << "\\n\"\n"
               "\"MIME-Version: 1.0\\n\"\n"
               "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
               "\"Content-Transfer-Encoding: 8bit\\n\"\n\n"
               "msgid \"Open\"\nmsgstr \"Offen\"\n";
        const auto run =
            qarvel_test::RunClient({"msgfmt", "-c", "-o", (folder.path() / "t.mo").string(), po});
        EXPECT_EQ(run.status, 0) << tag << ": " << run.err;
        EXPECT_EQ(run.err, "") << tag;
    }
}

}  // namespace
}  // namespace qarvel
