// The catalogue rule the library and the tool share: Type entries in document order, an entry
// without a readable ID takes the ID of the nearest entry before it that had one (-1 before
// any), and the first entry of an ID serves it.
#include "language_catalogue_reader.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace qarvel {
namespace {

// A null name also accepts an entry that exists but has no Name attribute, as in the case with
// only File and CrashFile.
struct Served {
    std::int32_t id;
    const char* name;  // of the entry that serves it; null when none does
};

// Each expected entry is one line in the form that Described writes, so order, ID, origin of the
// ID and attributes are compared in one step.
struct CatalogueCase {
    const char* name;
    const char* xml;
    std::vector<std::string> entries;  // "id own|taken name file"
    std::vector<Served> served;
};

// Some numbers traced: " +7x" reads as 7, because the leading space and plus are accepted and
// reading stops at x. 4294967295 wraps to -1 in 32 bits. 99999999999 counts as unreadable, so that
// entry takes 6 from the one before. The nested Type is skipped because it is no child of the
// root, and the lower-case type because names are case-sensitive.
const CatalogueCase kCatalogues[] = {
    {"ids of their own",
     R"(<L><Type ID="0" Name="En" File="En.xml"/><Type ID="1" Name="De" File="De.xml"/></L>)",
     {"0 own En En.xml", "1 own De De.xml"},
     {{0, "En"}, {1, "De"}, {2, nullptr}, {-1, nullptr}}},
    {"the first entry of an ID serves it",
     R"(<L><Type ID="1" Name="A"/><Type ID="2" Name="B"/><Type ID="1" Name="C"/></L>)",
     {"1 own A -", "2 own B -", "1 own C -"},
     {{1, "A"}, {2, "B"}}},
    {"no readable ID: the ID of the entry before, -1 before any",
     R"(<L><Type Name="A"/><Type ID="x" Name="B"/><Type ID="5" Name="C"/><Type Name="D"/>
        <Type ID="" Name="E"/><Type ID="6" Name="F"/><Type ID="99999999999" Name="G"/></L>)",
     {"-1 taken A -", "-1 taken B -", "5 own C -", "5 taken D -", "5 taken E -", "6 own F -",
      "6 taken G -"},
     {{-1, "A"}, {5, "C"}, {6, "F"}}},
    {"IDs read as the library reads numbers",
     R"(<L><Type ID=" +7x" Name="A"/><Type ID="4294967295" Name="B"/><Type ID="-1" Name="C"/></L>)",
     {"7 own A -", "-1 own B -", "-1 own C -"},
     {{7, "A"}, {-1, "B"}}},
    {"only Type children of the root, in document order",
     R"(<L><Other ID="3" Name="X"/><!-- c --><Type ID="3" Name="A"><Type ID="4" Name="In"/></Type>
        <type ID="4" Name="Y"/><Type ID="4" Name="B"/></L>)",
     {"3 own A -", "4 own B -"},
     {{3, "A"}, {4, "B"}}},
    {"attributes as they are, missing ones null",
     R"(<L><Type ID="0" File="" CrashFile="C\x.txt"/></L>)",
     {"0 own - "},
     {{0, nullptr}}},
    {"no entries", "<L/>", {}, {{0, nullptr}, {-1, nullptr}}},
};

// A missing attribute shows as a dash and an empty one as nothing, so "0 own - " means no Name but
// an empty File.
std::string Described(const CatalogueEntry& entry) {
    return std::to_string(entry.id) + (entry.hasOwnId ? " own " : " taken ") +
           (entry.name ? entry.name : "-") + " " + (entry.file ? entry.file : "-");
}

