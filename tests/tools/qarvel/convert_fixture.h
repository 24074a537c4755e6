// The folders, files and runs the tests of `qarvel convert` share.
#ifndef QARVEL_TESTS_CONVERT_FIXTURE_H
#define QARVEL_TESTS_CONVERT_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "external_client.h"
#include "fresh_registry.h"
#include "qarvel.h"
#include "temp_app_dir.h"
#include "tool_fixture.h"
#include "update_fixture.h"

// Belongs in the test body itself, before a client runs: GTEST_SKIP returns from the function it
// stands in, so in a helper it would end the helper and the test would go on.
#define SKIP_WITHOUT_CLIENTS()                                                          \
    if (!ClientsRunHere()) {                                                            \
        GTEST_SKIP() << "msgfmt, translate-toolkit and polib run on the build machine " \
                        "only, not under Wine";                                         \
    }

namespace qarvel_test {

// Every kind of entry, a module whose name holds the context's separator and escape, an entry a
// lookup never reaches (the second 101), a marked translation and a missing one.
inline constexpr char kConvertEnglish[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main" Min="100" Max="199">
        <Sub Sub="Num">
            <IDS ID="100" String="Main window"/>
            <IDS ID="101" String="&amp;Open&#9;Ctrl+O"/>
            <IDS ID="102" String="%s files, 100%% done"/>
            <IDS ID="103" String=" Leading and trailing "/>
            <IDS ID="104" String="Two&#10;lines"/>
            <IDS ID="101" String="Shadowed"/>
        </Sub>
        <Sub Sub="Menu">
            <IDS ID="128_0" String="&amp;File"/>
            <IDS ID="128_0_1" String="&amp;Recent"/>
        </Sub>
        <Sub Sub="Msg">
            <IDS ID="Msg_150" String="Saved."/>
            <IDS ID="Msg_151" String="Not translated yet"/>
        </Sub>
    </Module>
    <Module Module="A|B\C">
        <Sub Sub="Num">
            <IDS ID="1" String="Odd module"/>
        </Sub>
    </Module>
</Language>
)";

// Keeps the order of the English file and leaves out Msg_151. The mark on 104 holds a reference
// with a space where the English text has a line feed. Tests compare whole lines and even the
// whole file with this text, so its indentation matters.
inline constexpr char kConvertDeutsch[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
    <Module Module="Main" Min="100" Max="199">
        <Sub Sub="Num">
            <IDS ID="100" String="Hauptfenster"/>
            <IDS ID="101" String="Ö&amp;ffnen&#9;Strg+O"/>
            <IDS ID="102" String="%s Dateien, 100%% fertig"/>
            <IDS ID="103" String=" Vorne und hinten "/>
            <IDS ID="104" String="Zwei&#10;Zeilen" Review="needed" ReviewReference="Two lines"/>
            <IDS ID="101" String="Verdeckt"/>
        </Sub>
        <Sub Sub="Menu">
            <IDS ID="128_0" String="&amp;Datei"/>
            <IDS ID="128_0_1" String="&amp;Zuletzt"/>
        </Sub>
        <Sub Sub="Msg">
            <IDS ID="Msg_150" String="Gespeichert."/>
        </Sub>
    </Module>
    <Module Module="A|B\C">
        <Sub Sub="Num">
            <IDS ID="1" String="Seltsames Modul"/>
        </Sub>
    </Module>
</Language>
)";

// Puts a header in front of the units. It names language 1 in the tool's own field, so an import
// needs no --language. The blank line ends the header entry; the units bring their own line ends.
inline std::string Po(const std::string& units) {
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"X-Qarvel-Language: 1\\n\"\n\n" +
           units;
}

// Wraps trans-units into a file for language 1. XliffFor searches for the target-language
// attribute as it is spelt here, so the two must change together.
inline std::string Xliff(const std::string& units) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2">
  <file original="app" datatype="plaintext" source-language="x-qarvel-0" target-language="x-qarvel-1">
    <body>
)" + units +
           R"(
    </body>
  </file>
