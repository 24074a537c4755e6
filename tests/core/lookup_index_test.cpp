// The lookup index answers every lookup as the walk does, hits and misses alike, on files shaped
// like the product's and on hostile ones; it follows the loaded file and goes when switched off.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "bromix.h"
#include "generated_language_files.h"
#include "language_fixture.h"
#include "qarvel.h"

namespace qarvel_test {
namespace {

// Asks the same lookups with the lookup index off and on, and compares what comes back. A Probe is
// one question and an Answer a copy of its result; lists of the two stay aligned by position, so
// that a differing answer can be reported with its question. The comparing tests differ in where
// their probes come from: a generated model, a few fixed entries, or a cross product of the texts
// quoted in a file and of some that are not. The index switch and the loaded document are state
// kept inside the library, so the comparison leaves the switch off and the fixture turns it off
// again after a test. The lifetime tests instead keep the loaded texts known and change the
// document or the switch around them.
struct Probe {
    enum Kind { kById, kByKey, kByCompositeKey };
    Kind kind;
    unsigned int id;
    std::optional<std::wstring> key;
    std::optional<std::wstring> module;

    std::string describe() const {
        const auto shown = [](const std::optional<std::wstring>& text) {
            // Sixty characters are enough to recognise a probe, while some probed texts run to
            // 3000. A missing value prints as null without quotes, which keeps it apart from an
            // empty text and from the text "null".
            return text ? "\"" + BX_Unicode2Utf8(text->substr(0, 60)) + "\"" : std::string("null");
        };
        switch (kind) {
            case kById:
                return "id " + std::to_string(id) + " in " + shown(module);
            case kByKey:
                return "key " + shown(key) + " in " + shown(module);
            case kByCompositeKey:
                return "composite key " + shown(key);
        }
        return "?";
    }
};

// The three builders fill the fields their lookup does not use with 0 or nullopt, so a probe holds
// just the arguments that are passed on. A module or key given as nullopt reaches the library as a
// null pointer, an empty one as a pointer to an empty string.
Probe ById(unsigned int id, std::optional<std::wstring> module) {
    return {Probe::kById, id, std::nullopt, std::move(module)};
}
Probe ByKey(std::optional<std::wstring> key, std::optional<std::wstring> module) {
    return {Probe::kByKey, 0, std::move(key), std::move(module)};
}
Probe ByComposite(std::optional<std::wstring> key) {
    return {Probe::kByCompositeKey, 0, std::move(key), std::nullopt};
}

// A miss is the empty-string constant; a hit is a slot, even with an empty text.
struct Answer {
    bool hit;
    std::wstring text;

    // The text alone cannot decide: a found element with an empty String and a miss both read as
    // "", and differ in the hit flag.
    bool operator==(const Answer& other) const { return hit == other.hit && text == other.text; }
    std::string describe() const {
        return hit ? "\"" + BX_Unicode2Utf8(text.substr(0, 60)) + "\"" : std::string("miss");
    }
};

Answer Ask(const Probe& probe) {
    // A null composite key is a sure miss, so its result supplies the address that the other
    // results are compared with. The cast gives the argument the pointer type of the overload that
    // takes a key alone.
    const wchar_t* const miss = QV_GetString(static_cast<const wchar_t*>(nullptr));
    // These pointers borrow from the probe's strings, which outlive the call because the probe is
    // held by reference.
    const wchar_t* key = probe.key ? probe.key->c_str() : nullptr;
    const wchar_t* module = probe.module ? probe.module->c_str() : nullptr;
    const wchar_t* result = miss;
    switch (probe.kind) {
        case Probe::kById:
            result = QV_GetString(probe.id, module);
            break;
        case Probe::kByKey:
            result = QV_GetString(key, module);
            break;
        case Probe::kByCompositeKey:
            result = QV_GetString(key);
            break;
    }
    // Hit or miss is decided by address, not by content. The second member copies the text into a
    // std::wstring at once; a list of raw pointers would not do, since the library reuses a small
    // set of result slots and later lookups would overwrite earlier answers.
    return {result != miss, result};
}

// Answers come back in the order of the probes, one for one. The callers rely on this when they
// use the same index into both lists.
std::vector<Answer> AskAll(const std::vector<Probe>& probes) {
    std::vector<Answer> answers;
    answers.reserve(probes.size());
    for (const Probe& probe : probes) {
        answers.push_back(Ask(probe));
    }
    return answers;
}

// Asks every probe by the walk, then with the index twice (while it is built, then built), and
// fails for each probe whose answers differ. Returns the walk's answers.
std::vector<Answer> ExpectIndexAnswersAsTheWalk(const std::vector<Probe>& probes) {
    // The walk is asked first and serves as the measure for both indexed passes. Switching
    // explicitly, rather than relying on the state left behind, keeps the first pass a walk
    // whatever ran before.
    QV_UseLookupIndex(0);
    const std::vector<Answer> walked = AskAll(probes);
    QV_UseLookupIndex(1);
    const std::vector<Answer> building = AskAll(probes);
    const std::vector<Answer> built = AskAll(probes);
    QV_UseLookupIndex(0);
    std::size_t differences = 0;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        // Going through pointers avoids copying the long lists, and lets the address tell which of
        // the two passes an answer belongs to when the message is written.
        for (const std::vector<Answer>* indexed : {&building, &built}) {
            // The counter rises for each difference, but only the first 20 are printed. A probe
            // that differs in both passes counts twice, so the total in the final check can exceed
            // the number of probes concerned.
            if (!((*indexed)[i] == walked[i]) && ++differences <= 20) {
                ADD_FAILURE() << probes[i].describe() << ": walk " << walked[i].describe()
                              << ", index " << (*indexed)[i].describe()
                              << (indexed == &built ? " (built)" : " (building)");
            }
        }
    }
    EXPECT_EQ(differences, 0u) << "of " << probes.size() << " lookups";
    return walked;
}

class LookupIndexTest : public LanguageFixture {
protected:
    // A failed ASSERT leaves the test body early, past any switching off at its end. Since the
    // switch also survives unloading, it is reset here so that the next test does not start with
    // the index on.
    void TearDown() override {
        QV_UseLookupIndex(0);
        LanguageFixture::TearDown();
    }
};

// ---- Files shaped like the product's --------------------------------------------------------

TEST_F(LookupIndexTest, GeneratedFilesAnswerAsTheWalkForEveryEntry) {
    for (const int idsCount : {1000, 10000}) {
        SCOPED_TRACE(std::to_string(idsCount) + " texts");
        // The model is the source of both sides: it is written out as the language file, and the
        // expected texts are read straight from it. The expectations therefore do not depend on
        // the library's own parsing.
        const qarvel_bench::LanguageModel model =
            qarvel_bench::GenerateLanguageModel(idsCount, 0x1D5u + static_cast<unsigned>(idsCount));
        app_.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"Generated.xml\"/>"));
        app_.writeLanguageFile("Generated.xml", qarvel_bench::ToXml(model));
        ASSERT_EQ(QV_LoadQarvel(), 1);

