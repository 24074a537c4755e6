#include "formats/po_file.h"

#include <gettext-po.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "file_bytes.h"
#include "formats/file_language.h"
#include "formats/po_strings.h"
#include "held_folder.h"
#include "language_folders.h"
#include "plural_forms.h"
#include "side_by_side.h"
#include "storable_text.h"
#include "temporary_file.h"
#include "tool_error.h"
#include "tool_paths.h"

namespace qarvel::tool {

namespace {

constexpr const char* kLanguageField = "X-Qarvel-Language";

// The library's handle types are pointers already, so the aliases strip one pointer level for
// unique_ptr to add it back.
struct PoIteratorFree {
    void operator()(po_message_iterator_t iterator) const { po_message_iterator_free(iterator); }
};
using PoIterator = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, PoIteratorFree>;

struct PoFileFree {
    void operator()(po_file_t file) const {
        // po_file_free leaves every message's msgctxt allocated; setting it to none frees it.
        for (const char* const* domain = po_file_domains(file); *domain != nullptr; ++domain) {
            // Scoped to the loop body so that the iterator is freed before the file it walks.
            const PoIterator iterator(po_message_iterator(file, *domain));
            for (po_message_t message = po_next_message(iterator.get()); message != nullptr;
                 message = po_next_message(iterator.get())) {
                po_message_set_msgctxt(message, nullptr);
            }
        }
        po_file_free(file);
    }
};
using PoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, PoFileFree>;

struct MallocFree {
    void operator()(char* text) const { std::free(text); }
};
using MallocText = std::unique_ptr<char, MallocFree>;

// The first problem libgettextpo reports during one call. Its handlers take no argument of the
// caller's, so they find the call's collector through this thread's pointer, which a
// ReportedProblems sets for its lifetime.
struct Problem {
    std::string message;
    // The largest size_t is what the library passes when it knows no line. Where leaves the line
    // out for it, and for 0 as well.
    std::size_t line = static_cast<std::size_t>(-1);
};

thread_local std::optional<Problem>* tProblem = nullptr;

void Record(int severity, po_message_t, const char*, std::size_t line, std::size_t, int,
            const char* text) {
    if (severity == PO_SEVERITY_WARNING || tProblem == nullptr || tProblem->has_value()) {
        return;
    }
    *tProblem = Problem{text != nullptr ? text : "unreadable", line};
    // A fatal error ends the parse and is reported last, after the errors it counts: returning
    // from it leaves the reader at its end, where the file is freed as it is after success.
}

void RecordFirst(int severity, po_message_t message, const char* file, std::size_t line,
                 std::size_t column, int multiline, const char* text, po_message_t, const char*,
                 std::size_t, std::size_t, int, const char*) {
    // A report about two places, such as a duplicate definition, is reduced to its first place and
    // text.
    Record(severity, message, file, line, column, multiline, text);
}

class ReportedProblems {
public:
    // The former pointer is saved and put back, so collectors may nest on a thread as long as they
    // end in reverse order. The thread's pointer refers to this object's own member, which is why
    // copying is ruled out.
    ReportedProblems() : previous_(tProblem) { tProblem = &problem_; }
    ~ReportedProblems() { tProblem = previous_; }
    ReportedProblems(const ReportedProblems&) = delete;
    ReportedProblems& operator=(const ReportedProblems&) = delete;

