// Qarvel: user-interface texts of the language the user chose, read from XML language files.
#ifndef QARVEL_H
#define QARVEL_H

// Only the handle types of the declarations below: the host's own <windows.h> as the host
// configured it, elsewhere the stand-in's handles. Off Windows, hosts that build windows and
// menus include win32_api.h.
#if defined(_WIN32)
#include <windows.h>
#else
#include <win32_handles.h>
#endif

#include <string>

#include "qarvel_c.h"
#include "qarvel_version.h"

#if defined(_WIN32)
#if defined(QARVEL_BUILDING_LIBRARY)
#define QARVEL_API __declspec(dllexport)
#else
#define QARVEL_API __declspec(dllimport)
#endif
#else
#define QARVEL_API __attribute__((visibility("default")))
#endif

namespace ovix {

// The node, list and iterator layouts are shared by the host and the library: the host owns the
// list object and walks the nodes with the inline iterator below, the library makes and frees them.
template <typename T>
struct ListNode {
    T data;
    ListNode* prev;
    ListNode* next;

    explicit ListNode(const T& value = T(), ListNode* before = nullptr, ListNode* after = nullptr)
        : data(value), prev(before), next(after) {}
};

template <typename T>
class ListItr {
public:
    ListNode<T>* current;

    explicit ListItr(ListNode<T>* node = nullptr) : current(node) {}

    T& operator*() const { return current->data; }
    T* operator->() const { return &current->data; }
    ListItr& operator++() {
        current = current->next;
        return *this;
    }
    ListItr operator++(int) {
        ListItr before = *this;
        current = current->next;
        return before;
    }
    ListItr& operator--() {
        current = current->prev;
        return *this;
    }
    bool operator==(const ListItr& other) const { return current == other.current; }
    bool operator!=(const ListItr& other) const { return current != other.current; }
};

// Doubly linked list with a head and a tail sentinel. Only std::wstring is instantiated, inside
// the library; the members are defined there, so nodes are always allocated and freed by it.
// Each member carries QARVEL_API because GCC takes dllimport from no explicit instantiation
// declaration: hosts then call the library's members without stubs of their own.
template <typename T>
class DList {
public:
    QARVEL_API DList();
    QARVEL_API ~DList();
    DList(const DList&) = delete;
    DList& operator=(const DList&) = delete;

    QARVEL_API void pushBack(const T& value);
    // On an empty list: does nothing.
    QARVEL_API void popFront();
    // A null position or a head sentinel (of any list) inserts nothing and returns end().
    QARVEL_API ListItr<T> insert(ListItr<T> position, const T& value);
    // A null position or a sentinel (of any list) erases nothing and returns end(). An element of
    // another list is outside the contract, as it cannot be told apart.
    QARVEL_API ListItr<T> erase(ListItr<T> position);
    QARVEL_API void clear();
    QARVEL_API ListItr<T> begin();
    QARVEL_API ListItr<T> end();
    QARVEL_API bool isEmpty() const;
    QARVEL_API int size() const;

private:
    QARVEL_API void init();

    int count;
    ListNode<T>* head;
    ListNode<T>* tail;
};

extern template class QARVEL_API DList<std::wstring>;

}  // namespace ovix

// Start-up, shutdown and language switching.
// The key whose "Language" value holds the persisted language, set before QV_LoadQarvel: by
// default HKEY_LOCAL_MACHINE\SOFTWARE\ORVAN\ORVANSTUDIO, which the installer creates and only
// an elevated process may write. Under HKEY_CURRENT_USER, a host without elevation persists its
// own choice, and the key is created on the first switch. Returns 1; 0, with the key unchanged,
// for a root other than those two or a null, empty or longer than 255 characters sub-key.
QARVEL_API int QV_SetSettingKey(HKEY root, const wchar_t* subKey);
// Nonzero, set before QV_LoadQarvel: a start-up that finds no language persisted (the setting key
// or its value not there, as after a fresh install) takes the catalogue language that best matches
// the user's preferred UI languages (GetUserPreferredUILanguages), tried in their order: the tag,
// then shorter by subtags, then the first language of the same language and script (de-AT takes
// de-DE, zh-TW never zh-CN). Only languages with a Locale and a File take part; none matching, or
// a list that cannot be had, gives language 0. 0, the default, starts in language 0. It persists
// nothing: a persisted choice, language 0 too, always wins. QV_GetCrashRptFilePath and a failed
// QV_SetLanguage take the same language; it stays as set through QV_UnloadQarvel, as the key does.
QARVEL_API void QV_UseSystemLanguage(int enable);
QARVEL_API int QV_LoadQarvel();
QARVEL_API void QV_UnloadQarvel();
QARVEL_API int QV_SetLanguage(unsigned int languageId);
QARVEL_API unsigned int QV_GetLanguage();
// A second language whose file answers every lookup (and so every dialog and menu applied) that
// finds no text in the current language: no element, or one whose String is empty or missing, as
// a text not yet translated has; when the fallback has none either, the answer is the current
// language's. None by default. Returns 1 when that language's file loaded; 0, with the failure
// kept for QV_GetLastError and no fallback, otherwise. A language switch and QV_LoadQarvel keep
// it; QV_ClearFallbackLanguage and QV_UnloadQarvel drop it. Call it after QV_LoadQarvel, which
// finds the catalogue.
QARVEL_API int QV_SetFallbackLanguage(unsigned int languageId);
QARVEL_API void QV_ClearFallbackLanguage();

