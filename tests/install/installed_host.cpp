// A host built from the installed headers and import libraries alone. Like an installed
// application it keeps its language files beside itself, and like its installer it makes the
// setting key; then it starts the library, looks texts up, switches the language and walks the
// language list. Any wrong answer makes it exit with 1.
#include <bromix.h>
#include <qarvel.h>
#include <win32_api.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Shared by the functions that make, delete and read the key, so that they all work on the same
// place in the registry.
const wchar_t kSettingKey[] = L"SOFTWARE\\ORVAN\\ORVANSTUDIO";

int failures = 0;
int checks = 0;

// Records a failure and goes on, so one run reports every wrong answer. main turns the failure
// count into the exit code.
void Check(bool passed, const char* what) {
    ++checks;
    if (!passed) {
        ++failures;
        std::fprintf(stderr, "FAILED: %s\n", what);
    }
}

// The null test comes first because comparing a std::wstring with a null pointer is undefined.
bool Equal(const wchar_t* actual, const std::wstring& expected) {
    return actual != nullptr && expected == actual;
}

// Binary mode keeps the line ends and the UTF-8 bytes as they are given. The folder must exist
// already, since opening a stream makes none.
bool WriteFile(const std::wstring& path, const std::string& utf8) {
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << utf8;
    return static_cast<bool>(out);
}

// The three texts land under 101, 128_0 and Msg_150, which main looks up by identifier, by key in
// a module and by composite key. They are put into the XML unescaped, so they must not hold a
// quote, an ampersand or an opening angle bracket.
std::string LanguageFile(const std::string& open, const std::string& file,
                         const std::string& saved) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n"
           "<Module Module=\"MainFrame\" Min=\"100\" Max=\"199\">\n"
           "<Sub Sub=\"Num\"><IDS ID=\"101\" String=\"" +
           open + "\"/></Sub>\n<Sub Sub=\"Menu\"><IDS ID=\"128_0\" String=\"" + file +
           "\"/></Sub>\n<Sub Sub=\"Msg\"><IDS ID=\"Msg_150\" String=\"" + saved +
           "\"/></Sub>\n</Module>\n</Language>\n";
}

void DeleteSettingKeys() {
    // The inner key goes first, because RegDeleteKeyW does not delete a key that still has
    // subkeys. The results are ignored: on a first run there is nothing to delete.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kSettingKey);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN");
}

// Makes the key without a Language value, the state in which start-up must choose language 0.
bool CreateSettingKey() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// Reads the registry itself instead of asking the library. 0xFFFFFFFF stands for no usable value:
// the key or value is missing, has another type or does not fit a DWORD.
DWORD PersistedLanguage() {
    HKEY key = nullptr;
    DWORD value = 0xFFFFFFFF;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD size = sizeof value;
        DWORD type = REG_NONE;
        if (RegQueryValueExW(key, L"Language", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                             &size) != ERROR_SUCCESS ||
            type != REG_DWORD) {
            value = 0xFFFFFFFF;
        }
        RegCloseKey(key);
    }
    return value;
}

std::vector<std::wstring> Walk(ovix::DList<std::wstring>& list) {
    std::vector<std::wstring> items;
    for (ovix::ListItr<std::wstring> it = list.begin(); it != list.end(); ++it) {
        items.push_back(*it);
    }
    return items;
}

}  // namespace

