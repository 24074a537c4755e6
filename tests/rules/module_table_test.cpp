// The module table answers every question of a module by name or by number as the first-match
// walks do, on ranges that overlap, nest, run backwards, lack a bound or do not read, on names
// that repeat or stand on elements other than Module, and after a module is appended.
#include "module_table.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "lookup_walk.h"
#include "wide_utf8.h"
#include "xml_integer.h"

namespace qarvel {
namespace {

// Turns an answer into text, so that a failed comparison prints which element each side chose. No
// element becomes "none" and is compared like any other answer.
std::string Describe(const TiXmlElement* element) {
    if (element == nullptr) {
        return "none";
    }
    const char* name = element->Attribute("Module");
    return std::string(element->Value()) + " " + (name ? name : "(unnamed)") + " at line " +
           std::to_string(element->Row());
}

// The numbers where an answer may change: each bound read from any element, either side of it,
// and the ends of the 32-bit range.
std::set<std::int32_t> ProbeNumbers(const TiXmlElement& root) {
    // The set drops repeated numbers, so bounds shared by several elements are asked about once.
    std::set<std::int32_t> numbers = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
    // Elements other than Module are included, because the numbers in their ranges are where a
    // table that wrongly took them in would show it.
    for (const TiXmlElement* element = root.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        for (const char* bound : {"Min", "Max"}) {
            int value = 0;
            if (ReadXmlInteger(element->Attribute(bound), value)) {
                // Counted in 64 bits so that the neighbours of the extreme values don't overflow.
                // A bound of 10 adds 9, 10 and 11; a bound of 2147483647 also reaches 2147483648,
                // which the check below drops.
                for (std::int64_t near = std::int64_t{value} - 1; near <= std::int64_t{value} + 1;
                     ++near) {
                    if (near >= INT32_MIN && near <= INT32_MAX) {
                        numbers.insert(static_cast<std::int32_t>(near));
                    }
                }
            }
        }
    }
    return numbers;
}

// Every name an element of the root carries, and some no element carries.
std::vector<std::string> ProbeNames(const TiXmlElement& root) {
    // Besides the empty and the unused name, this asks for U+FFFD, the replacement character that
    // decoders put in place of bytes they can't read.
    std::vector<std::string> names = {"", "nowhere", "\xEF\xBF\xBD"};
    for (const TiXmlElement* element = root.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        if (const char* name = element->Attribute("Module")) {
            names.emplace_back(name);
        }
    }
    return names;
}

// Asks the table and the walks the same questions and expects the same element. The walks are the
// reference, so no expected answers are written down, and a new case needs only its XML.
void ExpectAnswersAsTheWalks(const TiXmlElement& root, const ModuleTable& table,
                             const std::string& label) {
    for (const std::int32_t number : ProbeNumbers(root)) {
        EXPECT_EQ(Describe(table.serving(number)), Describe(FindModuleServing(root, number)))
            << label << ": number " << number;
    }
    for (const std::string& name : ProbeNames(root)) {
        // A caller's wide name, and the UTF-8 the walks compare attribute texts with.
        const std::wstring wide = wide_utf8::WideFromUtf8(name.data(), name.data() + name.size());
        // The table is asked in UTF-8 and the walk in wide characters. Both forms are made from
        // the same bytes, so both sides look for the same name.
        const std::string encoded =
            wide_utf8::Utf8ThroughWide(name.data(), name.data() + name.size());
        EXPECT_EQ(Describe(table.named(encoded)),
                  Describe(FindModule(root, {wide.c_str(), wide.size()})))
            << label << ": name \"" << name << "\"";
    }
}

struct TableCase {
    const char* label;
    const char* xml;
};

// Where ranges overlap, the first module in document order wins. In the first case 60 lies in a
// and b and belongs to a, while 130 lies in b and c and belongs to b. In the fourth, 15 lies in b
// and a2 and belongs to b.
const TableCase kCases[] = {
    {"overlapping",
     R"(<L><Module Module="a" Min="0" Max="100"/><Module Module="b" Min="50" Max="150"/>
        <Module Module="c" Min="120" Max="200"/><Module Module="d" Min="-10" Max="5"/></L>)"},
    {"nested, the inner first",
     R"(<L><Module Module="in" Min="10" Max="20"/><Module Module="out" Min="0" Max="1000"/></L>)"},
    {"nested, the outer first",
     R"(<L><Module Module="out" Min="0" Max="1000"/><Module Module="in" Min="10" Max="20"/></L>)"},
    {"a range between two of one module's",
     R"(<L><Module Module="a" Min="0" Max="9"/><Module Module="b" Min="5" Max="30"/>
        <Module Module="a2" Min="10" Max="19"/></L>)"},
    {"reversed",
     R"(<L><Module Module="back" Min="10" Max="0"/><Module Module="b" Min="5" Max="8"/>
        <Module Module="c" Min="0" Max="10"/></L>)"},
    {"one-sided",
     R"(<L><Module Module="min" Min="0"/><Module Module="max" Max="10"/>
        <Module Module="both" Min="0" Max="10"/></L>)"},
    {"duplicate names and ranges",
     R"(<L><Module Module="a" Min="1" Max="10"/><Module Module="a" Min="1" Max="10"/>
        <Module Module="b" Min="1" Max="10"/><Module Module="b" Min="11" Max="20"/></L>)"},
    {"malformed bounds",
     R"(<L><Module Module="x" Min="x" Max="9"/><Module Module="empty" Min="" Max=""/>
        <Module Module="suffix" Min="12abc" Max=" +15 "/>
        <Module Module="pattern" Min="-5" Max="4294967295"/>
        <Module Module="huge" Min="0" Max="99999999999"/>
        <Module Module="sign" Min="--1" Max="3"/>
        <Module Module="all" Min="-2147483648" Max="2147483647"/></L>)"},
    {"the ends of the range",
     R"(<L><Module Module="low" Min="-2147483648" Max="-2147483648"/>
        <Module Module="high" Min="2147483647" Max="2147483647"/>
        <Module Module="wide" Min="-2147483648" Max="2147483647"/></L>)"},
    {"without ranges",
     R"(<L><Module Module="a"/><Module/><Module Module="b"><Sub Sub="Num"/></Module></L>)"},
    {"other elements among the modules",
     R"(<L><Other Module="before" Min="0" Max="5"/><Module Module="a" Min="6" Max="9"/>
        <Other Module="o" Min="0" Max="100"/><Module Module="o" Min="0" Max="100"/>
        <Module Min="200" Max="300"/></L>)"},
    {"names as the walks compare them",
     "<L><Module Module=\"\xC3\xA9t\xC3\xA9\"/><Module Module=\"bad\xFF\"/>"
     "<Module Module=\"bad\xEF\xBF\xBD\"/><Module Module=\"\xF0\x9F\x98\x80\"/></L>"},
    {"no modules", R"(<L><Sub Sub="Num"/></L>)"},
};

TEST(ModuleTableTest, AnswersAsTheWalks) {
    for (const TableCase& test : kCases) {
        TiXmlDocument document;
        document.Parse(test.xml);
        // This has to come before RootElement() is dereferenced, since a document that failed to
        // parse may have no root.
        ASSERT_FALSE(document.Error()) << test.label << ": " << document.ErrorDesc();
        const TiXmlElement& root = *document.RootElement();
        ExpectAnswersAsTheWalks(root, ModuleTable(&root), test.label);
    }
}

// Many small ranges over few numbers: every stretch between bounds is held by several at once.
TEST(ModuleTableTest, AnswersAsTheWalksOnManyOverlappingRanges) {
    // The fixed seed gives the same documents on each run with the same standard library, so a
    // failing round can be repeated.
    std::mt19937 random(24);
    for (int round = 0; round < 20; ++round) {
        TiXmlDocument document;
        // InsertEndChild stores a copy and returns it, so root refers to the element the document
        // owns, not to the temporary.
        TiXmlElement& root = *document.InsertEndChild(TiXmlElement("L"))->ToElement();
        std::uniform_int_distribution<int> bound(-40, 40);
        std::uniform_int_distribution<int> shape(0, 9);
        for (int m = 0; m < 200; ++m) {
            // About one element in ten is no Module, though it carries a name and bounds like the
            // rest.
            TiXmlElement module(shape(random) == 0 ? "Other" : "Module");
            // With 200 elements and 150 names, the last fifty repeat m0 to m49, so lookups by name
            // meet duplicates too.
            module.SetAttribute("Module", ("m" + std::to_string(m % 150)).c_str());
            // A kind of 1 leaves out Min and 2 leaves out Max, so about one element in five lacks
            // one bound and none lacks both.
            const int kind = shape(random);
            if (kind != 1) {
                module.SetAttribute("Min", bound(random));
            }
            if (kind != 2) {
                module.SetAttribute("Max", bound(random));  // a third or so run backwards
            }
            root.InsertEndChild(module);
        }
        // Built only after all elements are in place, as later ones would have to be announced
        // through appended().
        const ModuleTable table(&root);
        const std::string label = "round " + std::to_string(round);
        // Bounds lie between -40 and 40, so this asks for every number in that span and five
        // beyond each end. ASSERT stops at the first difference instead of reporting a long run of
        // them.
        for (int number = -45; number <= 45; ++number) {
            ASSERT_EQ(Describe(table.serving(number)), Describe(FindModuleServing(root, number)))
                << label << ": number " << number;
        }
        ExpectAnswersAsTheWalks(root, table, label);
    }
}

TEST(ModuleTableTest, WithoutARootNothingIsFound) {
    // A null root is allowed and makes an empty table, whose lookups return null.
    const ModuleTable table(nullptr);
    EXPECT_EQ(table.named("a"), nullptr);
    EXPECT_EQ(table.serving(0), nullptr);
    EXPECT_EQ(table.serving(INT32_MIN), nullptr);
}

// Modules added after the last one, as the tool adds them, with or without a range and with a
// name an earlier module already has.
TEST(ModuleTableTest, AnAppendedModuleAnswersAsTheWalks) {
    // The modules pile up in this order, each checked on top of those before it. The second "a"
    // spans 0 to 100, but 5 is already in the first a's range and 55 in b's, so those answers must
    // not move to it.
    const char* const appended[] = {
        R"(<Module Module="new"/>)",
        R"(<Module Module="a" Min="0" Max="100"/>)",
        R"(<Module Module="ranged" Min="-20" Max="300"/>)",
        R"(<Module Module="backwards" Min="500" Max="400"/>)",
        R"(<Module Module="beyond" Min="1000" Max="2000"/>)",
    };
    TiXmlDocument document;
    // Trailing stands after the last Module, so a new module goes in before it and not at the end
    // of the root.
    document.Parse(R"(<L><Module Module="a" Min="0" Max="9"/><Other Module="other"/>
        <Module Module="b" Min="50" Max="60"/><Trailing Module="trailing" Min="0" Max="5000"/></L>)");
    ASSERT_FALSE(document.Error()) << document.ErrorDesc();
    TiXmlElement& root = *document.RootElement();
    // One table is kept through all the rounds and never rebuilt, so its answers depend on what
    // appended() does to it.
    ModuleTable table(&root);
    for (const char* xml : appended) {
        TiXmlDocument parsed;
        parsed.Parse(xml);
        TiXmlElement* last = nullptr;
        // Searched anew each round, since the module added last time is now the last one. The
        // document starts with two modules, so there is one to find.
        for (TiXmlElement* module = root.FirstChildElement("Module"); module != nullptr;
             module = module->NextSiblingElement("Module")) {
            last = module;
        }
        // The root gets a copy of the parsed element. The table must be told of that copy, because
        // parsed and its elements are gone at the end of the round.
        const TiXmlNode* added = root.InsertAfterChild(last, *parsed.RootElement());
        table.appended(*added->ToElement());
        // All numbers and names are asked again, not only the new module's, so that a change to an
        // earlier answer shows as well.
        ExpectAnswersAsTheWalks(root, table, std::string("after ") + xml);
    }
}

}  // namespace
}  // namespace qarvel
