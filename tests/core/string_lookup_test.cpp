// The three lookups: by identifier in a module, by key in a module, by composite key. Each case
// runs by the walk and again with the lookup index switched on.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "bromix.h"
#include "language_fixture.h"
#include "qarvel.h"

namespace qarvel_test {
namespace {

// Runs each test twice, the parameter being true for the index and false for the walk. Both ways
// must give the same texts, so an expectation that holds for only one of them shows a difference
// between the two searches.
class LookupTest : public LanguageFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        // Set before the test loads its file, so that all lookups of the test go the same way.
        QV_UseLookupIndex(GetParam() ? 1 : 0);
    }
    void TearDown() override {
        QV_UseLookupIndex(0);
        LanguageFixture::TearDown();
    }

    // Makes the given modules the content of language 0 and loads it. A failed ASSERT leaves this
    // helper only, not the calling test, whose lookups then fail in turn.
    void load(const std::string& modules) {
        app_.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"Strings.xml\"/>"));
        app_.writeLanguageFile("Strings.xml", XmlDocument("Language", modules));
        ASSERT_EQ(QV_LoadQarvel(), 1);
    }
};

// One lookup and the text it must give.
struct Lookup {
    // Selects the fields that count: kById uses id and module, kByKey uses key and module,
    // kByCompositeKey uses key alone.
    enum Kind { kById, kByKey, kByCompositeKey };
    Kind kind;
    unsigned int id;
    const wchar_t* key;
    const wchar_t* module;
    const wchar_t* expected;

    // Returns a copy as a string, so that ExpectAll compares text and not addresses.
    std::wstring run() const {
        switch (kind) {
            case kById:
                return QV_GetString(id, module);
            case kByKey:
                return QV_GetString(key, module);
            case kByCompositeKey:
                return QV_GetString(key);
        }
        // No enumerator gets here. The text equals no expected value in these tests, so a kind
        // without a case would fail its check.
        return L"?";
    }
};

// The null key is what makes ExpectAll print the identifier instead of a key.
Lookup ById(unsigned int id, const wchar_t* module, const wchar_t* expected) {
    return {Lookup::kById, id, nullptr, module, expected};
}
Lookup ByKey(const wchar_t* key, const wchar_t* module, const wchar_t* expected) {
    return {Lookup::kByKey, 0, key, module, expected};
}
Lookup ByComposite(const wchar_t* key, const wchar_t* expected) {
    return {Lookup::kByCompositeKey, 0, key, nullptr, expected};
}

void ExpectAll(std::initializer_list<Lookup> lookups) {
    for (const Lookup& lookup : lookups) {
        // Names the failing entry, for example "lookup of 102 in Options", since all entries share
        // one EXPECT line.
        SCOPED_TRACE(std::string("lookup of ") +
                     (lookup.key ? BX_Unicode2Utf8(lookup.key) : std::to_string(lookup.id)) +
                     (lookup.module ? " in " + BX_Unicode2Utf8(lookup.module) : ""));
        EXPECT_EQ(lookup.run(), lookup.expected);
    }
}

const char kExampleFile[] =
    "<Module Module=\"MainFrame\" Min=\"100\" Max=\"199\">\n"
    "  <Sub Sub=\"Num\"><IDS ID=\"101\" String=\"Open\"/><IDS ID=\"102\" String=\"Save\"/></Sub>\n"
    "  <Sub Sub=\"Menu\"><IDS ID=\"128_0\" String=\"File\"/></Sub>\n"
    "  <Sub Sub=\"Msg\"><IDS ID=\"Msg_150\" String=\"Saved\"/></Sub>\n"
    "</Module>\n"
    "<Module Module=\"Options\" Min=\"200\" Max=\"299\">\n"
    "  <Sub Sub=\"Msg\"><IDS ID=\"Msg_250\" String=\"Restart required\"/></Sub>\n"
    "</Module>\n";

