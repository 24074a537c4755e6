#include "formats/xliff_file.h"

#include <tinyxml.h>
#include <utf8.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "app_folder.h"
#include "formats/file_language.h"
#include "formats/strict_xml.h"
#include "formats/xml_writer.h"
#include "storable_text.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

constexpr const char* kNamespace = "urn:oasis:names:tc:xliff:document:1.2";
constexpr const char* kTranslator = "translator";
constexpr const char* kDeveloper = "developer";
// A group of one unit per form, as translate-toolkit writes gettext's plural entries.
constexpr const char* kPluralGroup = "x-gettext-plurals";
// Files exported before target-language alone named the language say it here.
constexpr const char* kPropGroup = "qarvel";
constexpr const char* kLanguageProp = "language";

// InsertEndChild stores a copy and returns it, so passing a temporary is fine. The reference stays
// good while the parent lives, and later siblings do not move it.
TiXmlElement& Add(TiXmlNode& parent, const char* name) {
    return *parent.InsertEndChild(TiXmlElement(name))->ToElement();
}

void AddText(TiXmlElement& element, const std::string& text) {
    // An empty text adds no node; TextOf gives the same empty string back for such an element.
    if (text.empty()) {
        return;
    }
    TiXmlText node(text.c_str());
    // TinyXML's reader drops a text of spaces only, but not a CDATA section; the printer spells
    // every other white space character as a reference.
    node.SetCDATA(text.find_first_not_of(' ') == std::string::npos);
    element.InsertEndChild(node);
}

// TinyXML's printer puts a CDATA section on a line of its own, indented, which would make the
// line break and indentation part of a text kept whitespace and all; the only sections here
// are a text of spaces, so each goes back inside its element.
std::string CdataInline(const std::string& printed) {
    static constexpr std::string_view kOpen = "<![CDATA[";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = printed.find(kOpen); at != std::string::npos;
         at = printed.find(kOpen, from)) {
        const std::size_t close = printed.find("]]>", at);
        const std::size_t before = printed.find_last_not_of(" \t\r\n", at - 1);
        const std::size_t after = printed.find_first_not_of(" \t\r\n", close + 3);
        out.append(printed, from, before + 1 - from);
        out.append(printed, at, close + 3 - at);
        from = after != std::string::npos ? after : printed.size();
    }
    out.append(printed, from, std::string::npos);
    return out;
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

// Null is allowed and reads as empty, so a missing target needs no test by the caller.
std::string TextOf(const TiXmlElement* element) {
    std::string text;
    if (element != nullptr) {
        AppendText(*element, text);
    }
    return text;
}

// The target's state says; without one, the unit's approved attribute.
bool IsConfirmed(const TiXmlElement& unit, const TiXmlElement& target) {
    // A state settles the matter even against approved="yes": "new" or "needs-review-translation"
    // is unconfirmed. With neither attribute the unit counts as confirmed.
    if (const char* state = target.Attribute("state")) {
        return std::strcmp(state, "translated") == 0 || std::strcmp(state, "final") == 0 ||
               std::strcmp(state, "signed-off") == 0;
    }
    const char* approved = unit.Attribute("approved");
    return approved == nullptr || std::strcmp(approved, "no") != 0;
}

bool IsNoteFrom(const TiXmlElement& note, const char* from) {
    const char* origin = note.Attribute("from");
    return std::strcmp(note.Value(), "note") == 0 && origin != nullptr &&
           std::strcmp(origin, from) == 0;
}