    // Points into this object, so it must not be used after the collector has ended.
    const po_xerror_handler* handler() const { return &handler_; }
    const std::optional<Problem>& problem() const { return problem_; }

private:
    std::optional<Problem>* previous_;
    std::optional<Problem> problem_;
    po_xerror_handler handler_{Record, RecordFirst};
};

// The path as the C library's fopen takes it.
std::string OpenedName(const std::filesystem::path& file) {
#if defined(_WIN32)
    try {
        // The conversion to the narrow encoding throws for a name it cannot represent; that
        // becomes a ToolError naming the path in UTF-8.
        return file.string();
    } catch (const std::exception&) {
        throw ToolError(Utf8Path(file) + ": the PO library cannot open a file of this name");
    }
#else
    return file.native();
#endif
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // The break goes before a line once there is text: "a" and "b" give "a\nb", while empty
        // lines at the start add nothing.
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#if defined(_WIN32)
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    // The format yields 21 characters and a terminator, well within the buffer. The literal +0000
    // is right because the time was broken down as UTC.
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
    return text;
}

// The forms of the file's plural texts: the language's, or in a template the reference's, which
// msgfmt -c accepts and msginit replaces with the new language's.
LanguagePlurals PluralsOf(const UnitFileLanguages& languages) {
    return LanguagePlurals(languages.target ? languages.targetLocale.c_str()
                                            : languages.referenceLocale.c_str());
}

std::string HeaderOf(const UnitFileLanguages& languages, bool plurals) {
    std::string header = "Project-Id-Version: " + languages.project +
                         "\n"
                         "Report-Msgid-Bugs-To: \n"
                         "POT-Creation-Date: " +
                         Now() + "\n";
    if (languages.target) {
        header += "PO-Revision-Date: " + Now() + "\n" + "Last-Translator: \n" +
                  "Language-Team: " + languages.targetName + "\n";
    } else {
        header +=
            "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
            "Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
            "Language-Team: LANGUAGE <LL@li.org>\n";
    }
    // The import goes by X-Qarvel-Language, which editors leave alone, and holds Language to it.
    header += "Language: " +
              (languages.target ? PoLanguage(*languages.target, languages.targetLocale) : "") +
              "\n"
              "MIME-Version: 1.0\n"
              "Content-Type: text/plain; charset=UTF-8\n"
              "Content-Transfer-Encoding: 8bit\n";
    // Where xgettext writes it, and only as it does, for a file with plural texts.
    if (plurals) {
        header += "Plural-Forms: " + PluralsOf(languages).gettextPluralForms() + "\n";
    }
    if (languages.target) {
        header += std::string(kLanguageField) + ": " + std::to_string(*languages.target) + "\n";
    }
    return header;
}

std::string TemplateComments(const std::string& project) {
    return "SOME DESCRIPTIVE TITLE.\n"
           "Copyright (C) YEAR THE PACKAGE'S COPYRIGHT HOLDER\n"
           "This file is distributed under the same license as the " +
           project +
           " package.\n"
           "FIRST AUTHOR <EMAIL@ADDRESS>, YEAR.\n"
           "\n";
}

std::string Where(const std::filesystem::path& file, const Problem& problem) {
    std::string where = Utf8Path(file);
    if (problem.line != static_cast<std::size_t>(-1) && problem.line != 0) {
        where += ":" + std::to_string(problem.line);
    }
    return where + ": error: " + problem.message;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A location as translate-toolkit writes it: '+' for a space, "%7C" for '|' and every byte
// beyond its few safe characters.
std::string LocationDecoded(const std::string& location) {
    std::string text;
    for (std::size_t i = 0; i < location.size(); ++i) {
        const char c = location[i];
        if (c == '+') {
            text += ' ';
        } else if (c == '%' && i + 2 < location.size() && HexDigit(location[i + 1]) >= 0 &&
                   HexDigit(location[i + 2]) >= 0) {
            text += static_cast<char>(HexDigit(location[i + 1]) * 16 + HexDigit(location[i + 2]));
            i += 2;
        } else {
            text += c;
        }
    }
    return text;
}

// Where msgctxt is missing, as in the PO that translate-toolkit's xliff2po makes of the tool's
// XLIFF: the first location comment ("#: Main%7CNum%7C101") that decodes to a context. The PO
// reader takes a location's ":digits" end for a line number, which belongs to the text here.
std::optional<std::string> ContextOfLocations(po_message_t message) {
    for (int i = 0;; ++i) {
        const po_filepos_t position = po_message_filepos(message, i);
        if (position == nullptr) {
            return std::nullopt;
        }
        std::string location = po_filepos_file(position);
        const std::size_t line = po_filepos_start_line(position);
        if (line != static_cast<std::size_t>(-1)) {
            location += ":" + std::to_string(line);
        }
        std::string context = LocationDecoded(location);
        if (PlaceOf(context)) {
            return context;
        }
    }
}

// Where a converter kept neither: the note "#. context: Main|Num|101" (xliff2po of an XLIFF with
// plural texts).
std::optional<std::string> ContextOfNotes(po_message_t message) {
    return ContextOfNote(po_message_extracted_comments(message));
}

// The library returns a malloc'ed copy or null. A missing header and a missing field both end as
// an empty string, which HeaderLanguageId answers with no language.
std::string Field(const char* header, const char* name) {
    const MallocText value(header != nullptr ? po_header_field(header, name) : nullptr);
    return value ? std::string(value.get()) : std::string();
}

}  // namespace

void WritePoFile(const std::filesystem::path& file, const UnitFileLanguages& languages,
                 const std::vector<TranslationUnit>& units, ReplacementSteps* steps) {
    const PoFile po(po_file_create());
    {
        const bool plurals = std::any_of(units.begin(), units.end(),
                                         [](const TranslationUnit& unit) { return unit.plural(); });
        const std::size_t forms = PluralsOf(languages).categories().size();
        const PoIterator iterator(po_message_iterator(po.get(), nullptr));
        po_message_t header = po_message_create();
        po_message_set_msgid(header, "");
        po_message_set_msgstr(header, HeaderOf(languages, plurals).c_str());
        if (!languages.target) {
            // As xgettext writes a template, which msginit and editors start a translation from.
            po_message_set_comments(header, TemplateComments(languages.project).c_str());
            po_message_set_fuzzy(header, 1);
        }
        po_message_insert(iterator.get(), header);
        for (const TranslationUnit& unit : units) {
            po_message_t message = po_message_create();
            po_message_set_msgctxt(message, ContextOf(unit.place).c_str());
            po_message_set_msgid(message, unit.source.c_str());
            if (unit.plural()) {
                po_message_set_msgid_plural(message, unit.sourcePlural->c_str());
                for (std::size_t k = 0; k < forms; ++k) {
                    po_message_set_msgstr_plural(
                        message, static_cast<int>(k),
                        k < unit.targets.size() ? unit.targets[k].c_str() : "");
                }
            } else {
                po_message_set_msgstr(message, languages.target ? unit.target.c_str() : "");
            }
            po_message_set_extracted_comments(message, Joined(unit.notes).c_str());
            if (languages.target) {
                po_message_set_comments(message, unit.comment.c_str());
            }
            if (unit.cFormat) {
                po_message_set_format(message, "c-format", 1);
            }
            if (languages.target && unit.needsReview) {
                po_message_set_fuzzy(message, 1);
                po_message_set_prev_msgid(message, unit.previousSource.c_str());
                if (unit.previousSourcePlural) {
                    po_message_set_prev_msgid_plural(message, unit.previousSourcePlural->c_str());
                }
            }
            // Some forms without the others are a translation msgfmt -c refuses, and editors
            // show as unfinished.
            if (languages.target && unit.plural() && unit.translated() &&
                std::any_of(unit.targets.begin(), unit.targets.end(),
                            [](const std::string& target) { return target.empty(); })) {
                po_message_set_fuzzy(message, 1);
            }
            po_message_insert(iterator.get(), message);
        }
    }
    // The library writes only by name: to a scratch file beside the target, whose bytes then
    // replace the target as a whole.
    std::shared_ptr<const HeldFolder> folder = HeldFolder::Open(FolderOf(file.native()));
    if (!folder) {
        throw ToolError(Utf8Path(file) + ": cannot be written; a file there keeps its old text");
    }
    TemporaryFile scratch(folder, kToolTemporaries);
    std::optional<std::string> bytes;
    if (!scratch.path().empty()) {
        {
            const ReportedProblems problems;
            // Closed first: on Windows the scratch file's own handle shares no writing.
            scratch.openStream().reset();
            po_file_write(po.get(), OpenedName(std::filesystem::path(scratch.path())).c_str(),
                          problems.handler());
            if (problems.problem()) {
                throw ToolError(Utf8Path(file) +
                                ": cannot be written: " + problems.problem()->message);
            }
        }
        std::string written;
        if (folder->read(scratch.name(), written)) {
            bytes = std::move(written);
        }
    }
    if (!bytes) {
        throw ToolError(Utf8Path(file) + ": cannot be written; a file there keeps its old text");
    }
    ReplaceUnitFile(file, *bytes, steps);
}

namespace {

// The file as libgettextpo read it, with its header entry; throws ToolError for what it refused
// and for a charset other than UTF-8.
struct ReadPo {
    PoFile po;
    MallocText header;
};

ReadPo ReadPoOfLibrary(const std::filesystem::path& file) {
    const ReportedProblems problems;
    PoFile po(po_file_read(OpenedName(file).c_str(), problems.handler()));
    if (!po) {
        throw ToolError(Utf8Path(file) + ": cannot be read");
    }
    if (problems.problem()) {
        throw ToolError(Where(file, *problems.problem()));
    }
    // A copy of the header entry, const in the declaration but the caller's to free.
    MallocText header(const_cast<char*>(po_file_domain_header(po.get(), nullptr)));
    const std::string type = Field(header.get(), "Content-Type");
    const std::size_t charset = type.find("charset=");
    if (charset != std::string::npos) {
        const std::string name = type.substr(charset + 8);
        if (name != "UTF-8" && name != "utf-8" && name != "ASCII" && name != "CHARSET") {
            throw ToolError(Utf8Path(file) + ": error: charset " + name +
                            ": only UTF-8 is read; save the file as UTF-8");
        }
    }
    return {std::move(po), std::move(header)};
}

// The file's bytes held to the rule libgettextpo does not apply: its Windows build takes any
// bytes for UTF-8, and every build cuts a text at a NUL.
bool RequireStorableStrings(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = FileBytes(file);
    if (!bytes) {
        throw ToolError(Utf8Path(file) + ": cannot be read");
    }
    ForEachPoString(*bytes, [&](int line, const std::string& text) {
        RequireStorableText(file, line, "a string", text);
    });
    return true;
}

}  // namespace

UnitFileContent ReadPoFile(const std::filesystem::path& file) {
    // The bytes are judged while libgettextpo parses the same file; what it refuses is told first,
    // as when the one followed the other.
    auto [read, storable] = BothSideBySide([&] { return ReadPoOfLibrary(file); },
                                           [&] { return RequireStorableStrings(file); });
    static_cast<void>(storable);
    const PoFile& po = read.po;
    const char* header = read.header.get();
    UnitFileContent content;
    content.language = HeaderLanguageId(Field(header, kLanguageField));
    content.tag = Field(header, "Language");
    content.pluralForms = Field(header, "Plural-Forms");

    const PoIterator iterator(po_message_iterator(po.get(), nullptr));
    for (po_message_t message = po_next_message(iterator.get()); message != nullptr;
         message = po_next_message(iterator.get())) {
        const char* msgid = po_message_msgid(message);
        if (po_message_is_obsolete(message) ||
            (msgid[0] == '\0' && po_message_msgctxt(message) == nullptr)) {
            continue;
        }
        const char* context = po_message_msgctxt(message);
        ImportedUnit unit;
        unit.context =
            context != nullptr
                ? context
                : ContextOfLocations(message).value_or(ContextOfNotes(message).value_or(""));
        unit.source = msgid;
        if (const char* plural = po_message_msgid_plural(message)) {
            unit.sourcePlural = plural;
            for (int k = 0; const char* form = po_message_msgstr_plural(message, k); ++k) {
                unit.targets.emplace_back(form);
            }
        } else {
            unit.target = po_message_msgstr(message);
        }
        unit.confirmed = po_message_is_fuzzy(message) == 0;
        unit.comment = po_message_comments(message);
        if (!unit.comment.empty() && unit.comment.back() == '\n') {
            unit.comment.pop_back();
        }
        content.units.push_back(std::move(unit));
    }
    return content;
}

std::optional<std::int32_t> PoLanguageGuess(const std::filesystem::path& file) {
    // The header is the file's first entry; what lies beyond this is no guess worth making.
    constexpr std::size_t kHeaderBytes = 16 * 1024;
    std::ifstream in(file, std::ios::binary);
    std::string start(kHeaderBytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    const std::string field = std::string(kLanguageField) + ":";
    std::size_t at = start.find(field);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    at = start.find_first_not_of(' ', at + field.size());
    const std::size_t end = start.find_first_not_of("-0123456789", at);
    if (at == std::string::npos || end == std::string::npos) {
        return std::nullopt;
    }
    return HeaderLanguageId(start.substr(at, end - at));
}

}  // namespace qarvel::tool

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports AddressSanitizer through __has_feature, tested in a nested #if because a
// preprocessor without it could not parse the call. GCC defines __SANITIZE_ADDRESS__ instead.
#define QARVEL_PO_LEAKS_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(QARVEL_PO_LEAKS_CHECKED)
// libgettextpo keeps a copy of the name of every file it reads and never frees it (its lexer's
// end forgets it); Debian's library is stripped, so its frames name nothing narrower. The
// sanitizer's runtime looks the hook up at run time: it must stay visible despite the project's
// hidden default.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions();
// The rule matches any leak with libgettextpo in its stack, so it also hides library objects that
// the code above would forget to free.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libgettextpo\n";
}
#endif