        // Every entry by all three lookups, with the text the model gives it; a miss is "".
        std::vector<Probe> probes;
        // Runs parallel to probes, so a push to one needs a push to the other or the later pairs
        // shift. nullopt means that a miss is expected, which is not the same as an expected empty
        // text.
        std::vector<std::optional<std::wstring>> texts;
        for (const qarvel_bench::ModuleModel& module : model.modules) {
            const std::wstring name = BX_Utf82Unicode(module.name);
            for (const qarvel_bench::SubModel& sub : module.subs) {
                for (const qarvel_bench::IdsEntry& entry : sub.entries) {
                    const std::wstring id = BX_Utf82Unicode(entry.id);
                    const std::wstring text = BX_Utf82Unicode(entry.text);
                    const bool numeric = sub.name == "Num";
                    // Entries of the Sub "Num" have plain numbers as IDs, which is what makes
                    // std::stoul usable on them; on an ID such as "Msg_150" it would throw.
                    if (numeric) {
                        probes.push_back(ById(std::stoul(entry.id), name));
                        texts.push_back(text);
                    }
                    probes.push_back(ByKey(id, name));
                    texts.push_back(text);
                    // A plain number carries no prefix naming a Sub, so asking for it as a
                    // composite key has to miss although the same ID is found once the module is
                    // given. Entries of the other Subs are expected by both kinds of key.
                    probes.push_back(ByComposite(id));
                    texts.push_back(numeric ? std::nullopt : std::optional<std::wstring>(text));
                }
            }
            // Misses: past the identifiers and keys, another module's name, another case.
            const std::wstring past = std::to_wstring(module.max + 1);
            // With a module maximum of 1999, for example, the keys are "Menu_2000", "Msg_20000"
            // and "2000": two just past the range, and one with a further digit appended.
            for (const std::wstring& key : {L"Menu_" + past, L"Msg_" + past + L"0", past}) {
                probes.push_back(ByKey(key, name));
                texts.push_back(std::nullopt);
            }
            // The maximum itself is asked as an identifier and expected to miss, so this relies on
            // the generator giving no "Num" entry that number. The next probe uses the minimum
            // with one letter added to the module name, which a comparison by prefix would wrongly
            // accept.
            probes.push_back(ById(static_cast<unsigned int>(module.max), name));
            texts.push_back(std::nullopt);
            probes.push_back(ById(static_cast<unsigned int>(module.min), name + L"x"));
            texts.push_back(std::nullopt);
            probes.push_back(ByKey(L"Msg_" + std::to_wstring(module.min), L"mainframe"));
            texts.push_back(std::nullopt);
            // "Num_" in front of a number does not turn a numeric entry into one that a composite
            // key finds, even where that number begins the module's range.
            probes.push_back(ByComposite(L"Num_" + std::to_wstring(module.min)));
            texts.push_back(std::nullopt);
        }
        // Composite keys with numbers expected to have no entry, with a letter after the number,
        // and with no number at all. They are asked once per file, since no module takes part in
        // the question.
        for (const wchar_t* key : {L"Msg_999", L"Msg_99999999", L"Msg_1000x", L"Msg_"}) {
            probes.push_back(ByComposite(key));
            texts.push_back(std::nullopt);
        }

