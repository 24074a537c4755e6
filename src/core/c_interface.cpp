// The C interface: each call hands over to its C++ counterpart. Nothing may unwind into a C, ctypes
// or P/Invoke caller, so running out of memory becomes the call's failure result here.
#include "qarvel_c.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <new>
#include <string>

#include "bromix.h"
#include "core/language_state.h"
#include "qarvel.h"

namespace {

// Result is deduced from onFailure alone and the call's own result is converted to it, so the
// failure value fixes the return type. Only std::bad_alloc becomes onFailure; any other exception
// meets noexcept and ends the process through std::terminate instead of unwinding into the caller.
template <typename Result, typename Call>
Result Guarded(Result onFailure, Call call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return onFailure;
    }
}

// As Guarded, for calls without a result: running out of memory is swallowed, and the caller gets
// no sign of it.
template <typename Call>
void GuardedVoid(Call call) noexcept {
    try {
        call();
    } catch (const std::bad_alloc&) {
    }
}

// The names in REG_MULTI_SZ's form; an empty name would end the list there, so it is left out.
std::wstring MultiString(ovix::DList<std::wstring>& names) {
    std::wstring joined;
    for (auto it = names.begin(); it != names.end(); ++it) {
        if (!it->empty()) {
            joined += *it;
            // Appended as a single character, so the NUL counts in size(). Appending the literal
            // L"\0" would stop at its first NUL and add nothing.
            joined += L'\0';
        }
    }
    // The list's own terminator: the names "A" and "BC" give A, NUL, B, C, NUL, NUL, six
    // characters in all.
    joined += L'\0';
    // A kept name brings at least two characters, itself and its NUL, so a size of 1 means that no
    // name was kept.
    if (joined.size() == 1) {
        joined += L'\0';  // an empty list still ends in two NULs
    }
    return joined;
}

}  // namespace

