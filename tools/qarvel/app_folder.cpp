/*
 * Reads the catalogue of an application folder, judges the file names in it and loads the language
 * files on several threads. Open goes strictly in that order, and a load that fails is mostly kept
 * as a result in its LoadedXmlFile, which requireLoaded later turns into an error. Loading and
 * freeing both hand SideBySide numbered jobs that stand for indexes into languages_, so that
 * vector must not change size while jobs run. A command that writes calls requireNoLinksTo first,
 * while nothing has been touched.
 */
#include "app_folder.h"

#include <utf8.h>

#include <algorithm>
#include <string_view>
#include <system_error>

#include "file_link.h"
#include "freed_memory.h"
#include "language_file_path.h"
#include "side_by_side.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

// The value as it can be shown: bytes that are not UTF-8 and control characters as \xNN.
std::string Printable(std::string_view text) {
    // Judged once for the whole text: a single bad byte makes all bytes from 0x80 up appear as
    // \xNN, even those of intact characters.
    const bool utf8 = utf8::is_valid(text.begin(), text.end());
    std::string shown;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || (!utf8 && byte >= 0x80)) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // The high four bits pick the first digit and the low four the second: a line feed,
            // 0x0A, becomes \x0A and cannot break the message's line.
            shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace

// Needs an entry with a non-null file; Open skips entries without one before it records any as
// unsafe.
std::string UnsafeFileNameMessage(const UnsafeFileName& unsafe) {
    return "File \"" + Printable(unsafe.entry->file) +
           "\" is no plain file name in Language/ORVAN (" + unsafe.reason +
           "): qarvel reads and writes nothing through it";
}

LoadedXmlFile LoadedXmlFile::Load(const std::filesystem::path& path, ParsedText text,
                                  XmlPositions positions) {
    LoadedXmlFile file;
    file.path = path;
    // On the heap, so that moving the LoadedXmlFile leaves the document where it is and pointers
    // to its elements stay valid.
    file.document = std::make_unique<TiXmlDocument>();
    file.load = LoadXmlFile(*file.document, path.native(),
                            text == ParsedText::kKept ? &file.text : nullptr, nullptr, positions);
    return file;
}

// Looks only at the document, which is also without a root when the load failed or Open cleared
// it. Call requireLoaded first, so that a failed load is reported with its own reason.
void RequireRootElement(const LoadedXmlFile& file) {
    if (file.document->RootElement() == nullptr) {
        throw ToolError(Utf8Path(file.path) +
                        ": has no root element to add entries under (qarvel check tells more)");
    }
}

