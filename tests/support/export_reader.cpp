/*
 * Parses an exported XML file into a module name and ordered ID/String pairs, and builds from such
 * pairs a language file with prefixed strings. Reading goes down from declaration to root, module
 * and entries, and records a mismatch as a test failure. The builder takes the reader's result as
 * it is and checks nothing itself.
 */
#include "export_reader.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace qarvel_test {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Encodes the characters XML reserves, so a quote or ampersand in the text cannot end or break the
// attribute it is put into.
std::string Escaped(const std::string& text) {
    std::string escaped;
    TiXmlBase::EncodeString(text, &escaped);
    return escaped;
}

}  // namespace

ExportFile ReadExportFile(const std::filesystem::path& path) {
#if defined(_WIN32)
    std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
#else
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
#endif
    TiXmlDocument document;
    if (!file || !document.LoadFile(file.get(), TIXML_ENCODING_UTF8)) {
        ADD_FAILURE() << "no readable export file " << path.u8string();
        return {};
    }
    ExportFile result;
    const TiXmlNode* first = document.FirstChild();
    const TiXmlDeclaration* declaration = first ? first->ToDeclaration() : nullptr;
    // A wrong declaration only marks the test as failed; reading goes on and the entries are still
    // returned. Standalone() is empty when the attribute is absent.
    EXPECT_TRUE(declaration != nullptr && std::strcmp(declaration->Version(), "1.0") == 0 &&
                std::strcmp(declaration->Encoding(), "UTF-8") == 0 &&
                std::strcmp(declaration->Standalone(), "") == 0)
        << "declaration";
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || root->ValueStr() != "Language" || root->FirstAttribute() != nullptr) {
        ADD_FAILURE() << "root element";
        return {};
    }
    const TiXmlElement* module = root->FirstChildElement();
    if (module == nullptr || module->ValueStr() != "Module" || module->NextSiblingElement() ||
        module->FirstAttribute() == nullptr || module->FirstAttribute()->Next() != nullptr ||
        module->Attribute("Module") == nullptr) {
        ADD_FAILURE() << "Module element";
        return {};
    }
    result.moduleName = module->Attribute("Module");
    for (const TiXmlElement* ids = module->FirstChildElement(); ids;
         ids = ids->NextSiblingElement()) {
        // TinyXML keeps attributes in file order, so ID must come first, String second, and a
        // third is an error.
        const TiXmlAttribute* id = ids->FirstAttribute();
        const TiXmlAttribute* text = id ? id->Next() : nullptr;
        if (ids->ValueStr() != "IDS" || ids->FirstChild() != nullptr || id == nullptr ||
            id->NameTStr() != "ID" || text == nullptr || text->NameTStr() != "String" ||
            text->Next() != nullptr) {
            ADD_FAILURE() << "IDS element " << result.entries.size();
            // Entries read so far are dropped too; the size in the message is the zero-based
            // position of the bad element.
            return {};
        }
        result.entries.emplace_back(id->ValueStr(), text->ValueStr());
    }
    return result;
}

std::string LanguageFileFromExport(const ExportFile& file, const std::string& prefix) {
    std::string numbers;
    std::string keys;
    for (const auto& [id, text] : file.entries) {
        // An underscore marks a menu key: "12" goes to Num, "FILE_OPEN" to Menu.
        std::string& sub = id.find('_') == std::string::npos ? numbers : keys;
        sub += "<IDS ID=\"" + Escaped(id) + "\" String=\"" + Escaped(prefix + text) + "\"/>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n<Module Module=\"" +
           Escaped(file.moduleName) + "\">\n<Sub Sub=\"Num\">\n" + numbers +
           "</Sub>\n<Sub Sub=\"Menu\">\n" + keys + "</Sub>\n</Module>\n</Language>\n";
}

}  // namespace qarvel_test