extern "C" {

int QVC_CALL QVC_LoadQarvel(void) {
    return Guarded(0, [] { return QV_LoadQarvel(); });
}

void QVC_CALL QVC_UnloadQarvel(void) {
    QV_UnloadQarvel();
}

int QVC_CALL QVC_SetLanguage(unsigned int languageId) {
    return Guarded(0, [=] { return QV_SetLanguage(languageId); });
}

unsigned int QVC_CALL QVC_GetLanguage(void) {
    return QV_GetLanguage();
}

int QVC_CALL QVC_SetFallbackLanguage(unsigned int languageId) {
    return Guarded(0, [=] { return QV_SetFallbackLanguage(languageId); });
}

void QVC_CALL QVC_ClearFallbackLanguage(void) {
    QV_ClearFallbackLanguage();
}

void QVC_CALL QVC_UseSystemLanguage(int enable) {
    QV_UseSystemLanguage(enable);
}

// C has no overloads, so each QV_GetString overload gets a name of its own, and the argument types
// here choose between them. Out of memory gives the same empty string as a miss.
const wchar_t* QVC_CALL QVC_GetStringById(unsigned int id, const wchar_t* moduleName) {
    return Guarded(qarvel::kEmptyString, [=] { return QV_GetString(id, moduleName); });
}

const wchar_t* QVC_CALL QVC_GetStringByKey(const wchar_t* key, const wchar_t* moduleName) {
    return Guarded(qarvel::kEmptyString, [=] { return QV_GetString(key, moduleName); });
}

const wchar_t* QVC_CALL QVC_GetStringByCompositeKey(const wchar_t* compositeKey) {
    return Guarded(qarvel::kEmptyString, [=] { return QV_GetString(compositeKey); });
}

const wchar_t* QVC_CALL QVC_GetPluralStringById(unsigned int id, const wchar_t* moduleName,
                                                unsigned long long count) {
    return Guarded(qarvel::kEmptyString, [=] { return QV_GetPluralString(id, moduleName, count); });
}

const wchar_t* QVC_CALL QVC_GetPluralStringByKey(const wchar_t* key, const wchar_t* moduleName,
                                                 unsigned long long count) {
    return Guarded(qarvel::kEmptyString,
                   [=] { return QV_GetPluralString(key, moduleName, count); });
}

const wchar_t* QVC_CALL QVC_GetPluralStringByCompositeKey(const wchar_t* compositeKey,
                                                          unsigned long long count) {
    return Guarded(qarvel::kEmptyString, [=] { return QV_GetPluralString(compositeKey, count); });
}

void QVC_CALL QVC_UseLookupIndex(int enable) {
    QV_UseLookupIndex(enable);
}

int QVC_CALL QVC_GetAllLangType(wchar_t* names, unsigned int capacity, unsigned int* needed) {
    // All that allocates comes before the first write through needed or names, so when memory runs
    // out the call returns -1 with both left as they were.
    return Guarded(-1, [=] {
        ovix::DList<std::wstring> list;
        const int persisted = QV_GetAllLangType(list);
        const std::wstring joined = MultiString(list);
        // size_t may be wider than unsigned int: a plain cast could wrap a huge size round to a
        // small one, so it is capped at UINT_MAX.
        const unsigned int size =
            static_cast<unsigned int>(std::min<std::size_t>(joined.size(), UINT_MAX));
        if (needed != nullptr) {
            *needed = size;
        }
        // Compares the uncapped size, so a list too long for unsigned int is never copied. The six
        // characters of "A" and "BC" need a capacity of 6; with 5, nothing is written, not even a
        // terminator.
        if (names != nullptr && joined.size() <= capacity) {
            std::copy(joined.begin(), joined.end(), names);
        }
        // Returned whether or not the list fitted; only needed tells the caller that.
        return persisted;
    });
}

const wchar_t* QVC_CALL QVC_GetLanguageLocale(unsigned int languageId) {
    return Guarded(qarvel::kEmptyString, [=] { return QV_GetLanguageLocale(languageId); });
}

int QVC_CALL QVC_IsRightToLeft(void) {
    // Out of memory answers 0, the same as for a language written left to right.
    return Guarded(0, [] { return QV_IsRightToLeft(); });
}

const wchar_t* QVC_CALL QVC_GetCrashRptFilePath(void) {
    // Result is named because a bare nullptr would deduce std::nullptr_t, to which the path does
    // not convert. Failure is null here, not the empty string of the lookups.
    return Guarded<const wchar_t*>(nullptr, [] { return QV_GetCrashRptFilePath(); });
}

int QVC_CALL QVC_SetDlgStrings(HWND dialog, unsigned int dialogId, const wchar_t* moduleName) {
    return Guarded(0, [=] { return QV_SetDlgStrings(dialog, dialogId, moduleName); });
}

int QVC_CALL QVC_SetMenuStrings(HMENU menu, unsigned int menuId, const wchar_t* moduleName) {
    return Guarded(0, [=] { return QV_SetMenuStrings(menu, menuId, moduleName); });
}

int QVC_CALL QVC_GetDlgStrings(HWND dialog, unsigned int dialogId, const wchar_t* moduleName) {
    return Guarded(0, [=] { return QV_GetDlgStrings(dialog, dialogId, moduleName); });
}

int QVC_CALL QVC_GetMenuStrings(HMENU menu, unsigned int menuId, const wchar_t* moduleName) {
    return Guarded(0, [=] { return QV_GetMenuStrings(menu, menuId, moduleName); });
}

void QVC_CALL QVC_SetFitCheck(int enable) {
    QV_SetFitCheck(enable);
}

int QVC_CALL QVC_GetFitReport(const wchar_t** text) {
    return QV_GetFitReport(text);
}

// Needs no guard: QV_GetLastError only reads the kept code and text and allocates nothing, so it
// still answers after a call that ran out of memory.
int QVC_CALL QVC_GetLastError(const wchar_t** text) {
    return QV_GetLastError(text);
}

void QVC_CALL QVC_SetDebugOutput(int enable) {
    QV_SetDebugOutput(enable);
}

void QVC_CALL QVC_SetAppPath(const wchar_t* directory) {
    // Null becomes the empty string before the call, so both take the same way back to the default
    // directory.
    GuardedVoid([=] { BX_SetAppPath(directory != nullptr ? directory : L""); });
}

int QVC_CALL QVC_SetSettingKey(HKEY root, const wchar_t* subKey) {
    return QV_SetSettingKey(root, subKey);
}

}  // extern "C"