// Msg_250 shows the composite path: 250 lies in 200 to 299 and selects Options, "Msg" selects the
// Sub, and the whole key is then matched against ID. Menu_150 selects MainFrame, whose "Menu"
// lacks that ID, and 300 lies in neither range.
TEST_P(LookupTest, WorkedExample) {
    load(kExampleFile);
    ExpectAll({
        ById(102, L"MainFrame", L"Save"),
        ById(102, L"Options", L""),
        ByKey(L"128_0", L"MainFrame", L"File"),
        ByKey(L"101", L"MainFrame", L"Open"),
        ByComposite(L"Msg_250", L"Restart required"),
        ByComposite(L"Msg_150", L"Saved"),
        ByComposite(L"Menu_150", L""),
        ByComposite(L"Msg_300", L""),
    });
}

TEST_P(LookupTest, NothingLoadedGivesTheEmptyStringEverywhere) {
    const wchar_t* miss = QV_GetString(1u, L"Main");
    EXPECT_STREQ(miss, L"");
    // Compares addresses, not text: the three lookups must return the very same empty string on a
    // miss, so a caller may rely on a non-null pointer.
    EXPECT_EQ(QV_GetString(L"1", L"Main"), miss);
    EXPECT_EQ(QV_GetString(L"Num_1"), miss);
}

TEST_P(LookupTest, NullArgumentsGiveTheEmptyString) {
    load(kExampleFile);
    // An ordinary miss gives the pointer to compare with, so a null argument must end exactly like
    // an unknown identifier.
    const wchar_t* miss = QV_GetString(999u, L"MainFrame");
    EXPECT_EQ(QV_GetString(101u, nullptr), miss);
    EXPECT_EQ(QV_GetString(static_cast<const wchar_t*>(nullptr), L"MainFrame"), miss);
    EXPECT_EQ(QV_GetString(L"101", nullptr), miss);
    EXPECT_EQ(QV_GetString(static_cast<const wchar_t*>(nullptr)), miss);
}

// Each entry has its own identifier, so a search that reaches too far returns a text that tells
// where it went.
TEST_P(LookupTest, ByIdentifierSearchesOnlyTheFirstNumSubOfTheFirstModule) {
    load(
        "<Other Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"before\"/></Sub></Other>\n"
        "<Module Module=\"Main\">\n"
        "  <Sub Sub=\"Text\"><IDS ID=\"2\" String=\"not numeric\"/></Sub>\n"
        "  <Sub Sub=\"Num\">\n"
        "    <IDS String=\"no id\"/><IDS ID=\"x3\" String=\"not a number\"/>\n"
        "    <IDS ID=\"3\" String=\"three\"/><IDS ID=\"-1\" String=\"all bits\"/>\n"
        "    <Other ID=\"4\" String=\"other name\"/>\n"
        "  </Sub>\n"
        "  <Sub Sub=\"Num\"><IDS ID=\"5\" String=\"second num\"/></Sub>\n"
        "</Module>\n"
        "<Module Module=\"Main\"><Sub Sub=\"Num\"><IDS ID=\"6\" "
        "String=\"second\"/></Sub></Module>\n"
        "<Module Module=\"Plain\"><Sub Sub=\"Text\"><IDS ID=\"7\" "
        "String=\"seven\"/></Sub></Module>\n"
        "<Other Module=\"Late\"><Sub Sub=\"Num\"><IDS ID=\"8\" String=\"late\"/></Sub></Other>\n");
    // Identifier 3 also shows that an entry with no ID and one with "x3" do not end the search. ID
    // "-1" and 4294967295 are the same 32-bit pattern.
    ExpectAll({
        ById(1, L"Main", L""),       // the element before the first Module is never seen
        ById(2, L"Main", L""),       // only the Sub named "Num"
        ById(3, L"Main", L"three"),  // elements without a readable ID are passed over
        ById(4294967295u, L"Main", L"all bits"),
        ById(4, L"Main", L"other name"),  // siblings of any name
        ById(5, L"Main", L""),            // only the first "Num"
        ById(6, L"Main", L""),            // only the first module of a name
        ById(7, L"Plain", L""),           // a module without "Num"
        ById(8, L"Late", L"late"),        // a later sibling of another name is a module too
        ById(3, L"main", L""),            // names are case-sensitive
    });
}

