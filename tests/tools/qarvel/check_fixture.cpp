/*
 * Builds the XML texts of small test folders, runs the check command on them and compares its JSON
 * report with a list of findings. ExpectEnglishFileGives goes the whole way for a case: it writes
 * a folder of its own, calls CheckJson, which has Check run the tool with the JSON format added,
 * and hands the report to ExpectDiagnostics.
 */
#include "check_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qarvel_test {

std::string LanguageFile(const std::string& body) {
    return kDeclaration + std::string("<Language>\n") + body + "</Language>\n";
}

std::string Catalogue(const std::vector<std::string>& types) {
    std::string xml = kDeclaration + std::string("<Languages>\n");
    for (const std::string& type : types) {
        xml += "    " + type + "\n";
    }
    return xml + "</Languages>\n";
}

std::string AttributeText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '&') {
            escaped += "&amp;";
        } else if (c == '<') {
            escaped += "&lt;";
        } else if (c == '"') {
            escaped += "&quot;";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            // A tab becomes &#9;. The unsigned cast in the condition keeps bytes from 0x80 up,
            // negative where char is signed, out of this branch, so UTF-8 text passes unchanged.
            escaped += "&#" + std::to_string(static_cast<int>(c)) + ";";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

ToolRun Check(const TempAppDir& app, std::vector<std::string> extra) {
    std::vector<std::string> arguments{"check", ArgumentPath(app.path())};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunQarvel(arguments);
}

nlohmann::json CheckJson(const TempAppDir& app, std::vector<std::string> extra) {
    extra.insert(extra.end(), {"--format", "json"});
    const ToolRun run = Check(app, extra);
    // Status 1 still comes with a report. Any other status shows stderr here, before parse throws
    // on output that is not JSON.
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.err;
    return nlohmann::json::parse(run.out);
}

namespace {

std::string FileName(const nlohmann::json& diagnostic) {
    // u8path reads the report's bytes as UTF-8, whatever the system's code page.
    return std::filesystem::u8path(diagnostic.at("file").get<std::string>()).filename().u8string();
}

}  // namespace

void ExpectDiagnostics(const nlohmann::json& report, const std::vector<Expected>& expected,
                       const std::string& name) {
    SCOPED_TRACE(name);
    const nlohmann::json& found = report.at("diagnostics");
    // A wrong count ends the comparison, as found[i] below must exist for each expected entry.
    ASSERT_EQ(found.size(), expected.size()) << found.dump(2);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const nlohmann::json& diagnostic = found[i];
        EXPECT_EQ(FileName(diagnostic), expected[i].file) << diagnostic.dump();
        EXPECT_EQ(diagnostic.at("line"), expected[i].line) << diagnostic.dump();
        EXPECT_EQ(diagnostic.at("column"), expected[i].column) << diagnostic.dump();
        EXPECT_EQ(diagnostic.at("severity"), expected[i].severity) << diagnostic.dump();
        EXPECT_EQ(diagnostic.at("check"), expected[i].check) << diagnostic.dump();
        EXPECT_NE(diagnostic.at("message").get<std::string>().find(expected[i].message),
                  std::string::npos)
            << diagnostic.dump();
    }
}

void ExpectEnglishFileGives(const std::vector<FileCase>& cases) {
    for (const FileCase& test : cases) {
        TempAppDir app("qarvel-check");
        app.writeCatalogue(kOnlyEnglish);
        app.writeLanguageFile("English.xml", test.english);
        ExpectDiagnostics(CheckJson(app), test.expected, test.name);
    }
}

}  // namespace qarvel_test
