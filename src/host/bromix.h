// Bromix: host utility services shared by the application and the Qarvel library.
#ifndef BROMIX_H
#define BROMIX_H

#include <string>

#if defined(_WIN32)
#if defined(BROMIX_BUILDING_LIBRARY)
#define BROMIX_API __declspec(dllexport)
#else
#define BROMIX_API __declspec(dllimport)
#endif
#else
#define BROMIX_API __attribute__((visibility("default")))
#endif

// The application directory, ending with a path separator: the directory of the running
// executable unless a host has chosen another one with BX_SetAppPath.
BROMIX_API std::wstring BX_GetAppPath();

// Makes BX_GetAppPath return this directory (a separator is added when it lacks one);
// an empty string goes back to the executable's directory.
BROMIX_API void BX_SetAppPath(const std::wstring& directory);

// UTF-8 conversions; invalid sequences in either direction become U+FFFD.
BROMIX_API std::string BX_Unicode2Utf8(const std::wstring& text);
BROMIX_API std::wstring BX_Utf82Unicode(const std::string& text);

#endif  // BROMIX_H