// Identifiers are 32-bit patterns whatever the C library: 4294967295 is -1, and text beyond 32
// bits is no identifier at all, rather than one the digits happen to wrap or clamp to.
TEST_P(LookupTest, IdentifiersBeyondThirtyTwoBitsAreNeverFound) {
    // The unreadable entries stand before the ones they could be mistaken for. Wrapped to 32 bits,
    // 4294967296 would be 0, -2147483649 would be 2147483647 and -4294967295 would be 1; clamped,
    // the huge one would be 4294967295. As the first match wins, any such reading would return the
    // wrong text below.
    load(
        "<Module Module=\"Main\"><Sub Sub=\"Num\">\n"
        "  <IDS ID=\"4294967296\" String=\"2^32\"/><IDS ID=\"-2147483649\" String=\"below\"/>\n"
        "  <IDS ID=\"99999999999999999999\" String=\"huge\"/>\n"
        "  <IDS ID=\"-4294967295\" String=\"negative beyond\"/>\n"
        "  <IDS ID=\"4294967295\" String=\"all bits\"/><IDS ID=\"2147483648\" String=\"top "
        "bit\"/>\n"
        "  <IDS ID=\"0\" String=\"zero\"/><IDS ID=\"2147483647\" String=\"int max\"/>\n"
        "  <IDS ID=\"1\" String=\"one\"/>\n"
        "</Sub></Module>\n");
    ExpectAll({
        ById(0xFFFFFFFFu, L"Main", L"all bits"),
        ById(0x80000000u, L"Main", L"top bit"),
        ById(0, L"Main", L"zero"),
        ById(0x7FFFFFFFu, L"Main", L"int max"),
        ById(1, L"Main", L"one"),
    });
}

// Unlike the search by identifier, this one does not stop at "Num" or at the first Sub. The key
// "k" is in A and C, and document order makes A's entry win.
TEST_P(LookupTest, ByKeySearchesEverySubOfTheModuleInOrder) {
    load(
        "<Module Module=\"Main\">\n"
        "  <Sub Sub=\"Num\"><IDS ID=\"1\" String=\"one\"/></Sub>\n"
        "  <Sub Sub=\"A\"><IDS ID=\"k\" String=\"first k\"/><IDS ID=\"only_a\" "
        "String=\"a\"/></Sub>\n"
        "  <Other><IDS ID=\"hidden\" String=\"not a Sub\"/></Other>\n"
        "  <Sub Sub=\"B\"><IDS ID=\"only_b\" String=\"b\"/></Sub>\n"
        "  <Sub Sub=\"C\"><IDS ID=\"k\" String=\"third k\"/><IDS ID=\"empty\"/></Sub>\n"
        "</Module>\n"
        "<Module Module=\"Bare\"/>\n");
    // The key "1" finds the numeric entry because ID is compared as text here. The entry "empty"
    // has no String attribute, which gives the same empty text as a miss.
    ExpectAll({
        ByKey(L"1", L"Main", L"one"),
        ByKey(L"only_b", L"Main", L"b"),
        ByKey(L"k", L"Main", L"first k"),
        ByKey(L"K", L"Main", L""),
        ByKey(L"only", L"Main", L""),  // whole text, no prefix match
        ByKey(L"hidden", L"Main", L""),
        ByKey(L"empty", L"Main", L""),
        ByKey(L"k", L"Bare", L""),
        ByKey(L"k", L"Missing", L""),
    });
}

