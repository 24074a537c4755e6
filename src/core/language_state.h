// The one library-wide language state: paths, current language, result slots, loaded document
// and the lookup index over it.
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

// Trivially destructible and constant-initialised: loading or unloading the library runs no
// code for it. Hence raw owning pointers: the loaded document, the text its modules are parsed
// from on first use and the lookup index over it are owned here and made and freed only through
// the functions below.
struct LanguageState {
    std::uint32_t currentLanguageId = kNoLanguage;
    std::uint8_t slotCounter = 0;
    bool lookupIndexEnabled = false;
    bool fitCheckEnabled = false;
    DebugOutput debugOutput = DebugOutput::kNotAskedYet;
    // Where the persisted language lives: the installer's machine-wide key unless the host chose
    // another with QV_SetSettingKey.
    SettingRoot settingRoot = SettingRoot::kLocalMachine;
    wchar_t settingSubKey[kMaxSettingSubKeyLength + 1] = L"SOFTWARE\\ORVAN\\ORVANSTUDIO";
    TextBuffer cataloguePath = {};
    bool cataloguePathSet = false;  // an unset path and one too long for its buffer are both empty
    TextBuffer languageFilePath = {};
    TextBuffer resultSlots[kResultSlotCount] = {};
    int lastErrorCode = 0;  // a QV_ERROR_ code
    TextBuffer lastErrorText = {};
    TiXmlDocument* loadedDocument = nullptr;
    DeferredXmlContent* deferredContent = nullptr;  // null when the load parsed the whole file
    LookupIndex* lookupIndex = nullptr;             // points into loadedDocument, so goes with it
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

// Destroys the loaded document, if any, and makes a new empty one the loaded document. Both
// destroy the lookup index and the deferred content too.
TiXmlDocument& ReplaceLoadedDocument();
void DestroyLoadedDocument();

// The rest of the loaded document's modules, as its load left it to be parsed.
void KeepDeferredContent(std::unique_ptr<DeferredXmlContent> content);

// The module with its content parsed: every descent into a module of the loaded document goes
// through here first. Out of memory, std::bad_alloc, and the module is parsed on a later call.
const TiXmlElement& ParsedModule(const TiXmlElement& module);

// Switching off destroys the index; it is made again on the first lookup after switching on.
void EnableLookupIndex(bool enable);
// The index over the loaded document, made on first use; null while switched off or without a
// document that has a root element.
LookupIndex* LoadedLookupIndex();

}  // namespace qarvel

#endif  // QARVEL_CORE_LANGUAGE_STATE_H