// The first of resname, id, the location contexts (translate-toolkit's po2xliff turns a PO's
// "#: Main%7CNum%7C101" into one) and the context note that names an entry as the tool does.
std::optional<std::string> ContextOf(const TiXmlElement& unit) {
    for (const char* name : {"resname", "id"}) {
        // Whole, so that a NUL in it is refused rather than cutting it short.
        const std::string* value = WholeAttribute(unit, name);
        if (value != nullptr && PlaceOf(*value)) {
            return *value;
        }
    }
    // po2xliff splits a location's ":digits" end off as its line number.
    for (const TiXmlElement* group = unit.FirstChildElement("context-group"); group != nullptr;
         group = group->NextSiblingElement("context-group")) {
        const char* purpose = group->Attribute("purpose");
        if (purpose == nullptr || std::strcmp(purpose, "location") != 0) {
            continue;
        }
        std::optional<std::string> file;
        std::string line;
        for (const TiXmlElement* context = group->FirstChildElement("context"); context != nullptr;
             context = context->NextSiblingElement("context")) {
            const char* type = context->Attribute("context-type");
            if (type != nullptr && std::strcmp(type, "sourcefile") == 0 && !file) {
                file = TextOf(context);
            } else if (type != nullptr && std::strcmp(type, "linenumber") == 0 && line.empty()) {
                line = TextOf(context);
            }
        }
        if (file) {
            const std::string text = line.empty() ? *file : *file + ":" + line;
            if (PlaceOf(text)) {
                return text;
            }
        }
    }
    for (const TiXmlElement* note = unit.FirstChildElement("note"); note != nullptr;
         note = note->NextSiblingElement("note")) {
        if (IsNoteFrom(*note, kDeveloper)) {
            if (std::optional<std::string> context = ContextOfNote(TextOf(note))) {
                return context;
            }
        }
    }
    return std::nullopt;
}

// The translator's notes among the element's children (po2xliff names a PO's translator comments
// "po-translator"), joined by line breaks.
std::string TranslatorNotes(const TiXmlElement& element) {
    std::string comment;
    for (const TiXmlElement* note = element.FirstChildElement("note"); note != nullptr;
         note = note->NextSiblingElement("note")) {
        if (IsNoteFrom(*note, kTranslator) || IsNoteFrom(*note, "po-translator")) {
            comment += (comment.empty() ? "" : "\n") + TextOf(note);
        }
    }
    return comment;
}

// Callers rely on this not returning: ReadUnits uses the name and the source right after its
// check.
[[noreturn]] void Refuse(const std::filesystem::path& file, int row, const std::string& what) {
    throw ToolError(Utf8Path(file) + ":" + std::to_string(row) + ": error: " + what);
}

// A unit's source and target, held to what a language file can hold.
struct UnitTexts {
    std::string source;
    std::string target;
    bool hasTarget = false;
    bool confirmed = false;
};

UnitTexts TextsOf(const std::filesystem::path& file, const TiXmlElement& unit) {
    const TiXmlElement* source = unit.FirstChildElement("source");
    if (source == nullptr || WholeAttribute(unit, "id") == nullptr) {
        Refuse(file, unit.Row(), "trans-unit without id or source");
    }
    const TiXmlElement* target = unit.FirstChildElement("target");
    UnitTexts texts;
    texts.source = TextOf(source);
    RequireStorableText(file, source->Row(), "the source", texts.source);
    texts.target = TextOf(target);
    texts.hasTarget = target != nullptr;
    if (target != nullptr) {
        RequireStorableText(file, target->Row(), "the target", texts.target);
    }
    texts.confirmed = target != nullptr && IsConfirmed(unit, *target);
    return texts;
}

// A plural text: its units' sources are msgid and msgid_plural, their targets the forms in
// order; confirmed when every form with a target is.
ImportedUnit PluralUnitOf(const std::filesystem::path& file, const TiXmlElement& group) {
    ImportedUnit unit;
    const std::string* id = WholeAttribute(group, "id");
    unit.context = ContextOf(group).value_or(id != nullptr ? *id : std::string());
    RequireStorableText(file, group.Row(), "the group's id", unit.context);
    unit.line = group.Row();
    unit.comment = TranslatorNotes(group);
    std::vector<std::string> sources;
    for (const TiXmlElement* child = group.FirstChildElement("trans-unit"); child != nullptr;
         child = child->NextSiblingElement("trans-unit")) {
        const UnitTexts texts = TextsOf(file, *child);
        sources.push_back(texts.source);
        unit.targets.push_back(texts.target);
        if (texts.hasTarget && !texts.target.empty() && !texts.confirmed) {
            unit.confirmed = false;
        }
    }
    if (sources.empty()) {
        Refuse(file, group.Row(), "plural group without a trans-unit");
    }
    unit.source = sources.front();
    unit.sourcePlural = sources.size() > 1 ? sources[1] : sources.front();
    return unit;
}

