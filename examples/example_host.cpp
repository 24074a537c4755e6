// A small host: loads the sample application folder, lists its languages, switches between them
// and prints a few strings of each. Run it again: it starts in the language it left persisted.
#include <win32_api.h>

#include <iostream>
#include <string>

#include "bromix.h"
#include "qarvel.h"

namespace {

std::string Printable(const wchar_t* text) {
    if (text == nullptr) {
        return "(null)";
    }
    std::string utf8 = BX_Unicode2Utf8(text);
    for (std::size_t tab = utf8.find('\t'); tab != std::string::npos; tab = utf8.find('\t')) {
        utf8.replace(tab, 1, "\\t");
    }
    return "\"" + utf8 + "\"";
}

void PrintStrings() {
    std::cout << "  language " << QV_GetLanguage() << "\n"
              << "    id 100 in MainFrame   " << Printable(QV_GetString(100u, L"MainFrame")) << "\n"
              << "    id 101 in MainFrame   " << Printable(QV_GetString(101u, L"MainFrame")) << "\n"
              << "    key 128_0 in MainFrame " << Printable(QV_GetString(L"128_0", L"MainFrame"))
              << "\n"
              << "    composite Msg_150     " << Printable(QV_GetString(L"Msg_150")) << "\n"
              << "    composite Msg_250     " << Printable(QV_GetString(L"Msg_250")) << "\n";
}

// What an installer does once: the library persists the language but never creates the key.
void CreateSettingKey() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN\\ORVANSTUDIO", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegCloseKey(key);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: example_host APPLICATION_FOLDER [REGISTRY_FOLDER]\n";
        return 2;
    }
    BX_SetAppPath(BX_Utf82Unicode(argv[1]));
#if !defined(_WIN32)
    if (argc > 2) {
        Win32StandinSetRegistryRoot(argv[2]);
    }
#endif
    CreateSettingKey();

    const int loaded = QV_LoadQarvel();
    std::cout << "QV_LoadQarvel() = " << loaded << ", persisted language " << QV_GetLanguage()
              << "\n";
    PrintStrings();

    ovix::DList<std::wstring> names;
    const int persisted = QV_GetAllLangType(names);
    std::cout << "QV_GetAllLangType() = " << persisted << ", " << names.size() << " languages:\n";
    int id = 0;
    for (ovix::ListItr<std::wstring> it = names.begin(); it != names.end(); ++it, ++id) {
        std::cout << "  " << id << " " << BX_Unicode2Utf8(*it) << "\n";
    }
    std::cout << "QV_GetCrashRptFilePath() = " << Printable(QV_GetCrashRptFilePath()) << "\n";

    const int count = names.size();
    if (persisted < 0 || count == 0) {
        return 1;
    }
    // Visit every other language; the last one stays persisted for the next run.
    unsigned int language = static_cast<unsigned int>(persisted);
    for (int step = 1; step < count; ++step) {
        language = (language + 1) % static_cast<unsigned int>(count);
        std::cout << "QV_SetLanguage(" << language << ") = " << QV_SetLanguage(language) << "\n";
        PrintStrings();
    }
    std::cout << "The next run starts in language " << language << ".\n";

    QV_UnloadQarvel();
    return loaded == 1 ? 0 : 1;
}