// As by identifier: from the first Module element on, a sibling of any name is a module, the
// first of the name decides, and nothing before that first Module element is seen.
TEST_P(LookupTest, ByKeyFindsAModuleAmongTheSiblingsOfAnyNameAfterTheFirstModule) {
    load(
        "<Other Module=\"Early\"><Sub Sub=\"A\"><IDS ID=\"k\" String=\"early\"/></Sub></Other>\n"
        "<Module Module=\"Main\"><Sub Sub=\"A\"><IDS ID=\"k\" String=\"main\"/></Sub></Module>\n"
        "<Other Module=\"Late\"><Sub Sub=\"A\"><IDS ID=\"k\" String=\"late\"/></Sub></Other>\n"
        "<Module Module=\"Late\"><Sub Sub=\"A\"><IDS ID=\"k\" String=\"second\"/>"
        "<IDS ID=\"only_second\" String=\"second only\"/></Sub></Module>\n"
        "<Group Module=\"Grouped\" Min=\"1\" Max=\"9\"><Sub Sub=\"Msg\">"
        "<IDS ID=\"Msg_5\" String=\"grouped\"/></Sub></Group>\n");
    // Msg_5 would fit the range 1 to 9 of "Grouped" and is found there by module name, yet the
    // composite lookup does not consider that element.
    ExpectAll({
        ByKey(L"k", L"Early", L""), ByKey(L"k", L"Main", L"main"), ByKey(L"k", L"Late", L"late"),
        ByKey(L"only_second", L"Late", L""),  // the other-named element is the first "Late"
        ByKey(L"Msg_5", L"Grouped", L"grouped"),
        ByComposite(L"Msg_5", L""),  // ranges are read from Module elements only
    });
}

// The key is split at its last underscore: A_B_150 gives the prefix "A_B" and the number 150.
// Prefix and number only narrow the search, and the ID must still equal the whole key, so the
// entries "150" and "Msg_1500" do not answer for Msg_150.
TEST_P(LookupTest, CompositeKeySelectsModuleByRangeAndSubByPrefix) {
    load(
        "<Module Module=\"Low\" Min=\"100\" Max=\"199\">\n"
        "  <Sub Sub=\"Msg\"><IDS ID=\"Msg_150\" String=\"low\"/><IDS ID=\"Msg_1500\" String=\"x\"/>"
        "<IDS ID=\"150\" String=\"y\"/><IDS ID=\"Msg_150a\" String=\"suffix\"/></Sub>\n"
        "  <Sub Sub=\"A_B\"><IDS ID=\"A_B_150\" String=\"nested prefix\"/></Sub>\n"
        "  <Sub Sub=\"\"><IDS ID=\"_150\" String=\"empty prefix\"/></Sub>\n"
        "</Module>\n"
        "<Module Module=\"High\" Min=\"200\" Max=\"299\">\n"
        "  <Sub Sub=\"Msg\"><IDS ID=\"Msg_250\" String=\"high\"/><IDS ID=\"Msg_150\" String=\"h\"/>"
        "</Sub>\n"
        "</Module>\n"
        "<Module Module=\"Zero\" Min=\"-10\" Max=\"0\">\n"
        "  <Sub Sub=\"Msg\"><IDS ID=\"Msg_abc\" String=\"zero\"/><IDS ID=\"Msg_-5\" "
        "String=\"minus\"/>"
        "</Sub>\n"
        "</Module>\n");
    // A tail without digits counts as 0, which lies in the range -10 to 0 of "Zero", so Msg_abc is
    // found there. "Msg_" also leads to that module but has no entry in it, while "Msg" has no
    // underscore to split at. Msg_150 exists in "High" too, but 150 selects "Low".
    ExpectAll({
        ByComposite(L"Msg_250", L"high"),
        ByComposite(L"Msg_150", L"low"),
        ByComposite(L"Msg_99", L""),
        ByComposite(L"Msg_300", L""),
        ByComposite(L"Msg_", L""),
        ByComposite(L"Msg", L""),
        ByComposite(L"A_B_150", L"nested prefix"),
        ByComposite(L"_150", L"empty prefix"),
        ByComposite(L"Msg_abc", L"zero"),
        ByComposite(L"Msg_-5", L"minus"),
        ByComposite(L"Msg_150a", L"suffix"),  // number 150, matched as the whole key
        ByComposite(L"msg_150", L""),
    });
}