AppFolder AppFolder::Open(const std::filesystem::path& folder,
                          std::optional<std::int32_t> referenceId, UnsafeFileNames unsafe,
                          ParsedText texts, KeptDocuments kept) {
    AppFolder app;
    app.folder_ = folder;
    std::error_code error;
    // The error_code overload does not throw: a path that is missing or cannot be queried ends in
    // the ToolError below.
    if (!std::filesystem::is_directory(folder, error)) {
        throw ToolError(Utf8Path(folder) + ": not a folder");
    }
    app.catalogue_ = LoadedXmlFile::Load(app.languageFolder() / "Language.xml");
    // Only these three end here. After any other failure Open goes on with an empty document, and
    // the reason waits in catalogue_.load.
    if (app.catalogue_.load.status == XmlLoadStatus::kNotFound ||
        app.catalogue_.load.status == XmlLoadStatus::kNotRegularFile ||
        app.catalogue_.load.status == XmlLoadStatus::kUnreadable) {
        throw ToolError(Utf8Path(app.catalogue_.path) + ": " +
                        XmlLoadFailureReason(app.catalogue_.load));
    }
    // The entries point at elements of the catalogue's document, so it must stay unchanged for as
    // long as they are used. Both are held by unique_ptr, which keeps these pointers valid when
    // the AppFolder is moved.
    app.entries_ = std::make_unique<CatalogueEntries>(*app.catalogue_.document);
    const std::vector<CatalogueEntry>& entries = app.entries_->all();
    // Every name is judged before any file is opened.
    std::vector<const CatalogueEntry*> named;
    for (const CatalogueEntry& entry : entries) {
        if (!app.entries_->serves(entry) || entry.file == nullptr) {
            continue;
        }
        // check reports an empty File as no file at all; every other command stops at it.
        if (*entry.file == '\0' && unsafe == UnsafeFileNames::kKeepForReport) {
            continue;
        }
        if (const char* reason = LanguageFileNameRefusal(entry.file)) {
            app.unsafeFileNames_.push_back({&entry, reason});
        } else {
            named.push_back(&entry);
        }
    }
    if (unsafe == UnsafeFileNames::kRefuse && !app.unsafeFileNames_.empty()) {
        // Only the first refused name in catalogue order is reported, at the row and column of its
        // entry.
        const UnsafeFileName& first = app.unsafeFileNames_.front();
        const TiXmlElement& type = *first.entry->element;
        throw ToolError(Utf8Path(app.catalogue_.path) + ":" + std::to_string(type.Row()) + ":" +
                        std::to_string(type.Column()) + ": " + UnsafeFileNameMessage(first));
    }
    for (const CatalogueEntry* entry : named) {
        Language language;
        language.id = entry->id;
        language.name = entry->name != nullptr ? entry->name : "";
        language.fileName = entry->file;
        language.entry = entry;
        app.languages_.push_back(std::move(language));
    }
    if (!app.languages_.empty()) {
        // The fallback when the first entry gave no language: with ID 7 lacking a File and ID 9
        // having one, languages_ holds only 9, nothing matches 7, and 9 is the reference.
        app.reference_ = 0;
        // The catalogue's first entry names the reference when it is a language of its own.
        for (std::size_t i = 0; i < app.languages_.size(); ++i) {
            if (!entries.empty() && app.languages_[i].id == entries.front().id) {
                app.reference_ = i;
                break;
            }
        }
    }
    if (referenceId) {
        // Dropping the default first lets an ID that is not found be told from one that is;
        // otherwise the default would silently stand in for it.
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
    const std::size_t count = app.languages_.size();
    std::vector<std::size_t> keptFiles;
    // What loads beside the kept files, in turn: a language's index for a file only judged, the
    // count and a language's index for its source.
    std::vector<std::size_t> beside;
    // Comparing with an empty optional gives false, so without a reference or besideReference that
    // condition simply keeps nothing.
    for (std::size_t i = 0; i < count; ++i) {
        const bool keep =
            kept.all || i == app.reference_ || app.languages_[i].id == kept.besideReference;
        (keep ? keptFiles : beside).push_back(i);
    }
    // Counted before the source joins the list, since the default number of lanes and the memory
    // step at the end depend on judged files alone.
    const std::size_t judged = beside.size();
    if (kept.referenceSource && app.reference_) {
        // Values from count up mean a source: with three languages and reference 0, item 3 is the
        // source of language 0.
        beside.push_back(count + *app.reference_);
    }
    std::size_t lanes = kept.lanes != 0 ? kept.lanes : judged != 0 ? judged : beside.size();
    // No more lanes than items. Five languages with only the reference kept, plus its source, give
    // 4 judged files, 5 items and 4 lanes by default; lane 0 takes item 0, then item 4, the
    // source.
    lanes = std::min(lanes, beside.size());
    const auto pathOf = [&app](std::size_t i) {
        return app.filesFolder() / PathFromUtf8(app.languages_[i].fileName);
    };
    // Sources get slots of their own because another job may be assigning the reference's whole
    // LoadedXmlFile at the same time; a source stored there directly would race with it or be
    // overwritten.
    std::vector<std::unique_ptr<SpliceSource>> sources(count);
    SideBySide(keptFiles.size() + lanes, [&](std::size_t job) {
        if (job < keptFiles.size()) {
            const std::size_t i = keptFiles[job];
            app.languages_[i].file = LoadedXmlFile::Load(pathOf(i), texts);
            return;
        }
        // Each lane strides through the list by the number of lanes, so no item is taken twice:
        // with 2 lanes and 5 items, one takes 0, 2, 4 and the other 1, 3.
        for (std::size_t turn = job - keptFiles.size(); turn < beside.size(); turn += lanes) {
            const std::size_t item = beside[turn];
            if (item >= count) {
                sources[item - count] = LoadSpliceSource(pathOf(item - count).native());
                continue;
            }
            // Where its nodes stand matters only for saying where it is malformed.
            LoadedXmlFile& file = app.languages_[item].file;
            file =
                LoadedXmlFile::Load(pathOf(item), ParsedText::kDropped, XmlPositions::kErrorOnly);
            // Frees the nodes before this lane loads its next file. The load result stays, so
            // loaded() still answers for the file.
            file.document->Clear();
        }
    });
    for (std::size_t i = 0; i < count; ++i) {
        // Only after the jobs are done, when no assignment to file can replace the source any
        // more.
        app.languages_[i].file.source = std::move(sources[i]);
    }
    if (judged != 0) {
        GiveBackFreedMemory();
    }
    return app;
}

// Jobs below count free documents, the rest sources: with 3 languages, job 4 frees the source of
// language 1. A moved-from AppFolder has no languages left and so no jobs. The catch is needed
// because an exception leaving a destructor ends the program.
AppFolder::~AppFolder() {
    try {
        const std::size_t count = languages_.size();
        SideBySide(2 * count, [this, count](std::size_t job) {
            LoadedXmlFile& file = languages_[job % count].file;
            if (job < count) {
                file.document.reset();
            } else {
                file.source.reset();
            }
        });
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

// Built from the stored index at each call, so it stays right after a move of the AppFolder; the
// pointer itself holds only until languages_ changes size.
Language* AppFolder::reference() {
    return reference_ ? &languages_[*reference_] : nullptr;
}

const Language* AppFolder::reference() const {
    return reference_ ? &languages_[*reference_] : nullptr;
}

// Searches the loaded languages, not the catalogue entries, so an entry without a File is not
// found even though its ID is in the catalogue.
Language& AppFolder::languageWithId(std::int32_t id) {
    for (Language& language : languages_) {
        if (language.id == id) {
            return language;
        }
    }
    throw ToolError("the catalogue has no language with ID " + std::to_string(id));
}

// The catalogue comes first: when it fails to load there are no languages either, and the last
// test would blame a lack of language files instead. Files whose documents were cleared pass,
// since only their load results count.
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

void AppFolder::requireNoLinksTo(const std::vector<std::filesystem::path>& targets) const {
    // The two folders are tested along with the targets, since a link at either would redirect a
    // write to a plain file inside it.
    std::vector<std::filesystem::path> onTheWay{languageFolder(), filesFolder()};
    onTheWay.insert(onTheWay.end(), targets.begin(), targets.end());
    for (const std::filesystem::path& path : onTheWay) {
        if (IsFileLink(path)) {
            throw ToolError(Utf8Path(path) +
                            ": is a symbolic link or reparse point; qarvel writes nothing "
                            "through one, so nothing was written");
        }
    }
}

std::string LanguageName(const Language& language) {
    return !language.name.empty() ? language.name : "language ID " + std::to_string(language.id);
}

}  // namespace qarvel::tool
