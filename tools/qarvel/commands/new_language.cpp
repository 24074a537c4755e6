// `qarvel new`: a language file that starts as a copy of the reference, with what only the
// exports hold, and its Type in the catalogue.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <functional>
#include <system_error>

#include "app_folder.h"
#include "commands/add_language.h"
#include "commands/command_options.h"
#include "commands/commands.h"
#include "commands/export_order.h"
#include "exit_status.h"
#include "formats/export_file.h"
#include "language_edit.h"
#include "language_entries.h"
#include "language_file_path.h"
#include "language_folders.h"
#include "plural_forms.h"
#include "side_by_side.h"
#include "tool_error.h"
#include "tool_paths.h"
#include "write_back.h"

namespace qarvel::tool {

namespace {

// The catalogue's File is joined to Language\ORVAN\ by the library and the tool alike.
void RequirePlainFileName(const std::string& file) {
    if (const char* reason = LanguageFileNameRefusal(file)) {
        throw ToolError("--file \"" + file + "\" is no plain file name in Language/ORVAN (" +
                        reason + ")");
    }
    // The next command would remove such a file, or take it for its own.
    if (IsOwnFileName(file)) {
        throw ToolError("--file \"" + file +
                        "\" is a name qarvel and the library keep for their temporary, lock and "
                        "journal files");
    }
}

// Adds the entries of the export that the document does not answer yet; returns how many.
int AddMissingEntries(LanguageEdit& edit, const ExportFile& exported) {
    ExportOrder order(edit, exported);
    int added = 0;
    for (std::size_t i = 0; i < exported.entries.size(); ++i) {
        const ExportEntry& entry = exported.entries[i];
        if (edit.reached(exported.module, entry.id) != nullptr) {
            continue;
        }
        TiXmlElement& sub = edit.subFor(edit.moduleFor(exported.module), entry.id);
        SetPluralForms(edit.insertEntry(sub, order.before(i, sub), entry.id, entry.text),
                       entry.forms);
        ++added;
    }
    return added;
}

void AddCatalogueType(TiXmlDocument& catalogue, const std::vector<CatalogueEntry>& entries,
                      const NewOptions& options) {
    TiXmlElement* root = catalogue.RootElement();
    if (root == nullptr) {
        throw ToolError("the catalogue has no root element");
    }
    TiXmlElement type("Type");
    type.SetAttribute("ID", options.id);
    type.SetAttribute("Name", options.name.c_str());
    type.SetAttribute("File", options.file.c_str());
    if (options.crashFile) {
        type.SetAttribute("CrashFile", options.crashFile->c_str());
    }
    if (options.locale) {
        type.SetAttribute("Locale", options.locale->c_str());
    }
    if (!entries.empty()) {
        root->InsertAfterChild(entries.back().element, type);
    } else {
        root->InsertEndChild(type);
    }
}

// A plural text keeps the forms the new language counts with (every one where its Locale has no
// rules). A pseudo-language has each made too, and those the reference's text lacks made from its
// String, so that every form a lookup shows is made.
void MakeForms(TiXmlElement& ids, const std::string& text, const TextMaker& textOf,
               const LanguagePlurals& plurals) {
    const PluralForms forms = PluralFormsOf(ids);
    if (forms.empty()) {
        return;
    }
    const PluralForms kept = FormsFor(forms, plurals);
    PluralForms made;
    for (const PluralCategory category : kFormCategories) {
        const auto own = std::find_if(kept.begin(), kept.end(), [&](const PluralForm& form) {
            return form.category == category;
        });
        if (own != kept.end()) {
            made.push_back({category, textOf ? textOf(own->text) : own->text});
        } else if (textOf && plurals.uses(category) && category != plurals.general()) {
            made.push_back({category, textOf(text)});
        }
    }
    SetPluralForms(ids, made);
}

void MakeTexts(TiXmlDocument& document, const TextMaker& textOf, const LanguagePlurals& plurals) {
    TiXmlElement* root = document.RootElement();
    for (TiXmlElement* module = root->FirstChildElement("Module"); module != nullptr;
         module = module->NextSiblingElement("Module")) {
        for (TiXmlElement* sub = module->FirstChildElement("Sub"); sub != nullptr;
             sub = sub->NextSiblingElement("Sub")) {
            for (TiXmlElement* ids = sub->FirstChildElement("IDS"); ids != nullptr;
                 ids = ids->NextSiblingElement("IDS")) {
                if (const char* text = ids->Attribute("String")) {
                    const std::string reference = text;
                    if (textOf) {
                        SetEntryText(*ids, textOf(reference));
                    }
                    MakeForms(*ids, reference, textOf, plurals);
                }
            }
        }
    }
}

// The folder, refused when it has the language's ID or file already or the file exists.
AppFolder OpenForNewLanguage(const NewOptions& options) {
    // The other languages' files have only to load; the reference is spliced into the new file.
    KeptDocuments kept = KeptDocuments::Reference();
    kept.referenceSource = true;
    AppFolder app = AppFolder::Open(PathFromUtf8(options.appFolder), options.reference,
                                    UnsafeFileNames::kRefuse, ParsedText::kDropped, kept);
    app.requireLoaded();
    for (const CatalogueEntry& entry : app.entries()) {
        if (entry.id == options.id) {
            throw ToolError(Utf8Path(app.catalogue().path) + ": already has a language with ID " +
                            std::to_string(options.id));
        }
        if (entry.file != nullptr && entry.file == options.file) {
            throw ToolError(Utf8Path(app.catalogue().path) + ": already names " + options.file);
        }
    }
    const std::filesystem::path target = app.filesFolder() / PathFromUtf8(options.file);
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) {
        throw ToolError(Utf8Path(target) + ": already exists");
    }
    return app;
}

}  // namespace