        // Two checks build on each other: the index must agree with the walk here, and the walk
        // must agree with the model below. Together they tie the index to the model's texts, and a
        // failure shows which of the two links broke.
        const std::vector<Answer> walked = ExpectIndexAnswersAsTheWalk(probes);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < probes.size(); ++i) {
            // An entry whose text is empty gives {true, ""}, a planned miss {false, ""}. Printing
            // stops after five wrong answers while the count goes on.
            const Answer expected{texts[i].has_value(), texts[i].value_or(L"")};
            if (!(walked[i] == expected) && ++wrong <= 5) {
                ADD_FAILURE() << probes[i].describe() << ": " << walked[i].describe()
                              << " instead of " << expected.describe();
            }
        }
        EXPECT_EQ(wrong, 0u);
        // Drops the document before the next, larger file is written and loaded under the same
        // name.
        QV_UnloadQarvel();
    }
}

// The translators' tool marks translations for review with attributes of their own on the IDS
// element; the library answers as if they were not there, by either way of finding.
TEST_F(LookupIndexTest, ReviewAttributesChangeNoAnswer) {
    // Both variants come from one template, so they differ in nothing but the marks. Three marks
    // stand before the ID and two after the String, which covers a reader that goes by attribute
    // position from either side. Taking the first attribute value for the ID would show at once,
    // as "needed" would then find an entry.
    const auto file = [](bool marked) {
        // Placed first, with values that are IDs, keys and texts of other entries.
        const auto mark = [marked](const std::string& previous) {
            return marked ? "Review=\"needed\" ReviewReference=\"" + previous + "\" "
                          : std::string();
        };
        return XmlDocument("Language",
                           "<Module Module=\"Main\" Min=\"100\" Max=\"199\">\n"
                           "<Sub Sub=\"Num\"><IDS " +
                               mark("102") +
                               "ID=\"101\" String=\"Oeffnen\"/>"
                               "<IDS ID=\"102\" String=\"Speichern\" " +
                               mark("Oeffnen") +
                               "/></Sub>\n"
                               "<Sub Sub=\"Menu\"><IDS " +
                               mark("128_1") +
                               "ID=\"128_0\" String=\"Datei\"/></Sub>\n"
                               "<Sub Sub=\"Msg\"><IDS " +
                               mark("Msg_151") +
                               "ID=\"Msg_150\" String=\"Gespeichert\"/>"
                               "<IDS ID=\"Msg_151\" String=\"\" " +
                               mark("Saved") +
                               "/></Sub>\n"
                               "</Module>\n");
    };
    const std::vector<Probe> probes = {
        ById(101, L"Main"),         ById(102, L"Main"),        ById(128, L"Main"),
        ByKey(L"101", L"Main"),     ByKey(L"128_0", L"Main"),  ByKey(L"128_1", L"Main"),
        ByKey(L"Msg_150", L"Main"), ByKey(L"needed", L"Main"), ByComposite(L"Msg_150"),
        ByComposite(L"Msg_151"),    ByComposite(L"Msg_152"),   ByComposite(L"Menu_128_0"),
    };
    // Position by position the answers to the probes above. Msg_151 exists with an empty String
    // and is a hit, whereas Msg_152 is a miss with the same text. 128 misses as an identifier
    // because the element's ID is "128_0", and "Menu_128_0" misses because that ID is stored
    // without the prefix.
    const std::vector<Answer> expected = {
        {true, L"Oeffnen"},     {true, L"Speichern"}, {false, L""},           {true, L"Oeffnen"},
        {true, L"Datei"},       {false, L""},         {true, L"Gespeichert"}, {false, L""},
        {true, L"Gespeichert"}, {true, L""},          {false, L""},           {false, L""},
    };
    std::vector<std::vector<Answer>> answers;
    // The plain file goes first, so answers[0] belongs to it and answers[1] to the marked one.
    // Both are held against the expected list, not just against each other, so a mistake common to
    // both still shows.
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked" : "plain");
        app_.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"Strings.xml\"/>"));
        app_.writeLanguageFile("Strings.xml", file(marked));
        ASSERT_EQ(QV_LoadQarvel(), 1);
        answers.push_back(ExpectIndexAnswersAsTheWalk(probes));
        QV_UnloadQarvel();
    }
    for (std::size_t i = 0; i < probes.size(); ++i) {
        EXPECT_EQ(answers[0][i], expected[i])
            << probes[i].describe() << ": " << answers[0][i].describe();
        EXPECT_EQ(answers[1][i], expected[i])
            << probes[i].describe() << ": " << answers[1][i].describe();
    }
}

// ---- Hostile files --------------------------------------------------------------------------

// The attribute values of a file, as keys and module names reach them.
std::vector<std::wstring> QuotedTexts(const std::string& xml) {
    std::vector<std::wstring> texts;
    for (std::size_t open = xml.find('"'); open != std::string::npos;) {
        const std::size_t close = xml.find('"', open + 1);
        if (close == std::string::npos) {
            break;
        }
        texts.push_back(BX_Utf82Unicode(xml.substr(open + 1, close - open - 1)));
        open = xml.find('"', close + 1);
    }
    return texts;
}

