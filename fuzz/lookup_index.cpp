// A damaged or hostile language file asked for texts in all three ways, and for their plural
// forms, by the walk and with the lookup index: every answer must be the same, the same miss or a
// hit with the same text.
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

struct Setup {
    Setup() {
        app.writeCatalogue(
            "<Languages><Type ID=\"0\" Name=\"Fuzz\" File=\"Fuzz.xml\" Locale=\"pl\"/>"
            "</Languages>");
    }
    qarvel_test::FreshRegistry registry;
    qarvel_test::TempAppDir app{"qarvel-fuzz-lookup-index"};
};

// What a lookup gave; a miss is the empty-string constant, told apart from an empty hit.
struct Answer {
    bool hit;
    std::wstring text;
};

Answer Answered(const wchar_t* result) {
    qarvel_fuzz::CheckResult(result, "a lookup's result");
    return {result != QV_GetString(static_cast<const wchar_t*>(nullptr)), result};
}

struct Probes {
    std::vector<std::wstring> modules;
    std::vector<std::wstring> keys;
    std::vector<unsigned int> ids;
};

// Polish's one, few and many.
constexpr unsigned long long kCounts[] = {1, 2, 5};

// Every lookup of the names, keys and identifiers, in one order.
std::vector<Answer> AskAll(const Probes& probes) {
    std::vector<Answer> answers;
    for (const std::wstring& module : probes.modules) {
        for (const unsigned int id : probes.ids) {
            answers.push_back(Answered(QV_GetString(id, module.c_str())));
            for (const unsigned long long count : kCounts) {
                answers.push_back(Answered(QV_GetPluralString(id, module.c_str(), count)));
            }
        }
        for (const std::wstring& key : probes.keys) {
            answers.push_back(Answered(QV_GetString(key.c_str(), module.c_str())));
            for (const unsigned long long count : kCounts) {
                answers.push_back(Answered(QV_GetPluralString(key.c_str(), module.c_str(), count)));
            }
        }
    }
    for (const std::wstring& key : probes.keys) {
        answers.push_back(Answered(QV_GetString(key.c_str())));
        for (const unsigned long long count : kCounts) {
            answers.push_back(Answered(QV_GetPluralString(key.c_str(), count)));
        }
    }
    return answers;
}

template <typename T>
std::vector<T> Reversed(const std::vector<T>& items) {
    return std::vector<T>(items.rbegin(), items.rend());
}

void CheckSame(const std::vector<Answer>& walked, const std::vector<Answer>& indexed,
               const char* what) {
    Check(walked.size() == indexed.size(), what);
    for (std::size_t i = 0; i < walked.size(); ++i) {
        Check(walked[i].hit == indexed[i].hit && walked[i].text == indexed[i].text, what);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Setup setup;
    const std::string input = qarvel_fuzz::AsString(data, size);
    setup.app.writeLanguageFile("Fuzz.xml", input);
    QV_UseLookupIndex(0);
    QV_LoadQarvel();

    // The input's own values reach what the mutated file holds; the hostile ones its edges. Of
    // the hostile module names a few, as a name that matches no module costs every lookup alike.
    Probes probes;
    probes.modules = qarvel_fuzz::QuotedTexts(input, 24);
    probes.keys = probes.modules;
    probes.ids = qarvel_fuzz::HostileIds();
    for (const std::wstring& text : probes.modules) {
        probes.ids.push_back(static_cast<unsigned int>(std::wcstoul(text.c_str(), nullptr, 10)));
    }
    const std::vector<std::wstring>& hostile = qarvel_fuzz::HostileTexts();
    probes.keys.insert(probes.keys.end(), hostile.begin(), hostile.end());
    for (const std::wstring& module :
         {std::wstring(L"Main"), std::wstring(), std::wstring(1, static_cast<wchar_t>(0xD800)),
          std::wstring(300, L'\u00e9')}) {
        probes.modules.push_back(module);
    }

    const std::vector<Answer> walked = AskAll(probes);
    QV_UseLookupIndex(1);
    CheckSame(walked, AskAll(probes), "the index while it is made answers as the walk");
    CheckSame(walked, AskAll(probes), "the index once made answers as the walk");
    // Made again in another order, each module on its own first lookup.
    const Probes reversed{Reversed(probes.modules), Reversed(probes.keys), probes.ids};
    QV_UseLookupIndex(0);
    const std::vector<Answer> walkedReversed = AskAll(reversed);
    QV_UseLookupIndex(1);
    CheckSame(walkedReversed, AskAll(reversed), "the index made anew answers as the walk");

    QV_UseLookupIndex(0);
    QV_UnloadQarvel();
    return 0;
}
