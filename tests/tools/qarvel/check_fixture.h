// Small application folders for `qarvel check`, and what its findings must be.
#ifndef QARVEL_TESTS_CHECK_FIXTURE_H
#define QARVEL_TESTS_CHECK_FIXTURE_H

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "temp_app_dir.h"
#include "tool_fixture.h"

namespace qarvel_test {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A language file whose body starts on line 3.
std::string LanguageFile(const std::string& body);

// A catalogue whose Type lines start on line 3, at column 5.
std::string Catalogue(const std::vector<std::string>& types);

// With their tags, which check notes where they are missing.
inline const std::string kOnlyEnglish =
    Catalogue({R"(<Type ID="0" Name="English" File="English.xml" Locale="en"/>)"});
inline const std::string kEnglishAndDeutsch =
    Catalogue({R"(<Type ID="0" Name="English" File="English.xml" Locale="en"/>)",
               R"(<Type ID="1" Name="Deutsch" File="Deutsch.xml" Locale="de"/>)"});
inline const std::string kCleanFile = LanguageFile(
    "<Module Module=\"M\">\n<Sub Sub=\"Num\">\n<IDS ID=\"1\" "
    "String=\"One\"/>\n</Sub>\n</Module>\n");

// Text as an attribute value: '&', '<' and '"' escaped, a tab, a line break and other control
// characters as character references.
std::string AttributeText(const std::string& text);

struct Expected {
    std::string file;  // file name
    int line;
    int column;
    std::string severity;
    std::string check;
    std::string message;  // a part of it
};

ToolRun Check(const TempAppDir& app, std::vector<std::string> extra = {});

nlohmann::json CheckJson(const TempAppDir& app, std::vector<std::string> extra = {});

// The report holds exactly the expected findings, in order.
void ExpectDiagnostics(const nlohmann::json& report, const std::vector<Expected>& expected,
                       const std::string& name);

struct FileCase {
    const char* name;
    std::string english;
    std::vector<Expected> expected;
};

// Each case's file as the only language of a folder.
void ExpectEnglishFileGives(const std::vector<FileCase>& cases);

}  // namespace qarvel_test

#endif  // QARVEL_TESTS_CHECK_FIXTURE_H
