// A damaged registry store under the language setting: start-up reads the setting, a switch
// writes it, and what a successful switch wrote is what the next read sees.
//
// The first byte of an input chooses the damage, the rest is the setting's value file: its type,
// the length of its name, its name and its data, as the stand-in writes them.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "qarvel.h"
#include "temp_app_dir.h"
#include "win32_standin.h"

namespace fs = std::filesystem;

namespace {

using qarvel_fuzz::Check;

const char kLanguageFile[] =
    "<Language><Module Module=\"Main\" Min=\"1\" Max=\"9\"><Sub Sub=\"Num\">"
    "<IDS ID=\"1\" String=\"one\"/></Sub></Module></Language>";

enum Damage : std::uint8_t {
    kNoKeys = 1,            // the value file lies in the hive itself
    kNameFilesLost = 2,     // keys without the file that holds their own name
    kValueIsFolder = 4,     // a folder where the value file belongs
    kKeyIsFile = 8,         // a file where the setting key's folder belongs
    kLeftovers = 16,        // half-made keys and values of a crashed writer
    kNameFilesBroken = 32,  // keys whose name file holds the input instead
    kStaleLeftovers = 64    // leftovers an hour old, one a link to a file outside the store
};

// Ages a file or a link itself, never what a link points at.
void MakeOld(const fs::path& path) {
    const timespec anHourAgo{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {anHourAgo, anHourAgo};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

void WriteFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

struct Setup {
    Setup() {
        Win32StandinSetRegistryRoot(store.path().u8string().c_str());
        app.writeCatalogue(
            "<Languages><Type ID=\"0\" File=\"Fuzz.xml\"/><Type ID=\"1\" File=\"Fuzz.xml\"/>"
            "<Type ID=\"2\" File=\"Fuzz.xml\"/></Languages>");
        app.writeLanguageFile("Fuzz.xml", kLanguageFile);
        WriteFile(outside(), "not the store's");
        MakeOld(outside());
    }
    fs::path outside() const { return app.path() / "outside.txt"; }
    qarvel_test::TempDir store{"qarvel-fuzz-registry"};
    qarvel_test::TempAppDir app{"qarvel-fuzz-registry-app"};
};

// Rebuilds the store as the input says: only the path to the setting, damaged.
void DamageStore(const fs::path& root, const fs::path& outside, std::uint8_t damage,
                 const std::string& value) {
    std::error_code ignored;
    fs::remove_all(root / "HKEY_LOCAL_MACHINE", ignored);
    fs::path key = root / "HKEY_LOCAL_MACHINE";
    fs::create_directories(key);
    if ((damage & kNoKeys) == 0) {
        for (const char* name : {"SOFTWARE", "ORVAN", "ORVANSTUDIO"}) {
            key /= std::string("k-") + name;
            if ((damage & kKeyIsFile) != 0 && std::string(name) == "ORVANSTUDIO") {
                WriteFile(key, value);
                return;
            }
            fs::create_directory(key);
            if ((damage & kNameFilesBroken) != 0) {
                WriteFile(key / "name", value);
            } else if ((damage & kNameFilesLost) == 0) {
                WriteFile(key / "name", name);
            }
            if ((damage & kLeftovers) != 0) {
                fs::create_directory(key / ".tmp-AAAAAA");
                WriteFile(key / ".tmp-BBBBBB", value);
                if ((damage & kStaleLeftovers) != 0) {
                    fs::create_symlink(outside, key / ".tmp-LINKED");
                    for (const char* name : {".tmp-AAAAAA", ".tmp-BBBBBB", ".tmp-LINKED"}) {
                        MakeOld(key / name);
                    }
                }
            }
        }
    }
    if ((damage & kValueIsFolder) != 0) {
        fs::create_directory(key / "v-LANGUAGE");
    } else {
        WriteFile(key / "v-LANGUAGE", value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Setup setup;
    if (size == 0) {
        return 0;
    }
    DamageStore(setup.store.path(), setup.outside(), data[0],
                qarvel_fuzz::AsString(data + 1, size - 1));

    QV_LoadQarvel();
    const unsigned int persisted = QV_GetLanguage();
    ovix::DList<std::wstring> names;
    Check(QV_GetAllLangType(names) == static_cast<int>(persisted),
          "start-up and the language list read the same setting");

    const unsigned int wanted = persisted == 1 ? 2 : 1;
    if (QV_SetLanguage(wanted) == 1) {
        ovix::DList<std::wstring> again;
        Check(QV_GetAllLangType(again) == static_cast<int>(wanted), "a written setting reads back");
        QV_LoadQarvel();
        Check(QV_GetLanguage() == wanted, "start-up finds the written setting");
        const fs::path settingKey =
            setup.store.path() / "HKEY_LOCAL_MACHINE" / "k-SOFTWARE" / "k-ORVAN" / "k-ORVANSTUDIO";
        if ((data[0] & (kLeftovers | kStaleLeftovers)) == (kLeftovers | kStaleLeftovers)) {
            Check(!fs::exists(settingKey / ".tmp-BBBBBB"),
                  "a write removes what a killed writer left in its key");
        }
    }
    Check(fs::exists(setup.outside()), "cleaning up after writers never reaches out of the store");
    QV_UnloadQarvel();
    return 0;
}
