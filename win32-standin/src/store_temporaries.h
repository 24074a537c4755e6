// The registry store's temporary files and directories: changes on their way into place, named
// ".tmp-" and six letters or digits, as mkstemp and mkdtemp make them.
#ifndef QARVEL_WIN32_STANDIN_STORE_TEMPORARIES_H
#define QARVEL_WIN32_STANDIN_STORE_TEMPORARIES_H

#include <filesystem>
#include <string>

namespace win32_standin {

// A template for mkstemp or mkdtemp in `directory`.
std::string TemporaryTemplate(const std::filesystem::path& directory);

// Removes the temporary files in `directory` that are older than ten minutes and that no writer
// holds locked, and the temporary key folders older than that: what a killed writer left behind.
// Whatever else the directory holds is left alone, and so is anything that fails.
void RemoveStaleTemporaries(const std::filesystem::path& directory);

}  // namespace win32_standin

#endif  // QARVEL_WIN32_STANDIN_STORE_TEMPORARIES_H