// The key's number is read more loosely than an ID or a range bound: a value beyond 32 bits still
// selects a module, by wrapping or clamping. The two ranges split the signed numbers at zero, so
// the module that answers shows which sign the number ended up with.
TEST_P(LookupTest, CompositeKeyNumberUses32BitWrapping) {
    load(
        "<Module Module=\"Negative\" Min=\"-2147483648\" Max=\"-1\">\n"
        "  <Sub Sub=\"K\"><IDS ID=\"K_4294967295\" String=\"max\"/>"
        "<IDS ID=\"K_99999999999\" String=\"clamped\"/><IDS ID=\"K_2147483648\" String=\"wraps\"/>"
        "<IDS ID=\"K_-99999999999\" String=\"negative clamped\"/></Sub>\n"
        "</Module>\n"
        "<Module Module=\"Positive\" Min=\"0\" Max=\"2147483647\">\n"
        "  <Sub Sub=\"K\"><IDS ID=\"K_-4294967295\" String=\"one\"/>"
        "<IDS ID=\"K_+7\" String=\"plus\"/></Sub>\n"
        "</Module>\n");
    // -99999999999 is clamped to 4294967295 as well and is not negated afterwards, so it reads as
    // -1. Negated, it would be 1 and select "Positive", which lacks the entry. By contrast
    // -4294967295 fits, and its negation modulo 2^32 is 1.
    ExpectAll({
        ByComposite(L"K_4294967295", L"max"),       // -1
        ByComposite(L"K_99999999999", L"clamped"),  // clamped to 4294967295, i.e. -1
        ByComposite(L"K_2147483648", L"wraps"),     // 2^31 reads as INT_MIN
        ByComposite(L"K_-99999999999", L"negative clamped"),
        ByComposite(L"K_-4294967295", L"one"),  // negated modulo 2^32
        ByComposite(L"K_+7", L"plus"),
    });
}

// Min, Max and the key's number are all read past leading white space, a sign only straight
// before the digits: a key selects the same module with or without the white space.
TEST_P(LookupTest, CompositeKeyNumbersAndRangesMayStartWithWhiteSpace) {
    // The tabs and the line feed are written as character references because an XML parser may
    // turn literal ones in an attribute into spaces, and the key would then no longer equal the
    // ID.
    load(
        "<Module Module=\"Spaced\" Min=\"  100\" Max=\"&#9;199\">\n"
        "  <Sub Sub=\"Msg\"><IDS ID=\"Msg_150\" String=\"plain\"/>"
        "<IDS ID=\"Msg_ 150\" String=\"space\"/><IDS ID=\"Msg_&#9;&#10; 199\" String=\"mixed\"/>"
        "<IDS ID=\"Msg_ 99\" String=\"below\"/></Sub>\n"
        "</Module>\n"
        "<Module Module=\"Signed\" Min=\" -10\" Max=\" 0\">\n"
        "  <Sub Sub=\"Msg\"><IDS ID=\"Msg_ -5\" String=\"minus\"/>"
        "<IDS ID=\"Msg_- 5\" String=\"no digits after the sign\"/>"
        "<IDS ID=\"Msg_ \" String=\"only white space\"/></Sub>\n"
        "</Module>\n"
        "<Module Module=\"Apart\" Min=\"- 1\" Max=\"1000\">\n"
        "  <Sub Sub=\"Msg\"><IDS ID=\"Msg_ 99\" String=\"unreadable min\"/></Sub>\n"
        "</Module>\n");
    // White space is skipped only to read the number. It stays part of the key, so "Msg_150" and
    // "Msg_ 150" select the same module but different entries. For 99, "Spaced" starts too high,
    // "Signed" ends at 0, and "- 1" gives "Apart" no lower bound; had it been read as 0 or -1,
    // "unreadable min" would come back.
    ExpectAll({
        ByComposite(L"Msg_150", L"plain"), ByComposite(L"Msg_ 150", L"space"),
        ByComposite(L"Msg_\t\n 199", L"mixed"),
        ByComposite(L"Msg_ 99", L""),  // 99: no readable range holds it
        ByComposite(L"Msg_ -5", L"minus"),
        ByComposite(L"Msg_- 5", L"no digits after the sign"),  // number 0
        ByComposite(L"Msg_ ", L"only white space"),            // number 0
    });
}

