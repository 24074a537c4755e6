#include "formats/xliff_file.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

#include "app_folder.h"
#include "formats/strict_xml.h"
#include "formats/xml_writer.h"
#include "storable_text.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

constexpr const char* kNamespace = "urn:oasis:names:tc:xliff:document:1.2";
constexpr const char* kPropGroup = "qarvel";
constexpr const char* kLanguageProp = "language";

TiXmlElement& Add(TiXmlNode& parent, const char* name) {
    return *parent.InsertEndChild(TiXmlElement(name))->ToElement();
}

void AddText(TiXmlElement& element, const std::string& text) {
    if (text.empty()) {
        return;
    }
    TiXmlText node(text.c_str());
    // TinyXML's reader drops a text of spaces only, but not a CDATA section; the printer spells
    // every other white space character as a reference.
    node.SetCDATA(text.find_first_not_of(' ') == std::string::npos);
    element.InsertEndChild(node);
}

// The text of an element and of the inline elements in it.
void AppendText(const TiXmlNode& node, std::string& text) {
    for (const TiXmlNode* child = node.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        if (const TiXmlText* part = child->ToText()) {
            text += part->ValueStr();  // a NUL from "&#0;" included, for the rule to see
        } else if (child->ToElement() != nullptr) {
            AppendText(*child, text);
        }
    }
}

std::string TextOf(const TiXmlElement* element) {
    std::string text;
    if (element != nullptr) {
        AppendText(*element, text);
    }
    return text;
}

// The target's state says; without one, the unit's approved attribute.
bool IsConfirmed(const TiXmlElement& unit, const TiXmlElement& target) {
    if (const char* state = target.Attribute("state")) {
        return std::strcmp(state, "translated") == 0 || std::strcmp(state, "final") == 0 ||
               std::strcmp(state, "signed-off") == 0;
    }
    const char* approved = unit.Attribute("approved");
    return approved == nullptr || std::strcmp(approved, "no") != 0;
}

[[noreturn]] void Refuse(const std::filesystem::path& file, int row, const std::string& what) {
    throw ToolError(Utf8Path(file) + ":" + std::to_string(row) + ": error: " + what);
}

void ReadUnits(const std::filesystem::path& file, const TiXmlElement& parent,
               UnitFileContent& content) {
    for (const TiXmlElement* child = parent.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (std::strcmp(child->Value(), "group") == 0) {
            ReadUnits(file, *child, content);
            continue;
        }
        if (std::strcmp(child->Value(), "trans-unit") != 0) {
            continue;
        }
        const std::string* name = WholeAttribute(*child, "resname");
        if (name == nullptr) {
            name = WholeAttribute(*child, "id");
        }
        const TiXmlElement* source = child->FirstChildElement("source");
        if (name == nullptr || source == nullptr) {
            Refuse(file, child->Row(), "trans-unit without id or source");
        }
        const TiXmlElement* target = child->FirstChildElement("target");
        ImportedUnit unit;
        unit.context = *name;
        RequireStorableText(file, child->Row(), "the trans-unit's id", unit.context);
        unit.source = TextOf(source);
        RequireStorableText(file, source->Row(), "the source", unit.source);
        unit.target = TextOf(target);
        if (target != nullptr) {
            RequireStorableText(file, target->Row(), "the target", unit.target);
        }
        unit.confirmed = target != nullptr && IsConfirmed(*child, *target);
        unit.line = child->Row();
        content.units.push_back(std::move(unit));
    }
}

}  // namespace

