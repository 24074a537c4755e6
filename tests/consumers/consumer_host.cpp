// A host that takes Qarvel the way host projects do: through the CMake package, pkg-config or
// add_subdirectory. It keeps its language files in its own folder, as an installed application
// does, loads them, looks texts up and writes them into a menu bar it built. Any wrong answer
// makes it exit with 1.
#include "bromix.h"
#include "qarvel.h"
#include "win32_api.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// Set by the consumer's build from what the package says of itself.
static_assert(QARVEL_VERSION_MAJOR == QARVEL_EXPECTED_VERSION_MAJOR,
              "qarvel_version.h and the package disagree on the version");

namespace {

int failures = 0;

void Check(bool passed, const char* what) {
    if (!passed) {
        ++failures;
        std::fprintf(stderr, "FAILED: %s\n", what);
    }
}

bool WriteFile(const std::filesystem::path& path, const char* utf8) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << utf8;
    return static_cast<bool>(out);
}

class Menu {
public:
    explicit Menu(HMENU handle) : handle_(handle) {}
    ~Menu() {
        if (handle_ != nullptr) {
            DestroyMenu(handle_);
        }
    }
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    HMENU get() const { return handle_; }
    // The bar owns a submenu put into it.
    HMENU release() {
        HMENU handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    HMENU handle_;
};

std::wstring MenuText(HMENU menu, UINT item, UINT flags) {
    wchar_t text[64] = {};
    const int length = GetMenuStringW(menu, item, text, 64, flags);
    return std::wstring(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

}  // namespace

int main() {
    const std::wstring app = BX_GetAppPath();
    Check(!app.empty(), "the application folder is known");
#if !defined(_WIN32)
    // The stand-in's registry goes with the application folder, so every run starts without one.
    Win32StandinSetRegistryRoot((BX_Unicode2Utf8(app) + "registry").c_str());
#else
    // A key of its own, gone before the run, so what other programs persisted never decides the
    // language it starts in.
    const wchar_t kSettingKey[] = L"Software\\QarvelTests\\ConsumerHost";
    RegDeleteKeyW(HKEY_CURRENT_USER, kSettingKey);
    Check(QV_SetSettingKey(HKEY_CURRENT_USER, kSettingKey) == 1, "the host's own key is taken");
#endif

    const std::filesystem::path language = std::filesystem::path(app) / "Language";
    std::filesystem::create_directories(language / "ORVAN");
    Check(WriteFile(language / "Language.xml",
                    "<Languages>\n<Type ID=\"0\" Name=\"English\" File=\"English.xml\"/>\n"
                    "</Languages>\n") &&
              WriteFile(language / "ORVAN" / "English.xml",
                        "<Language>\n<Module Module=\"MainFrame\" Min=\"100\" Max=\"199\">\n"
                        "<Sub Sub=\"Num\"><IDS ID=\"101\" String=\"Open\"/></Sub>\n"
                        "<Sub Sub=\"Menu\"><IDS ID=\"128_0\" String=\"File\"/></Sub>\n"
                        "</Module>\n</Language>\n"),
          "the language files are written");

    Check(QV_LoadQarvel() == 1, "start-up loads the language file");
    const wchar_t* open = QV_GetString(101u, L"MainFrame");
    Check(open != nullptr && std::wstring(open) == L"Open", "lookup by identifier");

    Menu bar(CreateMenu());
    Menu file(CreatePopupMenu());
    Check(bar.get() != nullptr && file.get() != nullptr, "the menus are made");
    Check(AppendMenuW(file.get(), MF_STRING, 101, L"open") != FALSE, "a command is added");
    const HMENU popup = file.get();
    Check(AppendMenuW(bar.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"file") != FALSE,
          "the submenu is added");
    file.release();
    Check(QV_SetMenuStrings(bar.get(), 128, L"MainFrame") == 1, "the menu bar is applied");
    Check(MenuText(bar.get(), 0, MF_BYPOSITION) == L"File", "the top-level item by its key");
    Check(MenuText(popup, 101, MF_BYCOMMAND) == L"Open", "the command by its identifier");

    QV_UnloadQarvel();
    std::printf("consumer host (Qarvel %d.%d.%d): %s\n", QARVEL_VERSION_MAJOR, QARVEL_VERSION_MINOR,
                QARVEL_VERSION_PATCH, failures == 0 ? "passed" : "FAILED");
    return failures == 0 ? 0 : 1;
}
