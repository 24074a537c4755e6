// Texts leave the library through five rotating result slots of 1023 characters.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "language_fixture.h"
#include "qarvel.h"

namespace qarvel_test {
namespace {

// Loads small language files with one module, "Main", and one Sub, "Num", and studies the pointers
// that lookups return. The helper builds the elements, the fixture wraps and loads them, and the
// tests keep the raw pointers uncopied, since their addresses show which slot was used and their
// contents whether it was overwritten. The order and number of lookups are part of each slot test:
// an added hit moves the rotation on.
std::string Ids(int id, const std::string& text) {
    return "<IDS ID=\"" + std::to_string(id) + "\" String=\"" + text + "\"/>";
}

class ResultSlotTest : public LanguageFixture {
protected:
    void loadStrings(const std::string& idsElements) {
        app_.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"Slots.xml\"/>"));
        app_.writeLanguageFile("Slots.xml",
                               XmlDocument("Language", "<Module Module=\"Main\"><Sub Sub=\"Num\">" +
                                                           idsElements + "</Sub></Module>"));
        ASSERT_EQ(QV_LoadQarvel(), 1);
    }
    static const wchar_t* Lookup(unsigned int id) { return QV_GetString(id, L"Main"); }
};

TEST_F(ResultSlotTest, SixthResultOverwritesTheFirst) {
    loadStrings(Ids(1, "one") + Ids(2, "two") + Ids(3, "three") + Ids(4, "four") + Ids(5, "five") +
                Ids(6, "six"));
    const wchar_t* results[6];
    for (unsigned int id = 1; id <= 6; ++id) {
        results[id - 1] = Lookup(id);
    }
    // Compares addresses: the sixth hit has come round to the slot of the first, while the four
    // checked below still hold their own texts.
    EXPECT_EQ(results[0], results[5]);
    EXPECT_STREQ(results[0], L"six");
    EXPECT_STREQ(results[1], L"two");
    EXPECT_STREQ(results[2], L"three");
    EXPECT_STREQ(results[3], L"four");
    EXPECT_STREQ(results[4], L"five");
}

TEST_F(ResultSlotTest, ShorterTextLeavesNoRemnantOfTheLongerOne) {
    loadStrings(Ids(1, "a rather long text") + Ids(2, "x") + Ids(3, "short"));
    const wchar_t* first = Lookup(1);
    // Four hits use up the remaining slots, so the next one lands in the first again.
    for (int i = 0; i < 4; ++i) {
        Lookup(2);
    }
    const wchar_t* reused = Lookup(3);
    ASSERT_EQ(first, reused);
    // The long text has 18 characters. "short" with its terminator fills 6 of them, and the other
    // 12 must be zero, not just hidden behind the terminator.
    EXPECT_EQ(std::wstring(reused, reused + 18), std::wstring(L"short", 6) + std::wstring(12, 0));
}

TEST_F(ResultSlotTest, MissesReturnOneConstantAndLeaveTheSlotsAlone) {
    loadStrings(Ids(1, "one") + Ids(2, "two"));
    const wchar_t* one = Lookup(1);
    const wchar_t* miss = Lookup(99);
    EXPECT_STREQ(miss, L"");
    EXPECT_EQ(QV_GetString(L"nothing", L"Main"), miss);
    EXPECT_EQ(QV_GetString(L"Num_99"), miss);
    for (int i = 0; i < 10; ++i) {
        Lookup(99);
    }
    // Four hits later the first slot is still intact: the misses used none.
    for (int i = 0; i < 4; ++i) {
        Lookup(2);
    }
    EXPECT_STREQ(one, L"one");
}

TEST_F(ResultSlotTest, EmptyStringOfAFoundElementTakesASlot) {
    // Element 1 has no String attribute and element 2 an empty one. Both count as found, so each
    // takes a slot of its own.
    loadStrings("<IDS ID=\"1\"/>" + Ids(2, "") + Ids(3, "three"));
    const wchar_t* miss = Lookup(99);
    const wchar_t* absent = Lookup(1);
    const wchar_t* empty = Lookup(2);
    EXPECT_STREQ(absent, L"");
    EXPECT_STREQ(empty, L"");
    EXPECT_NE(absent, miss);
    EXPECT_NE(empty, miss);
    EXPECT_NE(absent, empty);
    const wchar_t* third = Lookup(3);
    Lookup(3);
    Lookup(3);
    EXPECT_EQ(Lookup(3), absent);  // the sixth result reuses the slot of the first
    EXPECT_STREQ(third, L"three");
}

TEST_F(ResultSlotTest, LongTextIsCutTo1023Characters) {
    const std::string text(1500, 'a');
    // The second text fits exactly and must come back whole, which catches a limit that is one too
    // low.
    loadStrings(Ids(1, text) + Ids(2, std::string(1023, 'b')));
    EXPECT_EQ(std::wstring(Lookup(1)), std::wstring(1023, L'a'));
    EXPECT_EQ(std::wstring(Lookup(2)), std::wstring(1023, L'b'));
}

TEST_F(ResultSlotTest, CutNeverSplitsASurrogatePair) {
    // U+1F600 at positions 1022-1023 when wchar_t is UTF-16; one unit at 1022 when UTF-32.
    loadStrings(Ids(1, std::string(1022, 'a') + "\xF0\x9F\x98\x80" + "tail"));
    const std::wstring expected = sizeof(wchar_t) == 2
                                      ? std::wstring(1022, L'a')
                                      : std::wstring(1022, L'a') + static_cast<wchar_t>(0x1F600);
    EXPECT_EQ(std::wstring(Lookup(1)), expected);
}

TEST_F(ResultSlotTest, NonAsciiTextArrivesAsWideText) {
    // The literal is split after \x9C because a hex escape takes in the hex digits that follow,
    // and "be" would be read as part of it.
    loadStrings(Ids(1,
                    "\xC3\x9C"
                    "bersicht \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80") +
                Ids(2, "broken \xC3 sequence"));
    EXPECT_EQ(std::wstring(Lookup(1)), L"\u00DCbersicht \u65E5\u672C \U0001F600");
    EXPECT_EQ(std::wstring(Lookup(2)), L"broken \uFFFD sequence");
}

}  // namespace
}  // namespace qarvel_test