// Diagnostics. Each catalogue or language file that does not load and each registry call that
// is refused is kept as the last failure: its code (QV_ERROR_*, in qarvel_c.h) and one line, e.g.
// "C:\App\Language\ORVAN\Deutsch.xml, line 12, column 7: Error reading Attributes.", which also
// goes to the debugger's output (OutputDebugStringW) when asked for (QV_SetDebugOutput).
// QV_LoadQarvel, QV_SetLanguage and QV_SetFallbackLanguage clear it when they start, so after
// each it describes that call's failure, or none. Returns the code and, when `text` is not null,
// points it at the line (empty for QV_ERROR_NONE), which stays intact until the next failure or
// clearing.
QARVEL_API int QV_GetLastError(const wchar_t** text);
// Nothing goes to the debugger's output unless asked for: nonzero here, or, until the host calls
// this, QARVEL_DEBUG_OUTPUT=1 in the environment when the library first has a line to write.
QARVEL_API void QV_SetDebugOutput(int enable);

// Lookups. The result is never null: the library's empty string on a miss, otherwise one of five
// rotating result slots that stays intact until five further results have been produced.
QARVEL_API const wchar_t* QV_GetString(unsigned int id, const wchar_t* moduleName);
QARVEL_API const wchar_t* QV_GetString(const wchar_t* key, const wchar_t* moduleName);
QARVEL_API const wchar_t* QV_GetString(const wchar_t* compositeKey);
// The same entry QV_GetString finds, in the form `count` takes: the attribute of the CLDR plural
// category it falls in by the rules of the language whose file answers (its catalogue Locale),
// "One", "Few", ... as in <IDS ID="160" String="%d files deleted" One="%d file deleted"/>; String
// for "other", for a language without a tag or with one CLDR has no rules for, and where that
// attribute is missing or empty. A text found in the fallback language takes the fallback's rules.
// Result slots, the lookup index and QV_GetLastError as for QV_GetString.
QARVEL_API const wchar_t* QV_GetPluralString(unsigned int id, const wchar_t* moduleName,
                                             unsigned long long count);
QARVEL_API const wchar_t* QV_GetPluralString(const wchar_t* key, const wchar_t* moduleName,
                                             unsigned long long count);
QARVEL_API const wchar_t* QV_GetPluralString(const wchar_t* compositeKey, unsigned long long count);
// Nonzero switches on an index over the loaded language file that answers the lookups exactly as
// the walks do, in constant time; 0 switches it off again (the default). A module is indexed on
// its first lookup; the index goes with the file that it indexes, and the switch stays as set
// across language switches and QV_UnloadQarvel.
QARVEL_API void QV_UseLookupIndex(int enable);

// Language list and crash-report file.
QARVEL_API int QV_GetAllLangType(ovix::DList<std::wstring>& languageNames);
// The BCP 47 tag of a catalogue language, its Type's Locale (e.g. "de-DE") as it stands, read as
// QV_GetAllLangType reads the catalogue: the library's empty string when the language has none or
// there is no such language, otherwise a result slot.
QARVEL_API const wchar_t* QV_GetLanguageLocale(unsigned int languageId);
// 1 when the current language (QV_GetLanguage) is written right to left, by the script its tag
// names or implies (ar, he, fa, ur, yi, dv, syr, pa-Arab); 0 for any other, a language without a
// tag, and with nothing loaded. Reads the catalogue as QV_GetLanguageLocale does.
QARVEL_API int QV_IsRightToLeft();
QARVEL_API const wchar_t* QV_GetCrashRptFilePath();

// Dialogs and menus. Applying writes the current language's texts into a live dialog (its caption
// and direct child windows, by control identifier) or a whole menu tree (by menu key and command
// identifier). Exporting writes the captions under the same identifiers and keys into
// "Language\<module>__<id>.xml" or "Language\<module>_Menu__<id>.xml" under the application
// directory; it returns 1 when the file was written and 0 when not.
QARVEL_API int QV_SetDlgStrings(HWND dialog, unsigned int dialogId, const wchar_t* moduleName);
QARVEL_API int QV_SetMenuStrings(HMENU menu, unsigned int menuId, const wchar_t* moduleName);
QARVEL_API int QV_GetDlgStrings(HWND dialog, unsigned int dialogId, const wchar_t* moduleName);
QARVEL_API int QV_GetMenuStrings(HMENU menu, unsigned int menuId, const wchar_t* moduleName);

// The fit check. While it is on (nonzero; off by default), QV_SetDlgStrings measures each caption
// it sets on a static text, push button, check box, radio button or group box with the control's
// font, and QV_SetMenuStrings measures a menu bar that one of the thread's windows shows, on one
// line in the menu font; a caption needing more room than the control's client area (the bar,
// more than the window's width) is a finding. Nothing is measured while it is off.
QARVEL_API void QV_SetFitCheck(int enable);
// The findings since the last call: returns their number and, when `text` is not null, points it
// at one line per finding, each ending in '\n', e.g.
//   Options, dialog 200, control 205, "Zeilennummern anzeigen": needs 193 px of width, has 168
//   MainFrame, menu 128, menu bar, "&Datei | &Bearbeiten": needs 530 px of width, has 464
// (empty when there are none). The text stays intact until the next call or QV_UnloadQarvel,
// which discards the findings. With the debugger's output on, each line also goes there.
QARVEL_API int QV_GetFitReport(const wchar_t** text);

#endif  // QARVEL_H