</xliff>
)";
}

// The strict schema imports xml.xsd from the W3C's address; the catalogue sends that to
// Debian's copy beside it, so that xmllint never goes to the network.
inline ClientRun ValidateXliff(const std::filesystem::path& folder, const std::string& file) {
    const std::filesystem::path schemas =
        std::filesystem::path(QARVEL_XLIFF_STRICT_XSD).parent_path();
    const std::filesystem::path catalogue = folder / "catalog.xml";
    // The temporary stream is closed at the end of this statement, so the catalogue is complete on
    // disk before xmllint starts.
    std::ofstream(catalogue, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n"
           "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
           "  <system systemId=\"http://www.w3.org/2001/xml.xsd\" uri=\"file://"
        << (schemas / "xml.xsd").string() << "\"/>\n</catalog>\n";
    // env sets the variable for this one process. --nonet keeps xmllint off the network should the
    // catalogue not match, and --noout stops it from printing the document.
    return RunClient({"env", "XML_CATALOG_FILES=" + catalogue.string(), QARVEL_XMLLINT, "--noout",
                      "--nonet", "--schema", QARVEL_XLIFF_STRICT_XSD, file});
}

// Keeps the app and the files to convert in two folders. snapshot looks at the app's Language
// folder, so exports written to the work folder do not count as changes.
class ConvertTest : public ::testing::Test {
protected:
    // Unloading first means that no library state from an earlier test in the same process is
    // carried over.
    void SetUp() override {
        QV_UnloadQarvel();
        registry_.createSettingKey();
    }
    // Runs before the members are destroyed, so the library is let go while the app folder and the
    // registry still exist.
    void TearDown() override { QV_UnloadQarvel(); }

    void useSample() { CopySampleApp(app_.path()); }
    // Writes all three files anew, so a loop can call it to undo what the case before imported.
    void useOwnApp() {
        app_.writeCatalogue(kEnglishAndDeutschCatalogue);
        app_.writeLanguageFile("English.xml", kConvertEnglish);
        app_.writeLanguageFile("Deutsch.xml", kConvertDeutsch);
    }

    // Puts the command and the app's folder in front; callers pass just the options.
    ToolRun convert(const std::vector<std::string>& arguments) const {
        std::vector<std::string> all{"convert", ArgumentPath(app_.path())};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return RunQarvel(all);
    }
    std::string file(const std::string& name) const { return ArgumentPath(work_.path() / name); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(work_.path() / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const { return ReadFileText(work_.path() / name); }
    std::filesystem::path german() const {
        return app_.path() / "Language" / "ORVAN" / "Deutsch.xml";
    }
    std::map<std::string, std::string> snapshot() const {
        return Snapshot(app_.path() / "Language");
    }

    // The run is refused as bad usage, with the message, and changes no byte of the folder.
    void expectRefused(const std::vector<std::string>& arguments, const std::string& message) {
        SCOPED_TRACE(message);
        const auto before = snapshot();
        const ToolRun run = convert(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(snapshot(), before);
    }

    // The library's answer in German, loaded afresh.
    std::wstring germanText(unsigned id, const wchar_t* module) {
        // The language is set between the unload and the load, so that the load starts with German
        // selected and with the files as they are now.
        QV_UnloadQarvel();
        registry_.setLanguage(1);
        EXPECT_EQ(QV_LoadQarvel(), 1);
        return QV_GetString(id, module);
    }
    std::wstring germanText(const wchar_t* key) {
        QV_UnloadQarvel();
        registry_.setLanguage(1);
        EXPECT_EQ(QV_LoadQarvel(), 1);
        return QV_GetString(key);
    }

    TempAppDir app_{"qarvel-convert"};
    TempDir work_{"qarvel-convert-files"};
    FreshRegistry registry_;
};

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_CONVERT_FIXTURE_H
