/*
 * Chooses the language number for a start-up. QV_UseSystemLanguage only sets a flag in
 * g_languageState, so it has to be called before StartLanguage to matter. With the flag on and
 * nothing persisted, the user's preferred tags are read from Windows, the candidates from the
 * catalogue, and MatchPreferredLanguage picks a position among the candidates. An unreadable list
 * and a failed match both end in language 0, each with its own notice.
 */
#include "core/start_language.h"

#include <tinyxml.h>
#include <win32_api.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/diagnostics.h"
#include "core/language_setting.h"
#include "core/language_state.h"
#include "language_catalogue_reader.h"
#include "language_match.h"
#include "qarvel.h"
#include "wide_utf8.h"
#include "xml_file.h"

namespace qarvel {

namespace {

struct PreferredLanguages {
    // Tells a list that could not be had from one that was read but is empty.
    bool read = false;
    DWORD error = ERROR_SUCCESS;  // why the list could not be had
    std::vector<std::string> tags;
};

PreferredLanguages ReadPreferredLanguages() {
    PreferredLanguages preferred;
    ULONG count = 0;
    ULONG size = 0;
    // With no buffer, the call only reports the size needed, in wide characters and with the NULs
    // counted.
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size)) {
        preferred.error = GetLastError();
        return preferred;
    }
    // A list that grew since the size was asked for fails here too: rare enough for language 0.
    std::vector<wchar_t> list(size);
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, list.data(), &size)) {
        preferred.error = GetLastError();
        return preferred;
    }
    preferred.read = true;
    // Each tag and its NUL, then one more NUL; nothing is read past what the call said it wrote.
    const std::size_t end = std::min<std::size_t>(size, list.size());
    std::size_t start = 0;
    // For "en-US" and "de-DE" the size is 13: the tags start at 0 and 6, and the NUL at 12 ends
    // the loop.
    while (start < end && list[start] != L'\0') {
        std::size_t stop = start;
        while (stop < end && list[stop] != L'\0') {
            ++stop;
        }
        std::string tag;
        wide_utf8::AppendUtf8(list.data() + start, stop - start, std::back_inserter(tag));
        preferred.tags.push_back(std::move(tag));
        start = stop + 1;
    }
    return preferred;
}

std::wstring Listed(const std::vector<std::string>& tags) {
    std::wstring listed;
    for (const std::string& tag : tags) {
        listed += listed.empty() ? L"" : L", ";
        listed += wide_utf8::WideFromUtf8(tag.c_str());
    }
    return listed;
}

// The languages a start-up could load, in catalogue order, with their tags. A catalogue that does
// not load gives none; the language file's load that follows reports it.
struct Offered {
    // Parallel to tags: a position in one is the same language in the other, so both must grow
    // together.
    std::vector<std::uint32_t> ids;
    std::vector<std::string> tags;
};

Offered OfferedLanguages() {
    Offered offered;
    if (!g_languageState.cataloguePathSet) {
        return offered;
    }
    TiXmlDocument catalogue;
    if (!LoadXmlFile(catalogue, NativePath(g_languageState.cataloguePath), nullptr, nullptr,
                     XmlPositions::kErrorOnly)
             .loaded()) {
        return offered;
    }
    const CatalogueEntries entries(catalogue);
    for (const CatalogueEntry& entry : entries.all()) {
        // The sign is checked before the cast below, which would turn a negative ID into a large
        // valid-looking number.
        if (entries.serves(entry) && entry.id >= 0 && entry.file != nullptr &&
            entry.file[0] != '\0') {
            offered.ids.push_back(static_cast<std::uint32_t>(entry.id));
            // An entry without a locale still adds an empty tag to keep the positions aligned. The
            // text is copied, so the result needs nothing from the catalogue document, which is
            // gone on return.
            offered.tags.emplace_back(entry.locale != nullptr ? entry.locale : "");
        }
    }
    return offered;
}

// The text in missing says what was not found and opens each notice.
std::uint32_t SystemLanguage(const std::wstring& missing) {
    // Read first, so that a failure here spares loading the catalogue.
    const PreferredLanguages preferred = ReadPreferredLanguages();
    if (!preferred.read) {
        ReportNotice(missing +
                     L": not found; the user's preferred UI languages could not be read, " +
                     L"error " + std::to_wstring(preferred.error) + L", language 0 is used");
        return 0;
    }
    const Offered offered = OfferedLanguages();
    const std::optional<std::size_t> match = MatchPreferredLanguage(preferred.tags, offered.tags);
    if (!match) {
        ReportNotice(missing + L": not found; no catalogue language matches the user's " +
                     L"preferred UI languages (" + Listed(preferred.tags) +
                     L"), language 0 is used");
        return 0;
    }
    const std::uint32_t id = offered.ids[*match];
    ReportNotice(missing + L": not found; the user's preferred UI languages (" +
                 Listed(preferred.tags) + L") take language " + std::to_wstring(id) + L" (" +
                 wide_utf8::WideFromUtf8(offered.tags[*match].c_str()) + L")");
    return id;
}

}  // namespace

std::uint32_t StartLanguage() {
    if (!g_languageState.systemLanguageEnabled) {
        return ReadLanguageSetting();
    }
    const LanguageSetting setting = ReadPersistedLanguage();
    // The system's languages are consulted only when nothing is persisted; a persisted choice wins
    // even with the flag on.
    return setting.persisted() ? setting.id : SystemLanguage(setting.missing);
}

}  // namespace qarvel

void QV_UseSystemLanguage(int enable) {
    qarvel::g_languageState.systemLanguageEnabled = enable != 0;
}
