// Where a language file may be: the Language folder's ORVAN subfolder and a plain file name in
// it, the catalogue's File. A File that Windows or POSIX would read as anything else (a folder
// path, a drive, a device, a name Windows changes when it opens it) could make a reader leave
// the application folder, or read one file and write another.
#ifndef QARVEL_RULES_LANGUAGE_FILE_PATH_H
#define QARVEL_RULES_LANGUAGE_FILE_PATH_H

#include <string_view>

namespace qarvel {

// Why `file` (UTF-8 bytes as the catalogue holds them) cannot be a language file's name, in a
// few words; null when it can.
const char* LanguageFileNameRefusal(std::string_view file);

}  // namespace qarvel

#endif  // QARVEL_RULES_LANGUAGE_FILE_PATH_H
