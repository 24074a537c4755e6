#include "language_cases.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "bromix.h"
#include "many_modules.h"
#include "qarvel.h"
#include "ui_shapes.h"

namespace fs = std::filesystem;

namespace qarvel_bench {

namespace {

constexpr int kIdsCounts[] = {1000, 10000, 50000};
const char* const kPositions[] = {"start", "middle", "end"};
// Keeps twin identifiers clear of the ordinary ones, which count up from 1: the cases 1, 2 and 3
// get the twins 101, 102 and 103.
constexpr DWORD kTwinLanguageIdBase = 100;

// The number is meaningful only for an identifier made of digits: "10000" gives 10000, while a
// text key such as "Key_10000" gives 0, as strtoul stops at the first letter.
LookupTarget MakeTarget(const char* position, const IdsEntry& entry) {
    LookupTarget target;
    target.position = position;
    target.id = static_cast<unsigned int>(std::strtoul(entry.id.c_str(), nullptr, 10));
    target.keyUtf8 = entry.id;
    target.keyWide = BX_Utf82Unicode(entry.id);
    target.textUtf8 = entry.text;
    target.textWide = BX_Utf82Unicode(entry.text);
    return target;
}

// The walk must hold at least one entry, since size() - 1 would wrap around on an empty one. Ten
// entries give the indices 0, 5 and 9; a single entry gives three targets for the same element.
std::vector<LookupTarget> TargetsAlong(const std::vector<const IdsEntry*>& walk) {
    const std::size_t indices[] = {0, walk.size() / 2, walk.size() - 1};
    std::vector<LookupTarget> targets;
    for (std::size_t i = 0; i < std::size(indices); ++i) {
        targets.push_back(MakeTarget(kPositions[i], *walk[indices[i]]));
    }
    return targets;
}

// The pointers lead into the Subs' own vectors, so they hold only while those models stay in place
// and unchanged.
std::vector<const IdsEntry*> EntriesOf(const std::vector<const SubModel*>& subs) {
    std::vector<const IdsEntry*> entries;
    for (const SubModel* sub : subs) {
        for (const IdsEntry& entry : sub->entries) {
            entries.push_back(&entry);
        }
    }
    return entries;
}

void WriteFile(const fs::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out) {
        throw std::runtime_error("cannot write " + path.u8string());
    }
}

}  // namespace

BenchDirectory::BenchDirectory() {
    std::mt19937_64 generator(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("qarvel-bench-" + std::to_string(generator()));
        // False means that the folder already exists, so another number is tried and an existing
        // folder is not adopted.
        if (fs::create_directory(candidate)) {
            root_ = candidate;
        }
    }
    if (root_.empty()) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    fs::create_directories(languageDirectory());
    fs::create_directories(root_ / "registry");
    Win32StandinSetRegistryRoot((root_ / "registry").u8string().c_str());
    BX_SetAppPath(BX_Utf82Unicode((root_ / "app").u8string()) +
                  static_cast<wchar_t>(fs::path::preferred_separator));
}