// A bound beyond 32 bits is as unreadable as one without digits: the module has no range.
TEST_P(LookupTest, RangeBoundsBeyondThirtyTwoBitsMakeNoRange) {
    // The modules with unreadable bounds stand before "Readable", so a bound that was wrapped or
    // clamped would win. Wrapped, 4294967305 is 9 and WideMax would hold 5; -4294967295 is 1 and
    // DeepMin would hold 5. Clamped at the top, HugeMax would hold -7.
    load(
        "<Module Module=\"AllBits\" Min=\"-5\" Max=\"4294967295\"><Sub Sub=\"K\">"
        "<IDS ID=\"K_5\" String=\"all bits\"/><IDS ID=\"K_-3\" String=\"minus three\"/>"
        "</Sub></Module>\n"
        "<Module Module=\"WideMax\" Min=\"0\" Max=\"4294967305\"><Sub Sub=\"K\">"
        "<IDS ID=\"K_5\" String=\"wide max\"/></Sub></Module>\n"
        "<Module Module=\"DeepMin\" Min=\"-4294967295\" Max=\"10\"><Sub Sub=\"K\">"
        "<IDS ID=\"K_5\" String=\"deep min\"/><IDS ID=\"K_-7\" String=\"deep\"/>"
        "</Sub></Module>\n"
        "<Module Module=\"HugeMax\" Min=\"-2147483648\" Max=\"99999999999999999999\">"
        "<Sub Sub=\"K\"><IDS ID=\"K_-7\" String=\"huge max\"/></Sub></Module>\n"
        "<Module Module=\"Readable\" Min=\"-10\" Max=\"10\"><Sub Sub=\"K\">"
        "<IDS ID=\"K_5\" String=\"readable\"/><IDS ID=\"K_-7\" String=\"minus seven\"/>"
        "</Sub></Module>\n");
    // 4294967295 is still readable as a 32-bit pattern, so AllBits runs from -5 to -1: it holds -3
    // but not 5, although it has an entry K_5.
    ExpectAll({
        ByComposite(L"K_-3", L"minus three"),  // Max is -1
        ByComposite(L"K_5", L"readable"), ByComposite(L"K_-7", L"minus seven"),
        ByKey(L"K_5", L"WideMax", L"wide max"),  // still found by name
    });
}

// The choice of module is final: once a range holds the number, later modules are not tried even
// if the first has no match. A module lacking Max, or whose Min is above its Max, holds no number
// and is passed over.
TEST_P(LookupTest, FirstModuleWhoseRangeHoldsTheNumberDecides) {
    load(
        "<Module Module=\"OnlyMin\" Min=\"0\"><Sub Sub=\"M\"><IDS ID=\"M_5\" String=\"only min\"/>"
        "</Sub></Module>\n"
        "<Module Module=\"Reversed\" Min=\"9\" Max=\"0\"><Sub Sub=\"M\"><IDS ID=\"M_5\" "
        "String=\"reversed\"/></Sub></Module>\n"
        "<Module Module=\"First\" Min=\"0\" Max=\"10\"><Sub Sub=\"M\"><IDS ID=\"M_5\" "
        "String=\"first\"/></Sub></Module>\n"
        "<Module Module=\"Second\" Min=\"0\" Max=\"10\"><Sub Sub=\"M\"><IDS ID=\"M_6\" "
        "String=\"six\"/></Sub><Sub Sub=\"N\"><IDS ID=\"N_5\" String=\"n\"/></Sub></Module>\n"
        "<Other Min=\"0\" Max=\"100\"><Sub Sub=\"O\"><IDS ID=\"O_50\" String=\"other\"/></Sub>"
        "</Other>\n");
    // M_5 passes "OnlyMin" and the range 9 to 0 before "First" takes it. M_6 and N_5 exist in
    // "Second", whose range is the same, but "First" has already been chosen.
    ExpectAll({
        ByComposite(L"M_5", L"first"),
        ByComposite(L"M_6", L""),  // the first module in range lacks the IDS
        ByComposite(L"N_5", L""),  // ... or the Sub
        ByComposite(L"O_50", L""), ById(0, L"OnlyMin", L""),
        ByKey(L"M_5", L"OnlyMin", L"only min"),  // still found by name
    });
}

