// The one library-wide language state: paths, current language, result slots, the loaded
// documents of the current and the fallback language and the lookup indexes over them.
#ifndef QARVEL_CORE_LANGUAGE_STATE_H
#define QARVEL_CORE_LANGUAGE_STATE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class TiXmlDocument;
class TiXmlElement;

namespace qarvel {

class DeferredXmlContent;
class LookupIndex;
class PluralRules;
struct FitReport;

constexpr std::size_t kTextBufferSize = 1024;  // paths, captions, result slots and the last failure
constexpr std::size_t kResultSlotCount = 5;
constexpr std::uint32_t kNoLanguage = 0xFFFFFFFF;
constexpr std::size_t kMaxSettingSubKeyLength = 255;  // the registry's longest key name

using TextBuffer = wchar_t[kTextBufferSize];

// Whether diagnostics go to the debugger's output: as the host set it, or, until it does, as the
// environment said when first asked.
enum class DebugOutput : std::uint8_t { kNotAskedYet, kOff, kOn };

// The hive of the key that holds the persisted language.
enum class SettingRoot : std::uint8_t { kLocalMachine, kCurrentUser };

// A language file as loaded: the document, the text its modules are parsed from on first use and
// the lookup index over it. Raw owning pointers, as the state they belong to must be trivially
// destructible: made and freed only through the functions below.
struct LoadedFile {
    TextBuffer path = {};
    TiXmlDocument* document = nullptr;
    DeferredXmlContent* deferredContent = nullptr;  // null when the load parsed the whole file
    LookupIndex* lookupIndex = nullptr;             // points into the document, so goes with it
    // Its language's, by the catalogue's Locale when the file was loaded; static tables, null for
    // a language without a tag CLDR has rules for.
    const PluralRules* pluralRules = nullptr;
};

// Trivially destructible and constant-initialised: loading or unloading the library runs no
// code for it.
struct LanguageState {
    std::uint32_t currentLanguageId = kNoLanguage;
    std::uint8_t slotCounter = 0;
    bool lookupIndexEnabled = false;
    bool fitCheckEnabled = false;
    bool systemLanguageEnabled = false;  // a start-up with nothing persisted takes the user's
    DebugOutput debugOutput = DebugOutput::kNotAskedYet;
    // Where the persisted language lives: the installer's machine-wide key unless the host chose
    // another with QV_SetSettingKey.
    SettingRoot settingRoot = SettingRoot::kLocalMachine;
    wchar_t settingSubKey[kMaxSettingSubKeyLength + 1] = L"SOFTWARE\\ORVAN\\ORVANSTUDIO";
    TextBuffer cataloguePath = {};
    bool cataloguePathSet = false;  // an unset path and one too long for its buffer are both empty
    TextBuffer resultSlots[kResultSlotCount] = {};
    int lastErrorCode = 0;  // a QV_ERROR_ code
    TextBuffer lastErrorText = {};
    LoadedFile current;   // the current language's file
    LoadedFile fallback;  // the file that answers what the current one does not; none by default
    FitReport* fitReport = nullptr;  // made on the first finding, freed by QV_UnloadQarvel
};

extern LanguageState g_languageState;

// Every lookup that finds nothing returns this one constant.
extern const wchar_t kEmptyString[];

// Replaces the buffer's text; a text that does not fit is cut to the longest prefix that does,
// never between the two halves of a surrogate pair.
void WriteTextBuffer(TextBuffer& buffer, std::wstring_view text);

// A path that does not fit is not cut, which could name another file: the buffer is left empty,
// so that nothing is opened.
void WritePathBuffer(TextBuffer& buffer, std::wstring_view path);

// Copies the text into the next of the rotating result slots and returns that slot.
const wchar_t* SaveToResultSlot(std::wstring_view text);
// The same for UTF-8 text as TinyXML holds it.
const wchar_t* SaveUtf8ToResultSlot(const char* utf8);

// Destroys the file's document, if any, and makes a new empty one its document. Both destroy
// its lookup index and deferred content too, and forget its plural rules.
TiXmlDocument& ReplaceDocument(LoadedFile& file);
void DestroyDocument(LoadedFile& file);

// The rest of the file's modules, as its load left them to be parsed.
void KeepDeferredContent(LoadedFile& file, std::unique_ptr<DeferredXmlContent> content);

// The module with its content parsed: every descent into a module of a loaded document goes
// through here first. Out of memory, std::bad_alloc, and the module is parsed on a later call.
const TiXmlElement& ParsedModule(const TiXmlElement& module);

// Switching off destroys every file's index; each is made again on its first lookup after
// switching on.
void EnableLookupIndex(bool enable);
// The index over the file's document, made on first use; null while switched off or without a
// document that has a root element.
LookupIndex* LookupIndexOf(LoadedFile& file);

}  // namespace qarvel

#endif  // QARVEL_CORE_LANGUAGE_STATE_H