AddedLanguage AddLanguage(const NewOptions& options, const TextMaker& textOf) {
    RequirePlainFileName(options.file);
    // The exports are read beside the folder; what is wrong with them is told only where reading
    // them in turn would have told it.
    auto [app, exports] = BothSideBySide([&] { return OpenForNewLanguage(options); },
                                         [&] { return ReadExportFiles(options.exportFiles); });
    const std::filesystem::path target = app.filesFolder() / PathFromUtf8(options.file);

    // The reference's document is the tool's own copy of the file, which stays as it is.
    const Language& reference = *app.reference();
    RequireRootElement(reference.file);
    TiXmlDocument& document = *reference.file.document;
    LanguageEdit edit(document);
    int fromExports = 0;
    for (const ExportFile& exported : exports) {
        fromExports += AddMissingEntries(edit, exported);
    }
    MakeTexts(document, textOf,
              LanguagePlurals(options.locale ? options.locale->c_str() : nullptr));
    AddCatalogueType(*app.catalogue().document, app.entries(), options);

    WriteBack(app,
              {{document, reference.file.path, target, reference.file.source.get()},
               {*app.catalogue().document, app.catalogue().path, app.catalogue().path}},
              options.steps);
    return {LanguageFileEntryCount(document), fromExports};
}

namespace {

int RunNew(const NewOptions& options, std::ostream& out) {
    const AddedLanguage added = AddLanguage(options, nullptr);
    out << "Created Language/ORVAN/" << options.file << " with " << added.entries << " entries ("
        << added.fromExports << " from exports); added language " << options.id
        << " to Language/Language.xml\n";
    return kDone;
}

class NewCommand final : public Command {
public:
    explicit NewCommand(CLI::App& tool)
        : Command(tool, "new",
                  "Makes a language file from the reference and exports, and its catalogue entry") {
        CLI::App& create = subcommand();
        AddReferenceOption(create, reference_);
        create.add_option("--id", id_, "The new language's ID")->required();
        create.add_option("--name", options_.name, "Its display name")->required();
        create.add_option("--file", options_.file, "Its file name in Language/ORVAN/")->required();
        create.add_option("--crash-file", crashFile_, "Its crash-report file, relative to APP_DIR");
        locale_ = AddLocaleOption(create, localeTag_);
        create.add_option("EXPORT_FILE", options_.exportFiles, "Export files of the UI");
    }

    bool writes() const override { return true; }

    int run(const CommandRun& run) override {
        options_.appFolder = appFolder();
        options_.id = LanguageId(id_);
        options_.locale = GivenLanguageTag(*locale_, localeTag_);
        if (!crashFile_.empty()) {
            options_.crashFile = crashFile_;
        }
        options_.reference = OptionalLanguageId(reference_);
        options_.steps = run.steps;
        return RunNew(options_, run.out);
    }

private:
    NewOptions options_;
    std::string reference_;
    std::string id_;
    std::string crashFile_;
    CLI::Option* locale_ = nullptr;
    std::string localeTag_;
};

}  // namespace

std::unique_ptr<Command> AddNewCommand(CLI::App& tool) {
    return std::make_unique<NewCommand>(tool);
}

}  // namespace qarvel::tool