// Every name and key against every name, and every identifier, the null ones among them.
std::vector<Probe> CrossProbes(const std::vector<std::wstring>& texts) {
    std::vector<std::optional<std::wstring>> values(texts.begin(), texts.end());
    values.push_back(std::nullopt);
    // The large values are the ends of the signed 32-bit range and -1 seen as unsigned, where a
    // signed and an unsigned comparison part ways.
    std::vector<unsigned int> ids = {0u, 1u, 2u, 5u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    for (const std::wstring& text : texts) {
        // Reads a leading number and ignores the rest: "7abc" gives 7, a text without a number
        // gives 0, and "-1" wraps to 0xFFFFFFFF. For "4294967296" the result depends on the width
        // of unsigned long: 0 after the cast where it has 64 bits, 0xFFFFFFFF where it has 32 and
        // the conversion clamps.
        ids.push_back(static_cast<unsigned int>(std::wcstoul(text.c_str(), nullptr, 10)));
    }
    std::vector<Probe> probes;
    for (const std::optional<std::wstring>& module : values) {
        for (const unsigned int id : ids) {
            probes.push_back(ById(id, module));
        }
        for (const std::optional<std::wstring>& key : values) {
            probes.push_back(ByKey(key, module));
        }
    }
    for (const std::optional<std::wstring>& key : values) {
        probes.push_back(ByComposite(key));
    }
    return probes;
}

// The unit is a string rather than a character, since one character can take several units: an
// emoji is two wchar_t in UTF-16. The overload for bytes repeats whole UTF-8 sequences in the same
// way.
std::wstring Repeated(const std::wstring& unit, std::size_t count) {
    std::wstring text;
    for (std::size_t i = 0; i < count; ++i) {
        text += unit;
    }
    return text;
}
std::string Repeated(const std::string& unit, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += unit;
    }
    return text;
}

// Names and keys that no attribute of a file spells as such: lone surrogates, U+FFFD, texts
// longer than any buffer a lookup might convert them into.
std::vector<std::wstring> HostileTexts() {
    const wchar_t lead = static_cast<wchar_t>(0xD800);
    const wchar_t trail = static_cast<wchar_t>(0xDC00);
    // Several texts have a counterpart in the UTF-8 file below, which would match if a lone
    // surrogate were converted to U+FFFD: "Bad", "k" and "_12" each with one such unit, and "Two"
    // with a trail followed by a lead, an order that forms no pair. Whatever the walk makes of
    // them, the index has to make the same.
    std::vector<std::wstring> texts = {
        L"",
        L"_",
        L"__",
        L"Num",
        L"num",
        L"Msg_",
        L"_0",
        L"Msg_ 7",
        L"Msg_-0",
        std::wstring(1, lead),
        std::wstring(1, trail),
        L"Bad" + std::wstring(1, lead),
        L"k" + std::wstring(1, trail),
        std::wstring(1, lead) + L"_12",
        L"\uFFFD_12",
        L"Two" + std::wstring(1, trail) + std::wstring(1, lead),
        L"Face\U0001F600",
        std::wstring(300, L'_'),
        std::wstring(3000, L'x') + L"_1",
    };
#if WCHAR_MAX > 0xFFFF
    // One past the last Unicode code point. It needs a wchar_t wider than 16 bits: cut to 16 it
    // would become 0 and end the C string after "Bad".
    texts.push_back(L"Bad" + std::wstring(1, static_cast<wchar_t>(0x110000)));
#endif
    return texts;
}

// The member modules holds sibling elements without a root around them. extraTexts adds names and
// keys that scanning the quotes cannot yield, such as decoded entities or near misses of a long
// name, and what labels the failures of one file.
struct HostileFile {
    const char* what;
    std::string modules;
    std::vector<std::wstring> extraTexts;
};