void ReadUnits(const std::filesystem::path& file, const TiXmlElement& parent,
               UnitFileContent& content) {
    for (const TiXmlElement* child = parent.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (std::strcmp(child->Value(), "group") == 0) {
            const char* type = child->Attribute("restype");
            if (type != nullptr && std::strcmp(type, kPluralGroup) == 0) {
                content.units.push_back(PluralUnitOf(file, *child));
            } else {
                ReadUnits(file, *child, content);
            }
            continue;
        }
        const char* type = child->Attribute("restype");
        // po2xliff makes a PO's header a unit of its own.
        if (std::strcmp(child->Value(), "trans-unit") != 0 ||
            (type != nullptr && std::strcmp(type, "x-gettext-domain-header") == 0)) {
            continue;
        }
        const std::string* name = WholeAttribute(*child, "resname");
        if (name == nullptr) {
            name = WholeAttribute(*child, "id");
        }
        if (name == nullptr || child->FirstChildElement("source") == nullptr) {
            Refuse(file, child->Row(), "trans-unit without id or source");
        }
        ImportedUnit unit;
        unit.context = ContextOf(*child).value_or(*name);
        RequireStorableText(file, child->Row(), "the trans-unit's id", unit.context);
        UnitTexts texts = TextsOf(file, *child);
        unit.source = std::move(texts.source);
        unit.target = std::move(texts.target);
        unit.confirmed = texts.confirmed;
        unit.line = child->Row();
        unit.comment = TranslatorNotes(*child);
        content.units.push_back(std::move(unit));
    }
}

}  // namespace

namespace {

// One trans-unit: a text of one form, or one form of a plural text.
struct UnitText {
    std::string id;
    const std::string* resname = nullptr;
    const std::string* source = nullptr;
    const std::string* target = nullptr;          // null in a template
    const std::string* previousSource = nullptr;  // the source a marked translation came from
    bool cFormat = false;
    bool translate = true;
};

TiXmlElement& AddTransUnit(TiXmlElement& parent, const UnitText& text) {
    TiXmlElement& element = Add(parent, "trans-unit");
    element.SetAttribute("id", text.id.c_str());
    if (text.resname != nullptr) {
        element.SetAttribute("resname", text.resname->c_str());
    }
    element.SetAttribute("xml:space", "preserve");
    if (!text.translate) {
        element.SetAttribute("translate", "no");
    }
    if (text.cFormat) {
        element.SetAttribute("extype", "c-format");
    }
    AddText(Add(element, "source"), *text.source);
    if (text.target != nullptr) {
        const bool review = text.previousSource != nullptr;
        // Readers take a unit without approved="yes" for fuzzy, whatever its state says.
        if (!text.target->empty() && !review) {
            element.SetAttribute("approved", "yes");
        }
        TiXmlElement& target = Add(element, "target");
        target.SetAttribute("state", text.target->empty() ? "new"
                                     : review             ? "needs-review-translation"
                                                          : "translated");
        AddText(target, *text.target);
        if (review) {
            // The translation as it was made, from the source it was made from.
            TiXmlElement& previous = Add(element, "alt-trans");
            previous.SetAttribute("alttranstype", "previous-version");
            AddText(Add(previous, "source"), *text.previousSource);
            AddText(Add(previous, "target"), *text.target);
        }
    }
    return element;
}

void AddNotes(TiXmlElement& element, const TranslationUnit& unit, bool withTarget,
              bool contextNote) {
    std::vector<std::string> notes = unit.notes;
    // translate-toolkit reads plural groups only in a file it takes for a PO's, and there names
    // an entry by a location context-group alone, which the strict schema allows once a file:
    // this note, which its converters keep as "#. context: ...", names it instead.
    if (contextNote) {
        notes.insert(notes.begin(), ContextNote(unit.place));
    }
    for (const std::string& note : notes) {
        TiXmlElement& comment = Add(element, "note");
        comment.SetAttribute("from", kDeveloper);
        AddText(comment, note);
    }
    if (withTarget && !unit.comment.empty()) {
        TiXmlElement& comment = Add(element, "note");
        comment.SetAttribute("from", kTranslator);
        AddText(comment, unit.comment);
    }
}

// A plural text as po2xliff writes one: a group of a unit per form, "CONTEXT[N]", with at least
// two, msgid's and msgid_plural's, for its readers to see a plural entry; a form the language
// does not count with is not to be translated. The notes, which the strict schema puts before
// the units, are the group's.
void AddPluralGroup(TiXmlElement& body, const TranslationUnit& unit, const std::string& context,
                    bool withTarget) {
    TiXmlElement& group = Add(body, "group");
    group.SetAttribute("id", context.c_str());
    group.SetAttribute("resname", context.c_str());
    group.SetAttribute("restype", kPluralGroup);
    // Its notes keep their spaces and line breaks as a unit's do.
    group.SetAttribute("xml:space", "preserve");
    AddNotes(group, unit, withTarget, true);
    static const std::string kNone;
    const std::size_t forms = std::max<std::size_t>(2, unit.targets.size());
    for (std::size_t k = 0; k < forms; ++k) {
        UnitText text;
        text.id = context + "[" + std::to_string(k) + "]";
        text.source = k == 0 ? &unit.source : &*unit.sourcePlural;
        text.cFormat = unit.cFormat;
        if (withTarget) {
            text.translate = k < unit.targets.size();
            text.target = text.translate ? &unit.targets[k] : &kNone;
            if (unit.needsReview && text.translate && !unit.targets[k].empty()) {
                text.previousSource = k == 0 || !unit.previousSourcePlural
                                          ? &unit.previousSource
                                          : &*unit.previousSourcePlural;
            }
        }
        AddTransUnit(group, text);
    }
}

}  // namespace

