// A damaged or hostile language file, loaded and asked for texts in all three ways, with the
// input's own attribute values as keys and module names besides the hostile ones.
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

using qarvel_fuzz::CheckResult;

// One application folder and registry for the whole process: only the language file changes.
struct Setup {
    Setup() {
        app.writeCatalogue(
            "<Languages><Type ID=\"0\" Name=\"Fuzz\" File=\"Fuzz.xml\"/></Languages>");
    }
    qarvel_test::FreshRegistry registry;
    qarvel_test::TempAppDir app{"qarvel-fuzz-language-file"};
};

void LookUp(const std::vector<std::wstring>& keys, const std::vector<std::wstring>& modules,
            const std::vector<unsigned int>& ids) {
    for (const std::wstring& module : modules) {
        for (const unsigned int id : ids) {
            CheckResult(QV_GetString(id, module.c_str()), "lookup by identifier");
        }
        for (const std::wstring& key : keys) {
            CheckResult(QV_GetString(key.c_str(), module.c_str()), "lookup by key in a module");
        }
    }
    for (const std::wstring& key : keys) {
        CheckResult(QV_GetString(key.c_str()), "lookup by composite key");
    }
    CheckResult(QV_GetString(1u, nullptr), "lookup by identifier without a module");
    CheckResult(QV_GetString(L"1", nullptr), "lookup by key without a module");
    CheckResult(QV_GetString(nullptr), "lookup by a null composite key");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Setup setup;
    const std::string input = qarvel_fuzz::AsString(data, size);
    setup.app.writeLanguageFile("Fuzz.xml", input);
    QV_LoadQarvel();

    // The input's own values, so that lookups reach what the mutated file holds.
    std::vector<std::wstring> texts = qarvel_fuzz::QuotedTexts(input, 24);
    std::vector<unsigned int> ids = qarvel_fuzz::HostileIds();
    for (const std::wstring& text : texts) {
        ids.push_back(static_cast<unsigned int>(std::wcstoul(text.c_str(), nullptr, 10)));
    }
    const std::vector<std::wstring>& hostile = qarvel_fuzz::HostileTexts();
    std::vector<std::wstring> modules = texts;
    modules.push_back(L"Main");
    std::vector<std::wstring> keys = texts;
    keys.insert(keys.end(), hostile.begin(), hostile.end());
    LookUp(keys, modules, ids);
    LookUp({L"1", L"Msg_1"}, hostile, {1u});

    QV_UnloadQarvel();
    return 0;
}