std::vector<HostileFile> HostileFiles() {
    // Names and keys on either side of what a lookup converts into its buffer: 256 units.
    const std::string e256 = Repeated("\xC3\xA9", 256);
    // One wide unit per character but two bytes in UTF-8, so 256 and 257 of them lie around the
    // limit when counted in units and well past it when counted in bytes.
    const std::string e257 = Repeated("\xC3\xA9", 257);
    // The key adds "_115" to the prefix: 252 + 4 makes 256 units and 253 + 4 makes 257. The number
    // 115 lies within the module's range of 100 to 199, so the range does not rule the keys out
    // before their length matters.
    const std::string p252(252, 'p');
    const std::string p253(253, 'p');
    // 256 characters outside the basic plane: 256 units where wchar_t has 32 bits, but 512 where
    // it has 16, and 1024 bytes in UTF-8.
    const std::string faces256 = Repeated("\xF0\x9F\x98\x80", 256);
    // 1500 characters, more than the 1023 that a result holds, so the cut made on the way out is
    // compared as well.
    const std::string longText = Repeated("0123456789", 150);
    // The emoji starts at position 1022, counted from 0. In UTF-16 its second half would be the
    // 1024th unit and falls outside a result, so the pair sits right on the cut.
    const std::string cutAtPair = std::string(1022, 'a') + "\xF0\x9F\x98\x80" + "tail";
    // Where several elements could answer one question, their texts differ, because a wrong pick
    // shows only through its text; new duplicates need distinct texts too. ID 1 in "Dup", for
    // instance, reads "first one", "again" or "second num one" depending on the element taken.
    // "A_B_9" stands under both "A" and "A_B", so the place where a key is split matters, and 55
    // lies in the ranges of both "Over" modules, 40 to 60 and 55 to 70.
    return {
        {"duplicate modules, Subs and IDs",
         "<Module Module=\"Dup\" Min=\"1\" Max=\"50\">\n"
         "  <Sub Sub=\"Num\"><IDS ID=\"1\" String=\"first one\"/><IDS ID=\"1\" String=\"again\"/>"
         "<IDS ID=\"01\" String=\"leading zero\"/><IDS ID=\"2\" String=\"two\"/></Sub>\n"
         "  <Sub Sub=\"Num\"><IDS ID=\"3\" String=\"second num\"/><IDS ID=\"1\" "
         "String=\"second num one\"/></Sub>\n"
         "  <Sub Sub=\"Msg\"><IDS ID=\"Msg_5\" String=\"msg five\"/><IDS ID=\"Msg_5\" "
         "String=\"msg five again\"/><IDS ID=\"1\" String=\"key one in msg\"/></Sub>\n"
         "  <Sub Sub=\"Msg\"><IDS ID=\"Msg_6\" String=\"second msg six\"/><IDS ID=\"Msg_5\" "
         "String=\"second msg five\"/></Sub>\n"
         "  <Sub Sub=\"Menu\"><IDS ID=\"Msg_7\" String=\"msg key in menu\"/><IDS ID=\"Menu_7\" "
         "String=\"menu seven\"/><IDS ID=\"Menu_7_1\" String=\"deeper\"/></Sub>\n"
         "  <Sub Sub=\"A\"><IDS ID=\"A_B_9\" String=\"not A's\"/><IDS ID=\"A_9\" "
         "String=\"a\"/></Sub>\n"
         "  <Sub Sub=\"A_B\"><IDS ID=\"A_B_9\" String=\"a b\"/><IDS ID=\"A_9\" "
         "String=\"x\"/></Sub>\n"
         "</Module>\n"
         "<Module Module=\"Dup\" Min=\"1\" Max=\"50\"><Sub Sub=\"Num\"><IDS ID=\"4\" "
         "String=\"second module\"/></Sub><Sub Sub=\"Msg\"><IDS ID=\"Msg_8\" String=\"second "
         "module msg\"/></Sub></Module>\n"
         "<Module Module=\"Over\" Min=\"40\" Max=\"60\"><Sub Sub=\"Msg\"><IDS ID=\"Msg_45\" "
         "String=\"overlap\"/><IDS ID=\"Msg_55\" String=\"fifty-five\"/></Sub></Module>\n"
         "<Module Module=\"Over\" Min=\"55\" Max=\"70\"><Sub Sub=\"Msg\"><IDS ID=\"Msg_65\" "
         "String=\"second over\"/></Sub></Module>\n",
         {}},
        {"elements of other names between and after",
         "<Other Module=\"Early\" Min=\"0\" Max=\"1000\"><Sub Sub=\"Num\"><IDS ID=\"1\" "
         "String=\"early\"/></Sub></Other>\n"
         "<Module Module=\"Main\" Min=\"100\" Max=\"199\">\n"
         "  <Note ID=\"1\" String=\"before the first Sub\"/>\n"
         "  <Sub Sub=\"Num\"><Note ID=\"1\" String=\"before the first IDS\"/>"
         "<IDS ID=\"2\" String=\"two\"/><Note ID=\"1\" String=\"note after IDS\"/>"
         "<IDS ID=\"3\" String=\"three\"/>text<Other ID=\"4\"/><!-- c --><Other ID=\"2\" "
         "String=\"late two\"/></Sub>\n"
         "  <Other Sub=\"Num\"><IDS ID=\"5\" String=\"other-named num\"/></Other>\n"
         "  <Other Sub=\"Msg\"><IDS ID=\"Msg_150\" String=\"not a Sub\"/></Other>\n"
         "  <Sub Sub=\"Msg\"><Other ID=\"Msg_150\" String=\"before IDS\"/><IDS ID=\"Msg_151\" "
         "String=\"ids\"/><Other ID=\"Msg_150\" String=\"other after IDS\"/></Sub>\n"
         "  <Sub Sub=\"Tail\"/>\n"
         "  <Sub Sub=\"NoIds\"><Other ID=\"NoIds_1\" String=\"no IDS child\"/></Sub>\n"
         "</Module>\n"
         "<!-- between -->\n"
         "<Other Module=\"Late\" Min=\"0\" Max=\"1000\"><Sub Sub=\"Num\"><IDS ID=\"7\" "
         "String=\"late\"/></Sub><Sub Sub=\"Msg\"><IDS ID=\"Msg_500\" "
         "String=\"late msg\"/></Sub></Other>\n"
         "<Module Module=\"Late\"><Sub Sub=\"Num\"><IDS ID=\"7\" String=\"second late\"/></Sub>"
         "</Module>\n"
         "<Module Module=\"Ranged\" Min=\"200\" Max=\"299\"><Sub Sub=\"Msg\"><IDS ID=\"Msg_250\" "
         "String=\"ranged\"/></Sub></Module>\n"
         "text after\n"
         "<Other Module=\"Trailing\"><Sub Sub=\"Num\"><IDS ID=\"8\" String=\"trailing\"/></Sub>"
         "</Other>\n",
         {}},
        {"white space, signs and out-of-range values",
         "<Module Module=\"Num\" Min=\" 0\" Max=\"+100\">\n"
         "  <Sub Sub=\"Num\"><IDS ID=\" 5\" String=\"space five\"/><IDS ID=\"+6\" "
         "String=\"plus six\"/><IDS ID=\"-0\" String=\"minus zero\"/><IDS ID=\"7abc\" "
         "String=\"seven abc\"/><IDS ID=\"&#9;8\" String=\"tab eight\"/><IDS ID=\"4294967296\" "
         "String=\"2^32\"/><IDS ID=\"-2147483649\" String=\"below\"/><IDS ID=\"-1\" "
         "String=\"minus one\"/><IDS ID=\"4294967295\" String=\"all bits again\"/>"
         "<IDS ID=\"2147483648\" String=\"top bit\"/><IDS ID=\"-2147483648\" String=\"int min\"/>"
         "<IDS ID=\"0x10\" String=\"hex\"/><IDS ID=\"\" String=\"empty\"/><IDS ID=\" \" "
         "String=\"space\"/><IDS ID=\"- 9\" String=\"sign apart\"/>"
         "<IDS ID=\"99999999999999999999\" String=\"huge\"/><IDS ID=\"000000000000000000010\" "
         "String=\"ten\"/><IDS ID=\"10\" String=\"ten again\"/></Sub>\n"
         "  <Sub Sub=\"K\"><IDS ID=\"K_ 5\" String=\"k space\"/><IDS ID=\"K_+5\" String=\"k "
         "plus\"/><IDS ID=\"K_5\" String=\"k five\"/><IDS ID=\"K_-0\" String=\"k minus zero\"/>"
         "<IDS ID=\"K_0\" String=\"k zero\"/><IDS ID=\"K_\" String=\"k nothing\"/>"
         "<IDS ID=\"K_05\" String=\"k zero five\"/><IDS ID=\"K_abc\" String=\"k abc\"/></Sub>\n"
         "</Module>\n"
         "<Module Module=\"Wrap\" Min=\"-2147483648\" Max=\"-1\"><Sub Sub=\"K\">"
         "<IDS ID=\"K_4294967295\" String=\"max\"/><IDS ID=\"K_99999999999\" String=\"clamped\"/>"
         "<IDS ID=\"K_2147483648\" String=\"wraps\"/><IDS ID=\"K_-99999999999\" "
         "String=\"negative clamped\"/><IDS ID=\"K_-4294967295\" String=\"one\"/></Sub></Module>\n"
         "<Module Module=\"Bad\" Min=\"1\" Max=\"4294967296\"><Sub Sub=\"K\"><IDS ID=\"K_1\" "
         "String=\"bad range\"/></Sub></Module>\n"
         "<Module Module=\"Rev\" Min=\"10\" Max=\"5\"><Sub Sub=\"K\"><IDS ID=\"K_7\" "
         "String=\"reversed\"/></Sub></Module>\n"
         "<Module Module=\"Spaced\" Min=\"&#9; 200\" Max=\" 299x\"><Sub Sub=\"K\">"
         "<IDS ID=\"K_ 250\" String=\"spaced\"/><IDS ID=\"K_250\" String=\"plain\"/></Sub>"
         "</Module>\n",
         {L"K_\t\n 250", L"K_-5", L"K_4294967296", L"K_-2147483648"}},
        {"invalid and non-ASCII UTF-8",
         "<Module Module=\"Bad\x80\" Min=\"1\" Max=\"9\"><Sub Sub=\"Num\"><IDS ID=\"1\" "
         "String=\"bad \xC3 text\"/></Sub><Sub Sub=\"K\xFF\"><IDS ID=\"K\xFF_3\" "
         "String=\"bad prefix\"/></Sub><Sub Sub=\"K\"><IDS ID=\"K_\xFF\" String=\"bad tail\"/>"
         "</Sub></Module>\n"
         "<Module Module=\"Bad\xEF\xBF\xBD\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"replaced\"/>"
         "</Sub><Sub Sub=\"K\"><IDS ID=\"k\xEF\xBF\xBD\" String=\"replaced key\"/>"
         "<IDS ID=\"k\x80\" String=\"bad key\"/></Sub></Module>\n"
         "<Module Module=\"Two\xEF\xBF\xBD\xEF\xBF\xBD\"><Sub Sub=\"Num\"><IDS ID=\"1\" "
         "String=\"two\"/></Sub></Module>\n"
         "<Module Module=\"\xEF\xBF\xBD\" Min=\"10\" Max=\"19\"><Sub Sub=\"\xEF\xBF\xBD\">"
         "<IDS ID=\"\xEF\xBF\xBD_12\" String=\"lone prefix\"/></Sub></Module>\n"
         "<Module Module=\"Face\xF0\x9F\x98\x80\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"face "
         "\xF0\x9F\x98\x80\"/></Sub></Module>\n"
         "<Module Module=\"D\xC3\xA9j\xC3\xA0\" Min=\"20\" Max=\"29\"><Sub Sub=\"\xE6\x97\xA5\">"
         "<IDS ID=\"\xE6\x97\xA5_23\" String=\"\xE6\x97\xA5\"/></Sub></Module>\n"
         "<Module Module=\"Amp&amp;&#x41;&#xE9;\" Min=\"30\" Max=\"39\"><Sub Sub=\"Num\">"
         "<IDS ID=\"1\" String=\"entities\"/></Sub><Sub Sub=\"&lt;\"><IDS ID=\"&lt;_31\" "
         "String=\"lt\"/></Sub></Module>\n",
         {L"Amp&A\u00E9", L"<_31", L"K\uFFFD_3", L"K_\uFFFD"}},
        {"long texts, names and keys",
         "<Module Module=\"Long\" Min=\"0\" Max=\"99\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"" +
             longText + "\"/><IDS ID=\"2\" String=\"" + cutAtPair +
             "\"/></Sub></Module>\n"
             "<Module Module=\"" +
             e256 +
             "\" Min=\"100\" Max=\"199\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"e256\"/>"
             "</Sub><Sub Sub=\"" +
             p252 + "\"><IDS ID=\"" + p252 + "_115\" String=\"256 units\"/><IDS ID=\"" + e256 +
             "\" String=\"key e256\"/></Sub><Sub Sub=\"" + p253 + "\"><IDS ID=\"" + p253 +
             "_115\" String=\"257 units\"/><IDS ID=\"" + e257 +
             "\" String=\"key e257\"/></Sub></Module>\n"
             "<Module Module=\"" +
             e257 +
             "\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"e257\"/></Sub></Module>\n"
             "<Module Module=\"" +
             faces256 + "\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"faces\"/></Sub></Module>\n",
         {BX_Utf82Unicode(e256) + L"\u00E9", Repeated(L"\U0001F600", 255),
          Repeated(L"\U0001F600", 257)}},
        {"empty values and missing attributes",
         "<Module Min=\"1\" Max=\"9\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"nameless\"/></Sub>"
         "<Sub Sub=\"M\"><IDS ID=\"M_1\" String=\"nameless m\"/></Sub></Module>\n"
         "<Module Module=\"\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"empty name\"/>"
         "<IDS String=\"no id\"/><IDS ID=\"2\"/><IDS ID=\"\" String=\"empty id\"/></Sub>"
         "<Sub><IDS ID=\"x\" String=\"sub without name\"/></Sub><Sub Sub=\"\"><IDS ID=\"_5\" "
         "String=\"empty prefix\"/><IDS ID=\"\" String=\"empty in empty\"/></Sub></Module>\n"
         "<Module Module=\"NoRange\" Min=\"1\"><Sub Sub=\"M\"><IDS ID=\"M_2\" "
         "String=\"only min\"/></Sub></Module>\n"
         "<Module Module=\"Range\" Min=\"0\" Max=\"9\"><Sub><IDS ID=\"M_3\" "
         "String=\"unnamed sub\"/></Sub><Sub Sub=\"M\"><IDS ID=\"M_3\" String=\"named\"/>"
         "<IDS ID=\"M_4\"/></Sub><Sub Sub=\"N\"><IDS ID=\"M_0\" String=\"m key in n\"/></Sub><Sub "
         "Sub=\"\"><IDS ID=\"_3\" String=\"empty prefix three\"/>"
         "</Sub></Module>\n"
         "<Module Module=\"Empty\"/>\n"
         "<Module Module=\"Flat\" Min=\"10\" Max=\"19\"><IDS ID=\"1\" String=\"flat\"/>"
         "<IDS ID=\"Flat_11\" String=\"flat key\"/></Module>\n",
         {L"M_4", L"_5", L"_3"}},
    };
}