TEST(LanguageCatalogueReaderTest, ReadsEntriesAndTheEntryThatServesEachId) {
    for (const CatalogueCase& test : kCatalogues) {
        SCOPED_TRACE(test.name);
        TiXmlDocument document;
        document.Parse(test.xml);
        ASSERT_FALSE(document.Error()) << document.ErrorDesc();
        // The entries point into the document's elements, so the document is declared first and
        // outlives them.
        const CatalogueEntries entries(document);
        std::vector<std::string> described;
        for (const CatalogueEntry& entry : entries.all()) {
            described.push_back(Described(entry));
            EXPECT_STREQ(entry.element->Value(), "Type");
            // serves() must agree with entryFor() for every entry. With the IDs 1, 2, 1, the entry
            // A serves 1, while C has the same ID and serves nothing.
            EXPECT_EQ(entries.serves(entry), entries.entryFor(entry.id) == &entry);
        }
        EXPECT_EQ(described, test.entries);
        for (const Served& served : test.served) {
            SCOPED_TRACE(served.id);
            const CatalogueEntry* entry = entries.entryFor(served.id);
            if (served.name == nullptr) {
                // Two outcomes pass: no entry for the ID, or an entry without a name.
                EXPECT_TRUE(entry == nullptr || entry->name == nullptr);
            } else {
                // An assertion, because the next line reads through the pointer.
                ASSERT_NE(entry, nullptr);
                EXPECT_STREQ(entry->name, served.name);
            }
        }
    }
}

TEST(LanguageCatalogueReaderTest, TextsComeFromTheElement) {
    TiXmlDocument document;
    document.Parse(
        R"(<L><Type ID="2" Name="N" File="F.xml" CrashFile="C\x.txt" Locale="de-AT" Other="o"/></L>)");
    const CatalogueEntries entries(document);
    ASSERT_EQ(entries.all().size(), 1u);
    const CatalogueEntry& entry = entries.all().front();
    EXPECT_EQ(entry.element, document.RootElement()->FirstChildElement("Type"));
    EXPECT_STREQ(entry.name, "N");
    EXPECT_STREQ(entry.file, "F.xml");
    EXPECT_STREQ(entry.crashFile, "C\\x.txt");
    EXPECT_STREQ(entry.locale, "de-AT");
    EXPECT_STREQ(entry.element->Attribute("Other"), "o");
}

struct LocaleCase {
    std::int32_t id;
    const char* locale;  // of the entry that serves the ID; null when it has none
};

TEST(LanguageCatalogueReaderTest, TheLocaleIsTheServingEntrysAsItStands) {
    TiXmlDocument document;
    document.Parse(R"(<L><Type ID="0" Locale="en-US"/><Type ID="1"/><Type ID="2" Locale=""/>
        <Type ID="3" Locale=" zh-Hant-TW "/><Type ID="0" Locale="de-DE"/><Type Locale="ja"/>
        <Type ID="4" locale="pl"/></L>)");
    ASSERT_FALSE(document.Error()) << document.ErrorDesc();
    const CatalogueEntries entries(document);
    const LocaleCase cases[] = {
        {0, "en-US"},         // not the later entry of the same ID
        {1, nullptr},         // none
        {2, ""},              // an empty one
        {3, " zh-Hant-TW "},  // not trimmed nor checked: whether it is a tag is not read here
        {4, nullptr},         // attribute names are case-sensitive, as XML's are
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.id);
        const CatalogueEntry* entry = entries.entryFor(c.id);
        ASSERT_NE(entry, nullptr);
        if (c.locale == nullptr) {
            EXPECT_EQ(entry->locale, nullptr);
        } else {
            EXPECT_STREQ(entry->locale, c.locale);
        }
    }
    EXPECT_STREQ(entries.all()[5].locale, "ja");  // an entry without an ID has its own tag too
}

TEST(LanguageCatalogueReaderTest, TheSampleApplicationsLanguagesCarryTheirTags) {
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(QARVEL_SAMPLE_APP_DIR "/Language/Language.xml"))
        << document.ErrorDesc();
    const CatalogueEntries entries(document);
    const LocaleCase cases[] = {{0, "en-US"}, {1, "de-DE"}, {2, "ja-JP"}, {3, "pl-PL"}};
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.id);
        const CatalogueEntry* entry = entries.entryFor(c.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->locale, c.locale);
    }
}

}  // namespace
}  // namespace qarvel
