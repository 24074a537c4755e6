// A damaged or hostile language catalogue: the language list, the crash-report file, start-up
// and switches to the identifiers that the input names.
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "fresh_registry.h"
#include "fuzz_support.h"
#include "qarvel.h"
#include "temp_app_dir.h"

namespace {

using qarvel_fuzz::Check;
using qarvel_fuzz::CheckResult;

// A well-formed file, the same under each name that Setup writes, so that only the catalogue
// varies between inputs.
const char kLanguageFile[] =
    "<Language><Module Module=\"Main\" Min=\"1\" Max=\"9\"><Sub Sub=\"Num\">"
    "<IDS ID=\"1\" String=\"one\"/></Sub></Module></Language>";

// Language files under the names a catalogue most likely points at; the catalogue changes.
struct Setup {
    Setup() {
        registry.createSettingKey();
        for (const char* name : {"English.xml", "Deutsch.xml", "Fuzz.xml"}) {
            app.writeLanguageFile(name, kLanguageFile);
        }
    }
    qarvel_test::FreshRegistry registry;
    qarvel_test::TempAppDir app{"qarvel-fuzz-catalogue"};
};

// `persisted` is the identifier the list call must return; the names are counted by walking them,
// so an iteration that disagrees with size() fails.
void ListLanguages(int persisted) {
    ovix::DList<std::wstring> names;
    Check(QV_GetAllLangType(names) == persisted, "the list reports the persisted language");
    int count = 0;
    for (auto it = names.begin(); it != names.end(); ++it) {
        ++count;
    }
    Check(count == names.size(), "the list holds as many names as it counts");
}

// For an identifier not yet in force a result other than 1 is accepted, since the catalogue may
// not offer it; the lookup at the end must give a valid text either way.
void SwitchTo(unsigned int id) {
    const unsigned int before = QV_GetLanguage();
    const int switched = QV_SetLanguage(id);
    if (id == before) {
        Check(switched == 0, "a switch to the current language does nothing");
    }
    if (switched == 1) {
        Check(QV_GetLanguage() == id, "a successful switch puts the language in force");
        ListLanguages(static_cast<int>(id));
    }
    CheckResult(QV_GetString(1u, L"Main"), "lookup after a switch");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Setup setup;
    const std::string input = qarvel_fuzz::AsString(data, size);
    // The setup outlives each input, and an earlier one may have left another language persisted;
    // the start-up check below expects 0.
    setup.registry.setLanguage(0);
    setup.app.writeCatalogue(input);

    const wchar_t* crashFile = QV_GetCrashRptFilePath();
    if (crashFile != nullptr) {
        CheckResult(crashFile, "crash-report path");
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        Check(std::wstring(crashFile).rfind(setup.app.widePath(), 0) == 0,
              "the crash-report path starts with the application folder");
    }
    QV_LoadQarvel();
    Check(QV_GetLanguage() == 0, "start-up takes the persisted language");
    ovix::DList<std::wstring> names;
    const int persisted = QV_GetAllLangType(names);
    Check(persisted == 0 || persisted == -1, "the list reports the persisted language or -1");

    std::vector<unsigned int> ids = qarvel_fuzz::HostileIds();
    for (const std::wstring& text : qarvel_fuzz::QuotedTexts(input, 16)) {
        // Text that does not start with a number becomes 0, and a negative one wraps: "-1" gives
        // 4294967295.
        ids.push_back(static_cast<unsigned int>(std::wcstol(text.c_str(), nullptr, 10)));
    }
    // Each switch starts from the language the one before left. The first identifier is 0, already
    // in force after start-up, so it takes the do-nothing branch.
    for (const unsigned int id : ids) {
        SwitchTo(id);
    }
    QV_UnloadQarvel();
    return 0;
}