int main() {
    // The application folder is the executable's own.
    wchar_t self[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring selfPath(self, length);
    // Cuts behind the last backslash and keeps it, so C:\T\host.exe gives C:\T\. If no path was
    // read, find_last_of gives npos, npos + 1 wraps to 0 and the folder is empty.
    const std::wstring app = selfPath.substr(0, selfPath.find_last_of(L'\\') + 1);
    Check(length > 0 && BX_GetAppPath() == app, "the application folder is the executable's");

    const std::wstring language = app + L"Language\\";
    // CreateDirectoryW makes one level at a time, so the parent comes first. A folder left from an
    // earlier run makes the call fail harmlessly, and a real failure shows when the files are
    // written.
    CreateDirectoryW(language.c_str(), nullptr);
    CreateDirectoryW((language + L"ORVAN").c_str(), nullptr);
    Check(WriteFile(language + L"Language.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Languages>\n"
                    "<Type ID=\"0\" Name=\"English\" File=\"English.xml\" "
                    "CrashFile=\"CrashReport\\English.txt\"/>\n"
                    "<Type ID=\"1\" Name=\"Deutsch\" File=\"Deutsch.xml\" "
                    "CrashFile=\"CrashReport\\Deutsch.txt\"/>\n</Languages>\n") &&
              WriteFile(language + L"ORVAN\\English.xml", LanguageFile("Open", "File", "Saved")) &&
              WriteFile(language + L"ORVAN\\Deutsch.xml", LanguageFile("\xC3\x96"
                                                                       "ffnen",
                                                                       "Datei", "Gespeichert")),
          "the language files are written");
    // Removes a language kept by an earlier run, which would otherwise decide the language that
    // start-up loads.
    DeleteSettingKeys();
    Check(CreateSettingKey(), "the setting key is made");

    Check(QV_LoadQarvel() == 1, "start-up loads a language");
    Check(QV_GetLanguage() == 0, "a key without a value means language 0");
    Check(Equal(QV_GetString(101u, L"MainFrame"), L"Open"), "lookup by identifier");
    Check(Equal(QV_GetString(L"128_0", L"MainFrame"), L"File"), "lookup by key in a module");
    Check(Equal(QV_GetString(L"Msg_150"), L"Saved"), "lookup by composite key");
    Check(Equal(QV_GetString(999u, L"MainFrame"), L""), "a miss is the empty string");

    Check(QV_SetLanguage(1) == 1, "switching to language 1");
    // The switch must show both in the library's answer and in the registry, where the next start
    // finds it.
    Check(QV_GetLanguage() == 1 && PersistedLanguage() == 1, "language 1 is current and kept");
    Check(Equal(QV_GetString(101u, L"MainFrame"), L"\u00D6ffnen"), "text beyond ASCII");
    // The same three lookups run again with the index on and must give the same texts. It is
    // switched off again afterwards.
    QV_UseLookupIndex(1);
    Check(Equal(QV_GetString(101u, L"MainFrame"), L"\u00D6ffnen") &&
              Equal(QV_GetString(L"128_0", L"MainFrame"), L"Datei") &&
              Equal(QV_GetString(L"Msg_150"), L"Gespeichert"),
          "the lookup index answers as the walk");
    QV_UseLookupIndex(0);
    Check(Equal(QV_GetCrashRptFilePath(), app + L"CrashReport\\Deutsch.txt"),
          "the crash-report file of language 1");

    {
        // The inner scope destroys the list before the library is unloaded.
        ovix::DList<std::wstring> names;
        Check(names.isEmpty(), "a new list is empty");
        names.pushBack(L"first");
        // The 1 is the language set above, not a count of names.
        Check(QV_GetAllLangType(names) == 1, "the list call answers the kept language");
        // The call appends and does not clear: one element was there and the catalogue adds two,
        // which makes 3.
        Check(names.size() == 3 &&
                  Walk(names) == std::vector<std::wstring>{L"first", L"English", L"Deutsch"},
              "the names follow what was there, in catalogue order");
        names.popFront();
        names.insert(names.begin(), L"inserted");
        // After popFront and insert the list is inserted, English, Deutsch. The incremented
        // iterator stands on English, so that is the element removed.
        names.erase(++names.begin());
        Check(Walk(names) == std::vector<std::wstring>{L"inserted", L"Deutsch"},
              "insert and erase in the library's list");
        names.clear();
        Check(names.isEmpty() && names.size() == 0, "a cleared list is empty");
    }

    QV_UnloadQarvel();
    // Leaves the registry without the test's key, so that no later run starts from language 1.
    DeleteSettingKeys();
    std::printf("installed host: %d of %d checks passed\n", checks - failures, checks);
    return failures == 0 ? 0 : 1;
}