// No expected texts are spelled out for these files; the walk's answers are the measure. The
// probes join the file's own quoted texts, the general hostile ones and the file's extras, so each
// of them is tried as a module name, a key and a composite key.
TEST_F(LookupIndexTest, HostileFilesAnswerAsTheWalk) {
    for (const HostileFile& file : HostileFiles()) {
        SCOPED_TRACE(file.what);
        loadModules(file.modules);
        std::vector<std::wstring> texts = QuotedTexts(file.modules);
        const std::vector<std::wstring> hostile = HostileTexts();
        texts.insert(texts.end(), hostile.begin(), hostile.end());
        texts.insert(texts.end(), file.extraTexts.begin(), file.extraTexts.end());
        const std::vector<Answer> walked = ExpectIndexAnswersAsTheWalk(CrossProbes(texts));
        // Not a comparison of misses only.
        std::size_t hits = 0;
        // If a file failed to load, both ways would miss throughout and agree. The floor of five
        // hits per file makes such an empty agreement fail.
        for (const Answer& answer : walked) {
            hits += answer.hit ? 1 : 0;
        }
        EXPECT_GE(hits, 5u);
        QV_UnloadQarvel();
    }
}

// One file has a prolog and a comment but no element, the other breaks off inside a tag. The
// result of the load is left unchecked, as the subject is what lookups do afterwards.
TEST_F(LookupIndexTest, WithoutARootElementEveryLookupMisses) {
    app_.writeCatalogue(XmlDocument("Languages", "<Type ID=\"0\" File=\"Strings.xml\"/>"));
    for (const std::string& file :
         {std::string("<?xml version=\"1.0\"?><!-- none -->"), std::string("<Language><Module")}) {
        app_.writeLanguageFile("Strings.xml", file);
        QV_LoadQarvel();
        // Switched on after the load, so the index meets a document that has nothing to index.
        QV_UseLookupIndex(1);
        const wchar_t* miss = QV_GetString(static_cast<const wchar_t*>(nullptr));
        // Both sides are pointers, so EXPECT_EQ compares addresses. An empty text in a result slot
        // would not pass for a miss here.
        EXPECT_EQ(QV_GetString(1u, L"Main"), miss);
        EXPECT_EQ(QV_GetString(L"1", L"Main"), miss);
        EXPECT_EQ(QV_GetString(L"Msg_1"), miss);
        QV_UseLookupIndex(0);
    }
}