// The entries hang directly under the module. All three lookups go through a Sub element, so even
// a matching ID is not found; the composite key also has no range to select a module by.
TEST_P(LookupTest, ExportLayoutWithoutSubGivesNothing) {
    load(
        "<Module Module=\"Main\"><IDS ID=\"7_0\" String=\"File\"/><IDS ID=\"100\" "
        "String=\"Open\"/></Module>\n");
    ExpectAll({
        ById(100, L"Main", L""),
        ByKey(L"7_0", L"Main", L""),
        ByComposite(L"7_0", L""),
    });
}

TEST_P(LookupTest, NonAsciiModuleNamesAndKeys) {
    load(
        "<Module Module=\"D\xC3\xA9j\xC3\xA0\" Min=\"1\" Max=\"5\"><Sub Sub=\"\xE6\x97\xA5\">"
        "<IDS ID=\"\xE6\x97\xA5_3\" String=\"ok\"/><IDS ID=\"1\" String=\"num\"/></Sub>"
        "<Sub Sub=\"Num\"><IDS ID=\"2\" String=\"two\"/></Sub></Module>\n");
    ExpectAll({
        ById(2, L"D\u00E9j\u00E0", L"two"),
        ByKey(L"\u65E5_3", L"D\u00E9j\u00E0", L"ok"),
        ByComposite(L"\u65E5_3", L"ok"),
    });
}

// Names and keys equal an attribute when their UTF-8 form does: a lone surrogate stands for
// U+FFFD, and invalid UTF-8 in the file equals no name at all.
TEST_P(LookupTest, NamesAndKeysCompareAsTheirUtf8Form) {
    load(
        "<Module Module=\"Bad\x80\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"bad\"/></Sub>"
        "<Sub Sub=\"K\"><IDS ID=\"k\x80\" String=\"bad key\"/></Sub></Module>\n"
        "<Module Module=\"Bad\xEF\xBF\xBD\"><Sub Sub=\"K\"><IDS ID=\"k\xEF\xBF\xBD\" "
        "String=\"replaced key\"/></Sub></Module>\n"
        "<Module Module=\"Two\xEF\xBF\xBD\xEF\xBF\xBD\"><Sub Sub=\"Num\"><IDS ID=\"1\" "
        "String=\"two\"/></Sub></Module>\n"
        "<Module Module=\"Face\xF0\x9F\x98\x80\" Min=\"10\" Max=\"19\">"
        "<Sub Sub=\"Num\"><IDS ID=\"1\" String=\"face\"/></Sub>"
        "<Sub Sub=\"\xEF\xBF\xBD\"><IDS ID=\"\xEF\xBF\xBD_12\" String=\"lone prefix\"/></Sub>"
        "</Module>\n");
    // One replacement stands for one lone surrogate, so the reversed pair DE00 D83D equals two
    // U+FFFD, and names with one or three do not match. U+1F600 takes two units where wchar_t has
    // 16 bits and one where it has 32; both must give the same four bytes.
    ExpectAll({
        ById(1, L"Bad\uFFFD", L""),  // the second "Bad" has no "Num"
        ByKey(L"k\uFFFD", L"Bad\uFFFD", L"replaced key"),
        ByKey(L"k\xDC00", L"Bad\xD800", L"replaced key"),
        ById(1, L"Two\xDE00\xD83D", L"two"),  // a trail before a lead is no pair
        ById(1, L"Two\uFFFD\uFFFD", L"two"),
        ById(1, L"Two\uFFFD", L""),
        ById(1, L"Two\uFFFD\uFFFD\uFFFD", L""),
        ById(1, L"Face\U0001F600", L"face"),
        ById(1, L"Face", L""),
        ByComposite(L"\xD800_12", L"lone prefix"),
        ByComposite(L"\uFFFD_12", L"lone prefix"),
    });
#if WCHAR_MAX > 0xFFFF
    // Units beyond U+10FFFF exist only where wchar_t has 32 bits.
    const std::wstring beyond = L"Two" + std::wstring(2, static_cast<wchar_t>(0x110000));
    EXPECT_STREQ(QV_GetString(1u, beyond.c_str()), L"two");
#endif
}

