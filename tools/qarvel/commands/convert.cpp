// `qarvel convert`: one language's texts to a PO or XLIFF file for a translator's own tool, and
// back into its language file.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>
#include <set>

#include "app_folder.h"
#include "commands/command_options.h"
#include "commands/commands.h"
#include "exit_status.h"
#include "formats/file_language.h"
#include "formats/plural_expression.h"
#include "formats/po_file.h"
#include "formats/unit_file.h"
#include "formats/xliff_file.h"
#include "freed_memory.h"
#include "language_edit.h"
#include "plural_forms.h"
#include "side_by_side.h"
#include "tool_error.h"
#include "tool_paths.h"
#include "translation_units.h"
#include "write_back.h"

namespace qarvel::tool {

namespace {

// One conversion's settings. The command line allows to or from but not both, and a filled from
// makes it an import. The language may be missing for a template, or for an import that finds it
// in the file.
struct ConvertOptions {
    std::string appFolder;
    std::optional<std::int32_t> language;
    std::string to;
    std::string from;
    std::optional<std::int32_t> reference;
    ReplacementSteps* steps = nullptr;
};

// Judges by the path alone, so a wrong file name is refused before the application folder is
// opened.
UnitFileFormat FormatOf(const std::filesystem::path& file) {
    const std::optional<UnitFileFormat> format = UnitFileFormatOf(file);
    if (!format) {
        throw ToolError(Utf8Path(file) + ": name a .po, .pot, .xlf or .xliff file");
    }
    return *format;
}

// The result refers into the folder's own list, so it is valid only as long as app is and the list
// does not change.
Language& LanguageWithId(AppFolder& app, std::int32_t id) {
    for (Language& language : app.languages()) {
        if (language.id == id) {
            return language;
        }
    }
    throw ToolError("no language " + std::to_string(id) + " in " + Utf8Path(app.catalogue().path));
}

// Only the reference's and the language's documents stay, every one when the language is not
// known.
AppFolder OpenFolder(const ConvertOptions& options, const KeptDocuments& kept) {
    AppFolder app = AppFolder::Open(PathFromUtf8(options.appFolder), options.reference,
                                    UnsafeFileNames::kRefuse, ParsedText::kDropped, kept);
    // The callers dereference the reference and its document without a test of their own, so this
    // call has to stay ahead of them.
    app.requireLoaded();
    return app;
}

// Both the entry and its locale may be null, and either gives an empty string.
std::string LocaleOf(const Language& language) {
    return language.entry != nullptr && language.entry->locale != nullptr ? language.entry->locale
                                                                          : "";
}

UnitFileLanguages LanguagesOf(const AppFolder& app, const Language& reference,
                              const Language* target) {
    UnitFileLanguages languages;
    // A path that ends in a separator has an empty last part, and its parent is then the folder
    // itself: /apps/demo gives demo at once, /apps/demo/ gives it through parent_path().
    languages.project = Utf8Path(std::filesystem::absolute(app.folder()).filename());
    if (languages.project.empty()) {
        languages.project =
            Utf8Path(std::filesystem::absolute(app.folder()).parent_path().filename());
    }
    languages.reference = reference.id;
    languages.referenceName = reference.name;
    languages.referenceLocale = LocaleOf(reference);
    // A template has no target language, and the target fields then keep their initial values.
    if (target != nullptr) {
        languages.target = target->id;
        languages.targetName = target->name;
        languages.targetLocale = LocaleOf(*target);
    }
    return languages;
}

// Gathers the units from the reference and the language, frees both documents, writes the file and
// then reports the counts. The units must be complete before the documents are cleared, as nothing
// reads those afterwards.
int ExportUnits(const ConvertOptions& options, std::ostream& out) {
    const std::filesystem::path file = PathFromUtf8(options.to);
    const UnitFileFormat format = FormatOf(file);
    // Refused before any file is loaded; it is also what allows *options.language to be
    // dereferenced below.
    if (format != UnitFileFormat::kPoTemplate && !options.language) {
        throw ToolError("--to " + options.to + " needs --language (only a .pot goes without)");
    }
    AppFolder app = OpenFolder(options, KeptDocuments::Reference(options.language));
    Language& reference = *app.reference();
    // A template is made from the reference alone, even if --language was given.
    Language* language =
        format == UnitFileFormat::kPoTemplate ? nullptr : &LanguageWithId(app, *options.language);
    std::vector<TranslationUnit> units;
    {
        // The edits work on the documents, so this block ends them before the documents are
        // cleared.
        LanguageEdit referenceEdit(*reference.file.document);
        std::optional<LanguageEdit> languageEdit;
        if (language != nullptr) {
            languageEdit.emplace(*language->file.document);
        }
        // The string behind c_str() lives until this declaration is complete, so the pointer is
        // good for the constructor and no longer.
        const LanguagePlurals plurals(language != nullptr ? LocaleOf(*language).c_str() : nullptr);
        units = UnitsOf(referenceEdit, languageEdit ? &*languageEdit : nullptr, plurals);
    }
    // The units hold all the export writes; the documents go before the file is made.
    reference.file.document->Clear();
    if (language != nullptr) {
        language->file.document->Clear();
    }
    GiveBackFreedMemory();
    const UnitFileLanguages languages = LanguagesOf(app, reference, language);
    // Filled by the XLIFF writer alone; after a PO file it stays empty and every unit counts as
    // written.
    std::vector<std::string> leftOut;
    if (format == UnitFileFormat::kXliff) {
        leftOut = WriteXliffFile(file, languages, units, options.steps);
    } else {
        WritePoFile(file, languages, units, options.steps);
    }
    const std::set<std::string> left(leftOut.begin(), leftOut.end());
    // The writer names what it left out by context, so a unit is looked up by the context made
    // from its place.
    const auto written = [&](const TranslationUnit& unit) {
        return left.count(ContextOf(unit.place)) == 0;
    };
    // Without a language the count is zero, as a template holds no translations.
    const auto translated = std::count_if(units.begin(), units.end(), [&](const auto& unit) {
        return language != nullptr && unit.translated() && written(unit);
    });
    const auto review = std::count_if(units.begin(), units.end(), [&](const auto& unit) {
        return language != nullptr && unit.needsReview && written(unit);
    });
    // The three counts cover what was written: of 10 units with 7 translated, where 2 were left
    // out and one of those was translated, it prints 8 units, 6 translated.
    out << units.size() - leftOut.size() << " units, " << translated << " translated, " << review
        << " needs review: " << options.to << '\n';
    for (const std::string& context : leftOut) {
        out << "left out: " << context << ": a text holds a character XML 1.0 cannot (see "
            << "`qarvel check`)\n";
    }
    return kDone;
}

// Refuses a file that has units of which none names a place. One such unit is enough to pass, and
// so is a file without units.
UnitFileContent ReadImported(const ConvertOptions& options, const std::filesystem::path& file,
                             UnitFileFormat format) {
    UnitFileContent content =
        format == UnitFileFormat::kXliff ? ReadXliffFile(file) : ReadPoFile(file);
    // Without the contexts only source texts would match, and one text may stand for entries
    // that are translated apart.
    if (!content.units.empty() &&
        std::none_of(content.units.begin(), content.units.end(),
                     [](const ImportedUnit& unit) { return PlaceOf(unit.context).has_value(); })) {
        throw ToolError(
            options.from +
            ": no unit names its entry as `qarvel convert --to` wrote it (MODULE|Sub|ID "
            "as msgctxt, location comment, resname, id or a note \"context: ...\"): a "
            "converter dropped the contexts (translate-toolkit's po2xliff drops msgctxt); "
            "nothing is matched by source text alone. Import the file the tool wrote, or the "
            "PO that xliff2po makes of its XLIFF");
    }
    return content;
}

// The forms of a file's plural texts stand in the order of its Plural-Forms, which must then give
// each count the form the language's rules give it; a file without it (the PO that xliff2po
// makes) or an XLIFF's groups stand in the language's own order.
void RequirePluralFormsOf(const std::string& file, const UnitFileContent& content,
                          const LanguagePlurals& plurals) {
    const bool plural = std::any_of(content.units.begin(), content.units.end(),
                                    [](const ImportedUnit& unit) { return unit.sourcePlural; });
    // With no plural text there is no form to misplace, and with no Plural-Forms there is nothing
    // to compare, so both pass.
    if (!plural || content.pluralForms.empty()) {
        return;
    }
    // A difference comes back as a piece of text, which is set into the middle of the message.
    if (const std::optional<std::string> differs =
            PluralFormsDifference(content.pluralForms, plurals)) {
        throw ToolError(file + ": error: Plural-Forms \"" + content.pluralForms + "\" " + *differs +
                        ", where the language counts with \"" + plurals.gettextPluralForms() +
                        "\": its forms would go to other categories; export the language's PO "
                        "with `qarvel convert --to` and translate that; nothing was written");
    }
}

// What one half of the import's parallel start hands back: the folder, and the reference's units,
// which stand in for its document from then on.
struct OpenedForImport {
    AppFolder app;
    ReferenceUnits referenceUnits;
};

// On return the reference's document has been cleared, so callers must take what they need of it
// from referenceUnits.
OpenedForImport OpenWithReferenceUnits(const ConvertOptions& options, const KeptDocuments& kept) {
    OpenedForImport opened{OpenFolder(options, kept), {}};
    TiXmlDocument& document = *opened.app.reference()->file.document;
    {
        LanguageEdit reference(document);
        // The edit ends with this block, before the document it works on is cleared.
        opened.referenceUnits = ReferenceUnitsOf(reference);
    }
    // The units hold all that the import needs of the reference.
    document.Clear();
    GiveBackFreedMemory();
    return opened;
}

// The documents an import keeps: the reference's and its language's, that language guessed from
// the PO's header when not given; every one when neither tells it. The other files, which have
// only to load, take turns on one thread, as reading the file to import takes longer.
KeptDocuments KeptForImport(const ConvertOptions& options, const std::filesystem::path& file,
                            UnitFileFormat format) {
    // A given identifier comes first, then the guess from a PO file; an XLIFF without --language
    // gives none, and every document is kept.
    const std::optional<std::int32_t> language = options.language ? options.language
                                                 : format == UnitFileFormat::kPo
                                                     ? PoLanguageGuess(file)
                                                     : std::nullopt;
    if (!language) {
        return KeptDocuments::All();
    }
    KeptDocuments kept = KeptDocuments::Reference(language);
    kept.lanes = 1;
    return kept;
}

// Reads the file and opens the folder side by side, settles which language the file is for,
// applies the units to that language's document in memory and writes it back if something changed.
// Each refusal comes before the write, so a refused import leaves the language file as it was.
int ImportUnits(const ConvertOptions& options, std::ostream& out) {
    const std::filesystem::path file = PathFromUtf8(options.from);
    const UnitFileFormat format = FormatOf(file);
    if (format == UnitFileFormat::kPoTemplate) {
        throw ToolError(options.from + ": a template holds no translations to import");
    }
    const KeptDocuments kept = KeptForImport(options, file, format);
    // The language files load, and the reference's units are found, while the file to import is
    // read: neither needs the other.
    auto [imported, opened] = BothSideBySide([&] { return ReadImported(options, file, format); },
                                             [&] { return OpenWithReferenceUnits(options, kept); });
    AppFolder& app = opened.app;
    const std::vector<ImportedUnit>& units = imported.units;
    // The identifier, name and locale of every language, from which ImportLanguage settles the
    // target. Its answer may differ from the guess that chose the documents to keep.
    std::vector<TaggedLanguage> tagged;
    for (const Language& language : app.languages()) {
        tagged.push_back({language.id, language.name, LocaleOf(language)});
    }
    const std::int32_t id =
        ImportLanguage(options.from, format, imported, options.language, tagged);
    Language& reference = *app.reference();
    Language& language = LanguageWithId(app, id);
    // Files are compared rather than identifiers, so a second entry that names the reference's
    // file is refused too. That document was cleared above, and writing it back would lose its
    // texts.
    if (language.fileName == reference.fileName) {
        throw ToolError("language " + std::to_string(id) +
                        " is the reference; convert imports translations of it");
    }
    // If the guess was 7 and the language proves to be 9, the document of 9 was not kept and is
    // loaded here. When all were kept there is nothing to do.
    if (!kept.all && language.id != kept.besideReference) {
        // A wrong guess: the language's file was only judged, and loads now.
        language.file = LoadedXmlFile::Load(language.file.path, ParsedText::kDropped);
        // The new load can fail as the first could, so the demand is made again before the
        // document is dereferenced.
        app.requireLoaded();
    }
    RequireRootElement(language.file);
    const LanguagePlurals plurals(LocaleOf(language).c_str());
    // Stands before ApplyUnits, so forms in another order are refused while the document is still
    // unchanged.
    RequirePluralFormsOf(options.from, imported, plurals);
    LanguageEdit languageEdit(*language.file.document);
    const ImportReport report = ApplyUnits(units, opened.referenceUnits, languageEdit, plurals);
    // The report holds what is left to tell; the units go before the file is written and loaded.
    std::vector<ImportedUnit>().swap(imported.units);
    opened.referenceUnits = ReferenceUnits();
    GiveBackFreedMemory();
    // An import that changes nothing leaves the file untouched instead of writing the same content
    // again.
    if (report.changed) {
        WriteBack(app, {{*language.file.document, language.file.path, language.file.path}},
                  options.steps);
    }
    out << report.updated << " updated, " << report.added << " added, " << report.unchanged
        << " unchanged, " << report.empty << " empty, " << report.review.size() << " needs review, "
        << report.ignored.size() << " ignored: " << language.fileName << '\n';
    // Texts that need review and units that were ignored are listed one by one but do not alter
    // the exit status.
    for (const std::string& context : report.review) {
        out << "needs review: " << context << '\n';
    }
    for (const std::string& context : report.ignored) {
        out << "ignored: " << context << '\n';
    }
    return kDone;
}

int RunConvert(const ConvertOptions& options, std::ostream& out) {
    // The command has made sure that one of the two is filled, so an empty from means there is a
    // to.
    return options.from.empty() ? ExportUnits(options, out) : ImportUnits(options, out);
}

// As its options are bound to members, writes() gives its answer from the parsed command line,
// before run() is called.
class ConvertCommand final : public Command {
public:
    explicit ConvertCommand(CLI::App& tool)
        : Command(tool, "convert",
                  "Writes a language as a PO or XLIFF file, or reads one back into it") {
        CLI::App& convert = subcommand();
        AddReferenceOption(convert, reference_);
        convert.add_option("--language", language_,
                           "ID of the language (with --from: default the file's own)");
        CLI::Option* to = convert.add_option("--to", options_.to, "A .po, .pot or .xlf file");
        CLI::Option* from =
            convert.add_option("--from", options_.from, "A .po or .xlf file to import");
        // Makes the parser refuse both options together; that neither was given is left for run()
        // to find.
        to->excludes(from);
    }

    // Only an import changes the folder.
    bool writes() const override { return !options_.from.empty(); }

    int run(const CommandRun& run) override {
        // Catches an empty file name as well as a missing option, since both leave the strings
        // empty.
        if (options_.to.empty() && options_.from.empty()) {
            throw ToolError("convert needs --to FILE or --from FILE");
        }
        options_.appFolder = appFolder();
        // The identifiers are bound as text and read here, so a malformed one is reported as a
        // ToolError before any file is opened.
        options_.language = OptionalLanguageId(language_);
        options_.reference = OptionalLanguageId(reference_);
        options_.steps = run.steps;
        return RunConvert(options_, run.out);
    }

private:
    ConvertOptions options_;
    std::string reference_;
    std::string language_;
};

}  // namespace

std::unique_ptr<Command> AddConvertCommand(CLI::App& tool) {
    return std::make_unique<ConvertCommand>(tool);
}

}  // namespace qarvel::tool
