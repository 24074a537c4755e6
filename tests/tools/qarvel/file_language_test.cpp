// How PO and XLIFF files name the catalogue's languages, and which language an import takes.
#include "formats/file_language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tool_error.h"

namespace qarvel_test {
namespace {

using qarvel::tool::ImportLanguage;
using qarvel::tool::PoLanguage;
using qarvel::tool::TaggedLanguage;
using qarvel::tool::ToolError;
using qarvel::tool::UnitFileContent;
using qarvel::tool::UnitFileFormat;
using qarvel::tool::XliffLanguage;

// Checks the two directions between a catalogue language and the language name in a PO or XLIFF
// file. The first test turns a number and a tag into the name each format writes. The other two go
// back through ExpectEach, which feeds rows of file content and an optional --language to
// ImportLanguage against one shared catalogue and expects either a language number or a refusal
// with a given text. One covers files whose tag has to decide, the other a number or option that
// the tag may only confirm.
TEST(FileLanguageTest, EachFormatWritesTheTagOrElseTheLanguagesNumber) {
    struct Case {
        const char* locale;
        const char* po;
        const char* xliff;
    };
    // All rows are for language 3. PO takes gettext's form, so sr-Latn-RS becomes sr_RS@latin and
    // the calendar extension of en-US is dropped, while XLIFF keeps the tag as it is. A tag may
    // serve one format and not the other: x-private stays in XLIFF but falls back to x-qarvel-3 in
    // PO.
    const Case cases[] = {
        {"de-DE", "de_DE", "de-DE"},
        {"zh-Hant-TW", "zh_TW", "zh-Hant-TW"},
        {"sr-Latn-RS", "sr_RS@latin", "sr-Latn-RS"},
        {"en-US-u-ca-gregory", "en_US", "en-US-u-ca-gregory"},
        // No tag, or none that gettext's form or BCP 47 can hold.
        {"", "x-qarvel-3", "x-qarvel-3"},
        {"de_DE", "x-qarvel-3", "x-qarvel-3"},
        {"x-private", "x-qarvel-3", "x-private"},
        {"i-klingon", "x-qarvel-3", "i-klingon"},
        // Another language's number would read back as that language.
        {"x-qarvel-2", "x-qarvel-3", "x-qarvel-3"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(PoLanguage(3, test.locale), test.po) << test.locale;
        EXPECT_EQ(XliffLanguage(3, test.locale), test.xliff) << test.locale;
    }
    // A negative number is spelled with n, as a hyphen separates subtags in BCP 47 and a minus
    // sign would leave an empty one.
    EXPECT_EQ(PoLanguage(-1, ""), "x-qarvel-n1");
}

// Chosen for its near matches: 1 and 2 share de and differ in region, 3 and 4 share sr and RS and
// differ in script, 5 has no tag and 6 only a private one. Changing an entry can make a tag below
// ambiguous or unique.
const std::vector<TaggedLanguage> kLanguages = {
    {0, "English", "en-US"},     {1, "Deutsch", "de-DE"},     {2, "Österreichisch", "de-AT"},
    {3, "Srpski", "sr-Latn-RS"}, {4, "Српски", "sr-Cyrl-RS"}, {5, "Untagged", ""},
    {6, "Private", "x-private"}, {7, "日本語", "ja-JP"},
};

// One import and its outcome. A row that expects a refusal must fill message, because the empty
// default is found in any text.
struct ImportCase {
    UnitFileFormat format;
    std::optional<std::int32_t> given;   // --language
    std::optional<std::int32_t> number;  // the file's own
    const char* tag;
    std::optional<std::int32_t> language;  // none: refused
    const char* message = "";              // a part of the refusal
};

constexpr UnitFileFormat kPo = UnitFileFormat::kPo;
constexpr UnitFileFormat kXliff = UnitFileFormat::kXliff;
constexpr std::nullopt_t kNone = std::nullopt;

// Runs each row on its own, so a failed row does not hide those after it. Only the language number
// and the tag of the content are set; the remaining fields keep their defaults.
void ExpectEach(const std::vector<ImportCase>& cases) {
    for (const ImportCase& test : cases) {
        SCOPED_TRACE(std::string(test.format == kPo ? "PO " : "XLIFF ") + test.tag + " given " +
                     (test.given ? std::to_string(*test.given) : "-") + " number " +
                     (test.number ? std::to_string(*test.number) : "-"));
        UnitFileContent content;
        content.language = test.number;
        content.tag = test.tag;
        if (test.language) {
            EXPECT_EQ(ImportLanguage("f", test.format, content, test.given, kLanguages),
                      *test.language);
            continue;
        }
        try {
            ImportLanguage("f", test.format, content, test.given, kLanguages);
            // Reached only when the call returned although the row expects a refusal.
            ADD_FAILURE() << "taken";
        } catch (const ToolError& error) {
            // The file is passed as "f", which is why the full messages in the tables start with
            // f: and the partial ones leave it out.
            EXPECT_NE(std::string(error.what()).find(test.message), std::string::npos)
                << error.what();
        }
    }
}

TEST(FileLanguageTest, WithoutANumberTheTagNamesTheLanguage) {
    // Case is ignored, and PO accepts hyphens as well as underscores, while XLIFF refuses de_DE.
    // An exact name comes before a looser fit, so sr_RS is 4 although 3 has the same language and
    // region. A shortened tag counts only when a single language fits: ja gives 7, de could be 1
    // or 2 and is refused with both named.
    ExpectEach({
        {kPo, kNone, kNone, "de_DE", 1},
        {kPo, kNone, kNone, "DE_de", 1},
        {kPo, kNone, kNone, "de-DE", 1},  // BCP 47, as some editors write it
        {kPo, kNone, kNone, "de_AT", 2},
        {kPo, kNone, kNone, "sr_RS@latin", 3},
        {kPo, kNone, kNone, "sr_RS", 4},     // the same name, not the one it fits
        {kPo, kNone, kNone, "sr@latin", 3},  // the one language it fits
        {kPo, kNone, kNone, "ja", 7},
        {kPo, kNone, kNone, "x-qarvel-5", 5},
        {kPo, kNone, kNone, "en_US", 0},  // the reference, which the import then refuses
        {kXliff, kNone, kNone, "de-DE", 1},
        {kXliff, kNone, kNone, "DE-at", 2},
        {kXliff, kNone, kNone, "sr-Latn-RS", 3},
        {kXliff, kNone, kNone, "sr-RS", 4},
        {kXliff, kNone, kNone, "x-private", 6},
        {kXliff, kNone, kNone, "ja", 7},
        {kXliff, kNone, 2, "x-qarvel-2", 2},
        {kPo, kNone, kNone, "de", kNone,
         "Language de names language 1 (Deutsch, de-DE) and "
         "language 2 (Österreichisch, de-AT); give --language"},
        {kXliff, kNone, kNone, "de", kNone, "target-language de names language 1"},
        {kPo, kNone, kNone, "fr_FR", kNone,
         "f: its Language fr_FR is the tag of no language in the catalogue; give --language"},
        {kPo, kNone, kNone, "German", kNone, "German is the tag of no language"},
        {kXliff, kNone, kNone, "de_DE", kNone, "de_DE is the tag of no language"},
        {kPo, kNone, kNone, "", kNone, "f: names no language; give --language"},
    });
}

TEST(FileLanguageTest, ANumberOrGivenLanguageWinsWhereTheTagFitsIt) {
    // A tag is refused when it contradicts the chosen language, not when it is merely unreadable:
    // with number 1, German passes but fr_FR does not. Language 5 has no tag to contradict, so
    // fr_FR passes there, yet de_AT is refused because it names language 2. When the file's number
    // and --language are both present they must agree, as neither overrides the other.
    ExpectEach({
        {kPo, kNone, 1, "de_DE", 1},
        {kPo, kNone, 1, "de", 1},      // an editor's rewrite: no region
        {kPo, kNone, 1, "German", 1},  // nothing gettext reads
        {kPo, kNone, 1, "", 1},
        {kPo, kNone, 1, "x-qarvel-1", 1},
        {kPo, kNone, 5, "fr_FR", 5},  // names no other language, and 5 has no tag
        {kPo, kNone, 5, "x-qarvel-5", 5},
        {kPo, kNone, 9, "", 9},  // the import then names the missing language
        {kPo, 1, kNone, "de", 1},
        {kPo, 1, 1, "de_DE", 1},
        {kPo, 1, kNone, "", 1},
        {kXliff, 1, kNone, "de", 1},
        {kXliff, 1, 1, "x-qarvel-1", 1},
        {kXliff, 6, kNone, "x-private", 6},
        {kXliff, 3, kNone, "sr-Latn", 3},
        {kPo, kNone, 1, "de_AT", kNone,
         "f: its Language de_AT names another language than language 1 (Deutsch, de-DE), which "
         "X-Qarvel-Language names"},
        {kPo, kNone, 1, "fr_FR", kNone, "Language fr_FR names another language than language 1"},
        {kPo, kNone, 1, "x-qarvel-2", kNone, "x-qarvel-2 names another language"},
        {kPo, kNone, 3, "sr_RS", kNone, "sr_RS names another language than language 3"},
        {kPo, kNone, 5, "de_AT", kNone, "de_AT names another language than language 5 (Untagged)"},
        {kPo, kNone, 5, "x-qarvel-9", kNone, "names another language than language 5"},
        {kPo, 1, 2, "", kNone,
         "f: is for language 2 (Österreichisch, de-AT) (X-Qarvel-Language), not language 1 "
         "(Deutsch, de-DE) that --language names"},
        {kPo, 1, kNone, "de_AT", kNone,
         "de_AT names another language than language 1 (Deutsch, de-DE), which --language names"},
        {kXliff, 1, kNone, "de-AT", kNone, "target-language de-AT names another language"},
        {kXliff, 1, kNone, "x-private", kNone, "x-private names another language"},
        {kXliff, 2, 1, "x-qarvel-1", kNone, "is for language 1 (Deutsch, de-DE), not language 2"},
    });
}

}  // namespace
}  // namespace qarvel_test