BenchDirectory::~BenchDirectory() {
    // The library is unloaded while its files still exist, and both paths are reset before the
    // folder they point into goes.
    QV_UnloadQarvel();
    BX_SetAppPath(L"");
    Win32StandinSetRegistryRoot(nullptr);
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path BenchDirectory::catalogue() const {
    return root_ / "app" / "Language" / "Language.xml";
}

fs::path BenchDirectory::exportFile(const std::string& name) const {
    return root_ / "app" / "Language" / name;
}

fs::path BenchDirectory::languageDirectory() const {
    return root_ / "app" / "Language" / "ORVAN";
}

bool SetLanguageSetting(DWORD languageId) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN\\ORVANSTUDIO", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // Lowest byte first, the layout of a REG_DWORD, whatever the byte order of the host: 101 is
    // stored as 101, 0, 0, 0.
    const BYTE data[4] = {static_cast<BYTE>(languageId), static_cast<BYTE>(languageId >> 8),
                          static_cast<BYTE>(languageId >> 16), static_cast<BYTE>(languageId >> 24)};
    const bool written =
        RegSetValueExW(key, L"Language", 0, REG_DWORD, data, sizeof data) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

GeneratedCases GenerateCases(const BenchDirectory& directory) {
    GeneratedCases generated;
    std::vector<LanguageCase>& cases = generated.sizes;
    std::string catalogue = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Languages>\n";
    // Needs the model, language identifier and file name set beforehand; it fills in the path and
    // size and adds the catalogue line.
    const auto write = [&](LanguageCase& languageCase, const std::string& name) {
        const fs::path file = directory.languageDirectory() / languageCase.fileName;
        WriteFile(file, ToXml(languageCase.model));
        languageCase.filePathUtf8 = file.u8string();
        languageCase.fileBytes = fs::file_size(file);
        catalogue += "    <Type ID=\"" + std::to_string(languageCase.languageId) + "\" Name=\"" +
                     name + "\" File=\"" + languageCase.fileName + "\"/>\n";
    };
    for (const int idsCount : kIdsCounts) {
        LanguageCase languageCase;
        languageCase.idsCount = idsCount;
        languageCase.languageId = static_cast<DWORD>(cases.size() + 1);
        languageCase.fileName = "Bench" + std::to_string(idsCount) + ".xml";
        languageCase.model = BenchLanguageModel(idsCount);
        write(languageCase, "Bench " + std::to_string(idsCount));
        // Only the twin's identifier is kept in memory after this pass; its file and catalogue
        // line stay on disk.
        LanguageCase twin;
        twin.model = languageCase.model;
        twin.languageId = kTwinLanguageIdBase + languageCase.languageId;
        twin.fileName = "Bench" + std::to_string(idsCount) + "Twin.xml";
        write(twin, "Bench " + std::to_string(idsCount) + " twin");
        languageCase.twinLanguageId = twin.languageId;
        const LanguageModel& model = languageCase.model;

        const ModuleModel& module = model.modules[kLookupModule];
        languageCase.moduleUtf8 = module.name;
        languageCase.moduleWide = BX_Utf82Unicode(module.name);
        languageCase.byId = TargetsAlong(EntriesOf({&module.subs.front()}));
        languageCase.byKey =
            TargetsAlong(EntriesOf({&module.subs[0], &module.subs[1], &module.subs[2]}));
        languageCase.byCompositeKey = TargetsAlong(EntriesOf({&module.subs[2]}));
        for (const ModuleModel& each : model.modules) {
            const LookupTarget first = MakeTarget("start", each.subs.front().entries.front());
            languageCase.everyModule.push_back(
                {BX_Utf82Unicode(each.name), first.id, first.textWide});
        }
        cases.push_back(std::move(languageCase));
    }

    LanguageCase& many = generated.manyModules;
    many.model = ManyModulesModel();
    for (const ModuleModel& module : many.model.modules) {
        for (const SubModel& sub : module.subs) {
            many.idsCount += static_cast<int>(sub.entries.size());
        }
    }
    many.languageId = static_cast<DWORD>(cases.size() + 1);
    many.fileName = "BenchManyModules.xml";
    write(many, "Bench many modules");
    const auto keyIn = [](const ModuleModel& module) -> const IdsEntry& {
        return module.subs.back().entries.front();
    };
    // The keys are "Key_10000" from module 0 and "Key_29990" from module 1999. The position names
    // become part of the benchmark names, and the table looks them up by the same words.
    many.byCompositeKey = {MakeTarget("first", keyIn(many.model.modules.front())),
                           MakeTarget("last", keyIn(many.model.modules.back()))};

    WriteFile(directory.catalogue(), catalogue + "</Languages>\n");
    return generated;
}

}  // namespace qarvel_bench