// ---- Lifetime -------------------------------------------------------------------------------

std::string ModulesWith(const std::string& text) {
    return "<Module Module=\"Main\" Min=\"1\" Max=\"9\"><Sub Sub=\"Num\"><IDS ID=\"1\" String=\"" +
           text + " by id\"/></Sub><Sub Sub=\"Msg\"><IDS ID=\"Msg_1\" String=\"" + text +
           " by key\"/></Sub></Module>\n"
           "<Module Module=\"" +
           text + "\"><Sub Sub=\"Num\"><IDS ID=\"2\" String=\"own module\"/></Sub></Module>\n";
}

// Covers the three kinds of lookup, with the key asked both with and without its module. The last
// check needs EXPECT_STREQ because both of its sides are raw pointers; in the others the
// std::wstring makes the comparison one of contents.
void ExpectTexts(const std::wstring& text) {
    EXPECT_EQ(QV_GetString(1u, L"Main"), text + L" by id");
    EXPECT_EQ(QV_GetString(L"Msg_1", L"Main"), text + L" by key");
    EXPECT_EQ(QV_GetString(L"Msg_1"), text + L" by key");
    EXPECT_STREQ(QV_GetString(2u, text.c_str()), L"own module");
}

TEST_F(LookupIndexTest, TheIndexGoesWithTheDocumentItIndexes) {
    loadModules(ModulesWith("Zero"));
    addLanguageOne(ModulesWith("English"));
    QV_UseLookupIndex(1);
    // Lookups with the index on before each change matter: they give the index a chance to hold
    // entries of the old document, which the checks after the change would then reveal.
    ExpectTexts(L"Zero");

    ASSERT_EQ(QV_SetLanguage(1), 1);
    ExpectTexts(L"English");
    // A module named "Zero" existed only in the previous document, so a leftover index entry would
    // answer "own module" here.
    EXPECT_STREQ(QV_GetString(2u, L"Zero"), L"");

    // The same file name with new texts, loaded again.
    app_.writeLanguageFile("English.xml", XmlDocument("Language", ModulesWith("Changed")));
    // Loads language 1 again, the one chosen by the call above, which is why the rewritten
    // English.xml supplies the texts.
    ASSERT_EQ(QV_LoadQarvel(), 1);
    ExpectTexts(L"Changed");
    EXPECT_STREQ(QV_GetString(2u, L"English"), L"");

    // A file that fails to load leaves an empty document, and the persisted one comes back.
    app_.writeLanguageFile("Strings.xml", "<Language><Module");
    // The return value 0 reports the failed switch, yet lookups go on with language 1. An index
    // left over from the failed document would turn the checks that follow into misses.
    EXPECT_EQ(QV_SetLanguage(0), 0);
    ExpectTexts(L"Changed");

    QV_UnloadQarvel();
    EXPECT_STREQ(QV_GetString(1u, L"Main"), L"");
    EXPECT_STREQ(QV_GetString(L"Msg_1"), L"");
    // The switch outlives the unload; the next load is indexed anew.
    app_.writeLanguageFile("English.xml", XmlDocument("Language", ModulesWith("Reloaded")));
    ASSERT_EQ(QV_LoadQarvel(), 1);
    ExpectTexts(L"Reloaded");
}

TEST_F(LookupIndexTest, SwitchingOffAndOnAgainAnswersAlike) {
    loadModules(ModulesWith("Zero"));
    // The sequence runs through the four possible steps on one loaded document: on to off, off to
    // on, on to on and off to off. Repeating a setting must change the answers as little as
    // changing it.
    for (const int enable : {1, 0, 1, 1, 0, 0}) {
        SCOPED_TRACE(enable);
        QV_UseLookupIndex(enable);
        ExpectTexts(L"Zero");
    }
    // Any nonzero value switches it on.
    QV_UseLookupIndex(-1);
    ExpectTexts(L"Zero");
}

}  // namespace
}  // namespace qarvel_test