std::vector<std::string> WriteXliffFile(const std::filesystem::path& file,
                                        const UnitFileLanguages& languages,
                                        const std::vector<TranslationUnit>& units,
                                        ReplacementSteps* steps) {
    std::vector<std::string> leftOut;
    const bool plurals = std::any_of(units.begin(), units.end(),
                                     [](const TranslationUnit& unit) { return unit.plural(); });
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement& xliff = Add(document, "xliff");
    xliff.SetAttribute("version", "1.2");
    xliff.SetAttribute("xmlns", kNamespace);
    TiXmlElement& body = [&]() -> TiXmlElement& {
        TiXmlElement& part = Add(xliff, "file");
        part.SetAttribute("original", languages.project.c_str());
        part.SetAttribute("datatype", plurals ? "po" : "plaintext");
        part.SetAttribute("source-language",
                          XliffLanguage(languages.reference, languages.referenceLocale).c_str());
        // The strict schema has no place for properties of our own: target-language names
        // the language alone.
        if (languages.target) {
            part.SetAttribute("target-language",
                              XliffLanguage(*languages.target, languages.targetLocale).c_str());
        }
        return Add(part, "body");
    }();
    for (const TranslationUnit& unit : units) {
        const std::string context = ContextOf(unit.place);
        // XML 1.0 holds no control character, not even as a reference, and only UTF-8 here.
        const std::vector<const std::string*> texts = unit.texts();
        if (StorableTextFault(context) ||
            std::any_of(texts.begin(), texts.end(),
                        [](const std::string* text) { return StorableTextFault(*text); })) {
            leftOut.push_back(context);
            continue;
        }
        if (unit.plural()) {
            AddPluralGroup(body, unit, context, languages.target.has_value());
            continue;
        }
        UnitText text;
        text.id = context;
        text.resname = &context;
        text.source = &unit.source;
        text.cFormat = unit.cFormat;
        if (languages.target) {
            text.target = &unit.target;
            text.previousSource = unit.needsReview ? &unit.previousSource : nullptr;
        }
        AddNotes(AddTransUnit(body, text), unit, languages.target.has_value(), plurals);
    }
    XmlLayout layout;
    layout.indent = "  ";
    ReplaceUnitFile(file, CdataInline(PrintXml(document, layout)), steps);
    return leftOut;
}

UnitFileContent ReadXliffFile(const std::filesystem::path& file) {
    // Element text whitespace and all, as the tool reads every file (tool.h).
    const LoadedXmlFile loaded = LoadedXmlFile::Load(file, ParsedText::kDropped);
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
        const char* tag = part->Attribute("target-language");
        if (!content.language) {
            content.language = LanguageOfTag(tag);
        }
        if (content.tag.empty() && tag != nullptr) {
            content.tag = tag;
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