// Far longer than any name a file holds, so that no buffer of any size could have held them.
TEST_P(LookupTest, NamesAndKeysOfAnyLength) {
    std::string moduleUtf8;
    std::wstring module;
    // Two bytes in UTF-8 for one character, so the name has 300 characters but 600 bytes, and a
    // length taken in the wrong unit would show.
    for (int i = 0; i < 300; ++i) {
        moduleUtf8 += "\xC3\xA9";
        module += L'\u00E9';
    }
    const std::string prefixUtf8(500, 'p');
    const std::wstring prefix(500, L'p');
    load("<Module Module=\"" + moduleUtf8 +
         "\" Min=\"0\" Max=\"99\"><Sub Sub=\"Num\">"
         "<IDS ID=\"1\" String=\"one\"/></Sub><Sub Sub=\"" +
         prefixUtf8 + "\"><IDS ID=\"" + prefixUtf8 +
         "_15\" String=\"long key\"/></Sub></Module>\n");
    const std::wstring key = prefix + L"_15";
    // All characters are the same, so dropping the first simply makes the name one shorter. These
    // neighbours differ from the real names in length alone: a comparison that stopped at the
    // shorter end, or cut long text off, would find them.
    const std::wstring shorterModule = module.substr(1);
    const std::wstring longerModule = module + L'\u00E9';
    const std::wstring shorterKey = prefix.substr(1) + L"_15";
    const std::wstring longerKey = prefix + L"p_15";
    // In the composite misses 15 still lies in 0 to 99 and selects the module, so it is the Sub
    // name of 499 or 501 letters that has to fail.
    ExpectAll({
        ById(1, module.c_str(), L"one"),
        ByKey(key.c_str(), module.c_str(), L"long key"),
        ByComposite(key.c_str(), L"long key"),
        ById(1, shorterModule.c_str(), L""),
        ById(1, longerModule.c_str(), L""),
        ByKey(shorterKey.c_str(), module.c_str(), L""),
        ByKey(longerKey.c_str(), module.c_str(), L""),
        ByComposite(shorterKey.c_str(), L""),
        ByComposite(longerKey.c_str(), L""),
    });
}

TEST_P(LookupTest, AfterSwitchingTheSameCallReadsTheNewLanguage) {
    // The switch below has to persist its choice, and it fails when the machine-wide key is
    // missing.
    registry_.createSettingKey();
    app_.writeCatalogue(XmlDocument("Languages",
                                    "<Type ID=\"0\" File=\"En.xml\"/>"
                                    "<Type ID=\"1\" File=\"De.xml\"/>"));
    app_.writeLanguageFile("En.xml", OneStringLanguageFile("Open"));
    // Split because "ff" would otherwise be read as more digits of \x96.
    app_.writeLanguageFile("De.xml", OneStringLanguageFile("\xC3\x96"
                                                           "ffnen"));
    ASSERT_EQ(QV_LoadQarvel(), 1);
    const wchar_t* english = QV_GetString(1u, L"Main");
    ASSERT_EQ(QV_SetLanguage(1), 1);
    EXPECT_STREQ(QV_GetString(1u, L"Main"), L"\u00D6ffnen");
    // The pointer taken before the switch must still read the old text, so a switch may neither
    // free nor overwrite strings already handed out.
    EXPECT_STREQ(english, L"Open");
}

// Bool() supplies false and true. The names appear in the test's full name, so a failure tells at
// once which of the two searches it came from.
INSTANTIATE_TEST_SUITE_P(WalkAndIndex, LookupTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Index" : "Walk";
                         });

}  // namespace
}  // namespace qarvel_test
