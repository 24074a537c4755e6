#include "app_folder.h"

#include <system_error>

#include "side_by_side.h"
#include "tool_error.h"
#include "tool_paths.h"
#include "xml_integer.h"

namespace qarvel::tool {

namespace {

std::optional<std::string> AttributeText(const TiXmlElement& element, const char* name) {
    const char* text = element.Attribute(name);
    return text ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

LoadedXml LoadXml(const std::filesystem::path& path, ParsedText text) {
    LoadedXml file;
    file.path = path;
    file.document = std::make_unique<TiXmlDocument>();
    file.load = LoadXmlFile(*file.document, LibraryPath(path).c_str(),
                            text == ParsedText::kKept ? &file.text : nullptr);
    return file;
}

AppFolder AppFolder::Open(const std::filesystem::path& folder,
                          std::optional<std::int32_t> referenceId, ParsedText texts) {
    AppFolder app;
    app.folder_ = folder;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw ToolError(Utf8Path(folder) + ": not a folder");
    }
    app.catalogue_ = LoadXml(app.languageFolder() / "Language.xml");
    if (app.catalogue_.load.status == XmlLoadStatus::kNotFound ||
        app.catalogue_.load.status == XmlLoadStatus::kNotRegularFile ||
        app.catalogue_.load.status == XmlLoadStatus::kUnreadable) {
        throw ToolError(Utf8Path(app.catalogue_.path) + ": " +
                        XmlLoadFailureReason(app.catalogue_.load));
    }
    const TiXmlElement* root = app.catalogue_.document->RootElement();
    std::int32_t id = -1;
    for (const TiXmlElement* element = root ? root->FirstChildElement("Type") : nullptr;
         element != nullptr; element = element->NextSiblingElement("Type")) {
        CatalogueEntry entry;
        entry.element = element;
        entry.hasOwnId = ReadXmlInteger(element->Attribute("ID"), id);
        entry.id = id;
        entry.name = AttributeText(*element, "Name");
        entry.file = AttributeText(*element, "File");
        entry.crashFile = AttributeText(*element, "CrashFile");
        app.entries_.push_back(std::move(entry));
    }
    // As the library looks a language up: the first entry of an identifier decides.
    for (const CatalogueEntry& entry : app.entries_) {
        bool seen = false;
        for (const CatalogueEntry& earlier : app.entries_) {
            if (&earlier == &entry) {
                break;
            }
            seen = seen || earlier.id == entry.id;
        }
        if (seen || !entry.file || entry.file->empty()) {
            continue;
        }
        Language language;
        language.id = entry.id;
        language.name = entry.name.value_or("");
        language.fileName = *entry.file;
        language.entry = &entry;
        app.languages_.push_back(std::move(language));
    }
    // Each language file loads on its own.
    SideBySide(app.languages_.size(), [&](std::size_t i) {
        Language& language = app.languages_[i];
        language.file = LoadXml(app.filesFolder() / PathFromUtf8(language.fileName), texts);
    });
    if (!app.languages_.empty()) {
        app.reference_ = 0;
        // The catalogue's first entry names the reference when it is a language of its own.
        for (std::size_t i = 0; i < app.languages_.size(); ++i) {
            if (!app.entries_.empty() && app.languages_[i].id == app.entries_.front().id) {
                app.reference_ = i;
                break;
            }
        }
    }
    if (referenceId) {
        app.reference_.reset();
        for (std::size_t i = 0; i < app.languages_.size(); ++i) {
            if (app.languages_[i].id == *referenceId) {
                app.reference_ = i;
            }
        }
        if (!app.reference_) {
            throw ToolError(Utf8Path(app.catalogue_.path) + ": no language with ID " +
                            std::to_string(*referenceId));
        }
    }
    return app;
}

AppFolder::~AppFolder() {
    try {
        SideBySide(languages_.size(),
                   [this](std::size_t i) { languages_[i].file.document.reset(); });
    } catch (...) {
        // Without threads the documents go one after the other, with the rest.
    }
}

std::filesystem::path AppFolder::languageFolder() const {
    return folder_ / "Language";
}

std::filesystem::path AppFolder::filesFolder() const {
    return folder_ / "Language" / "ORVAN";
}

Language* AppFolder::reference() {
    return reference_ ? &languages_[*reference_] : nullptr;
}

const Language* AppFolder::reference() const {
    return reference_ ? &languages_[*reference_] : nullptr;
}

void AppFolder::requireLoaded() const {
    if (!catalogue_.loaded()) {
        throw ToolError(Utf8Path(catalogue_.path) + ": " + XmlLoadFailureReason(catalogue_.load) +
                        " (qarvel check tells more)");
    }
    for (const Language& language : languages_) {
        if (!language.file.loaded()) {
            throw ToolError(Utf8Path(language.file.path) + ": " +
                            XmlLoadFailureReason(language.file.load) +
                            " (qarvel check tells more)");
        }
    }
    if (reference() == nullptr) {
        throw ToolError(Utf8Path(catalogue_.path) + ": names no language file");
    }
}

}  // namespace qarvel::tool