void WriteXliffFile(const std::filesystem::path& file, const UnitFileLanguages& languages,
                    const std::vector<TranslationUnit>& units, ReplacementSteps* steps) {
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement& xliff = Add(document, "xliff");
    xliff.SetAttribute("version", "1.2");
    xliff.SetAttribute("xmlns", kNamespace);
    TiXmlElement& body = [&]() -> TiXmlElement& {
        TiXmlElement& part = Add(xliff, "file");
        part.SetAttribute("original", languages.project.c_str());
        part.SetAttribute("datatype", "plaintext");
        part.SetAttribute("source-language", LanguageTag(languages.reference).c_str());
        if (languages.target) {
            part.SetAttribute("target-language", LanguageTag(*languages.target).c_str());
            TiXmlElement& group = Add(Add(part, "header"), "prop-group");
            group.SetAttribute("name", kPropGroup);
            TiXmlElement& prop = Add(group, "prop");
            prop.SetAttribute("prop-type", kLanguageProp);
            AddText(prop, std::to_string(*languages.target));
        }
        return Add(part, "body");
    }();
    for (const TranslationUnit& unit : units) {
        TiXmlElement& element = Add(body, "trans-unit");
        const std::string context = ContextOf(unit.place);
        element.SetAttribute("id", context.c_str());
        element.SetAttribute("resname", context.c_str());
        element.SetAttribute("xml:space", "preserve");
        if (unit.cFormat) {
            element.SetAttribute("extype", "c-format");
        }
        AddText(Add(element, "source"), unit.source);
        if (languages.target) {
            // Readers take a unit without approved="yes" for fuzzy, whatever its state says.
            if (!unit.target.empty() && !unit.needsReview) {
                element.SetAttribute("approved", "yes");
            }
            TiXmlElement& target = Add(element, "target");
            target.SetAttribute("state", unit.target.empty() ? "new"
                                         : unit.needsReview  ? "needs-review-translation"
                                                             : "translated");
            AddText(target, unit.target);
            if (unit.needsReview) {
                TiXmlElement& previous = Add(element, "alt-trans");
                AddText(Add(previous, "source"), unit.previousSource);
            }
        }
        for (const std::string& note : unit.notes) {
            TiXmlElement& comment = Add(element, "note");
            comment.SetAttribute("from", "developer");
            AddText(comment, note);
        }
    }
    XmlLayout layout;
    layout.indent = "  ";
    ReplaceUnitFile(file, PrintXml(document, layout), steps);
}

UnitFileContent ReadXliffFile(const std::filesystem::path& file) {
    // Element text whitespace and all, as the tool reads every file (tool.h).
    const LoadedXml loaded = LoadXml(file, ParsedText::kDropped);
    if (!loaded.loaded()) {
        if (loaded.load.status == XmlLoadStatus::kMalformed) {
            RequireStrictXml(file);  // it names the line where TinyXML may name none
        }
        std::string where = Utf8Path(file);
        if (loaded.load.status == XmlLoadStatus::kMalformed) {
            where += ":" + std::to_string(loaded.load.row);
        }
        throw ToolError(where + ": error: " + XmlLoadFailureReason(loaded.load));
    }
    RequireUtf8Declaration(file, *loaded.document);
    const TiXmlElement* root = loaded.document->RootElement();
    const char* version = root != nullptr ? root->Attribute("version") : nullptr;
    if (root == nullptr || std::strcmp(root->Value(), "xliff") != 0 || version == nullptr ||
        std::strncmp(version, "1.", 2) != 0) {
        Refuse(file, root != nullptr ? root->Row() : 1, "not an XLIFF 1.2 file");
    }
    UnitFileContent content;
    for (const TiXmlElement* part = root->FirstChildElement("file"); part != nullptr;
         part = part->NextSiblingElement("file")) {
        if (!content.language) {
            content.language = LanguageOfTag(part->Attribute("target-language"));
        }
        const TiXmlElement* header = part->FirstChildElement("header");
        for (const TiXmlElement* group = header ? header->FirstChildElement("prop-group") : nullptr;
             group != nullptr; group = group->NextSiblingElement("prop-group")) {
            const char* name = group->Attribute("name");
            for (const TiXmlElement* prop = group->FirstChildElement("prop");
                 name != nullptr && std::strcmp(name, kPropGroup) == 0 && prop != nullptr;
                 prop = prop->NextSiblingElement("prop")) {
                const char* type = prop->Attribute("prop-type");
                if (type != nullptr && std::strcmp(type, kLanguageProp) == 0) {
                    content.language = HeaderLanguageId(TextOf(prop));
                }
            }
        }
        if (const TiXmlElement* body = part->FirstChildElement("body")) {
            ReadUnits(file, *body, content);
        }
    }
    RequireStrictXml(file);
    return content;
}

}  // namespace qarvel::tool
