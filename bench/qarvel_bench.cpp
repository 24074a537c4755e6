// Loading and the three lookups, each next to a bare TinyXML version doing the same work on the
// same file, plus allocations per lookup and heap per file byte; then a dialog and menus applied
// and exported, and the lookups of one apply next to other ways of finding the same texts. The
// lookups, an apply's lookups and the heap after load are measured once more with the lookup index
// on. After the run tables give the ratios; the exit code is non-zero only when a benchmark could
// not measure.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <tinyxml.h>
#include <unistd.h>
#include <win32_api.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bromix.h"
#include "generated_language_files.h"
#include "other_lookups.h"
#include "qarvel.h"
#include "ui_shapes.h"
#include "window_builder.h"

namespace fs = std::filesystem;

// ---- Heap accounting ----------------------------------------------------------------------------
// Every allocation of the process, the library's and TinyXML's included, passes through the
// replaced operators below. Calls are always counted; bytes only while a measurement asks for
// them, so that the timed loops pay for no more than a plain load and store per allocation.

namespace {

std::atomic<std::uint64_t> g_allocationCount{0};
std::atomic<bool> g_trackingBytes{false};
std::atomic<std::int64_t> g_liveBytes{0};
std::atomic<std::int64_t> g_peakBytes{0};

// The benchmarks run on one thread: a load and a store, not a locked read-modify-write.
template <typename Number>
void Add(std::atomic<Number>& counter, Number amount) {
    counter.store(counter.load(std::memory_order_relaxed) + amount, std::memory_order_relaxed);
}

void* CountedAllocate(std::size_t size) noexcept {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        return nullptr;
    }
    Add(g_allocationCount, std::uint64_t{1});
    if (g_trackingBytes.load(std::memory_order_relaxed)) {
        // What malloc really hands out, so that the peak is honest.
        Add(g_liveBytes, static_cast<std::int64_t>(malloc_usable_size(block)));
        if (g_liveBytes.load(std::memory_order_relaxed) >
            g_peakBytes.load(std::memory_order_relaxed)) {
            g_peakBytes.store(g_liveBytes.load(std::memory_order_relaxed),
                              std::memory_order_relaxed);
        }
    }
    return block;
}

void CountedFree(void* block) noexcept {
    if (block != nullptr && g_trackingBytes.load(std::memory_order_relaxed)) {
        Add(g_liveBytes, -static_cast<std::int64_t>(malloc_usable_size(block)));
    }
    std::free(block);
}

void* CountedAllocateOrThrow(std::size_t size) {
    void* block = CountedAllocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

std::uint64_t AllocationCount() {
    return g_allocationCount.load(std::memory_order_relaxed);
}

}  // namespace

void* operator new(std::size_t size) {
    return CountedAllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
}
void operator delete(void* block) noexcept {
    CountedFree(block);
}
void operator delete[](void* block) noexcept {
    CountedFree(block);
}
void operator delete(void* block, std::size_t) noexcept {
    CountedFree(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    CountedFree(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    CountedFree(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    CountedFree(block);
}

namespace {

struct HeapUse {
    std::int64_t retained = 0;  // allocated while it ran and still allocated after it
    std::int64_t peak = 0;      // the most it had allocated at any moment
};

template <typename Operation>
HeapUse MeasureHeap(Operation&& operation) {
    g_liveBytes.store(0, std::memory_order_relaxed);
    g_peakBytes.store(0, std::memory_order_relaxed);
    g_trackingBytes.store(true, std::memory_order_relaxed);
    operation();
    g_trackingBytes.store(false, std::memory_order_relaxed);
    HeapUse use;
    use.retained = g_liveBytes.load(std::memory_order_relaxed);
    use.peak = g_peakBytes.load(std::memory_order_relaxed);
    return use;
}

// ---- Generated files and their lookup targets ---------------------------------------------------

constexpr int kIdsCounts[] = {1000, 10000, 50000};
using qarvel_bench::kLookupModule;

// Library time over bare TinyXML time. The bare walk reads every number with TinyXML's
// QueryIntAttribute (sscanf); the library's own reader must leave it far behind wherever numbers
// dominate: identifiers past a few hundred elements, the module ranges of composite keys.
constexpr double kLoadTarget = 1.1;
constexpr double kLookupTarget = 1.2;
constexpr double kNumberWalkTarget = 0.3;
// Against a bare walk that only compares each ID's text.
constexpr double kIdTextWalkTarget = 1.3;
// With the lookup index: nanoseconds per lookup anywhere in a file, an apply's lookups over
// gettext's, and the heap after load with every module indexed over the heap without.
constexpr double kIndexedLookupTarget = 1000;
constexpr double kIndexedGettextTarget = 1.5;
constexpr double kIndexedHeapTarget = 1.3;
const char* const kPositions[] = {"start", "middle", "end"};

struct LookupTarget {
    std::string position;
    unsigned int id = 0;
    std::string keyUtf8;
    std::wstring keyWide;
    std::string textUtf8;
    std::wstring textWide;
};

// One lookup by identifier in a module: with the index on, it indexes the module.
struct ModuleProbe {
    std::wstring moduleWide;
    unsigned int id = 0;
    std::wstring textWide;
};

struct LanguageCase {
    qarvel_bench::LanguageModel model;
    int idsCount = 0;
    DWORD languageId = 0;
    std::string fileName;
    std::string filePathUtf8;
    std::uintmax_t fileBytes = 0;
    std::string moduleUtf8;
    std::wstring moduleWide;
    // Positions along what each lookup walks: the "Num" Sub for identifiers, the whole module
    // for keys in a module, the last Sub for composite keys.
    std::vector<LookupTarget> byId;
    std::vector<LookupTarget> byKey;
    std::vector<LookupTarget> byCompositeKey;
    std::vector<ModuleProbe> everyModule;
};

LookupTarget MakeTarget(const char* position, const qarvel_bench::IdsEntry& entry) {
    LookupTarget target;
    target.position = position;
    target.id = static_cast<unsigned int>(std::strtoul(entry.id.c_str(), nullptr, 10));
    target.keyUtf8 = entry.id;
    target.keyWide = BX_Utf82Unicode(entry.id);
    target.textUtf8 = entry.text;
    target.textWide = BX_Utf82Unicode(entry.text);
    return target;
}

std::vector<LookupTarget> TargetsAlong(const std::vector<const qarvel_bench::IdsEntry*>& walk) {
    const std::size_t indices[] = {0, walk.size() / 2, walk.size() - 1};
    std::vector<LookupTarget> targets;
    for (std::size_t i = 0; i < std::size(indices); ++i) {
        targets.push_back(MakeTarget(kPositions[i], *walk[indices[i]]));
    }
    return targets;
}

std::vector<const qarvel_bench::IdsEntry*> EntriesOf(
    const std::vector<const qarvel_bench::SubModel*>& subs) {
    std::vector<const qarvel_bench::IdsEntry*> entries;
    for (const qarvel_bench::SubModel* sub : subs) {
        for (const qarvel_bench::IdsEntry& entry : sub->entries) {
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

// An application folder and a registry store of the benchmark's own, removed at exit.
class BenchDirectory {
public:
    BenchDirectory() {
        std::mt19937_64 generator(static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count()));
        for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("qarvel-bench-" + std::to_string(generator()));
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
    ~BenchDirectory() {
        QV_UnloadQarvel();
        BX_SetAppPath(L"");
        Win32StandinSetRegistryRoot(nullptr);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;

    fs::path catalogue() const { return root_ / "app" / "Language" / "Language.xml"; }
    fs::path exportFile(const std::string& name) const { return root_ / "app" / "Language" / name; }
    fs::path languageDirectory() const { return root_ / "app" / "Language" / "ORVAN"; }

private:
    fs::path root_;
};

bool SetLanguageSetting(DWORD languageId) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ORVAN\\ORVANSTUDIO", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const BYTE data[4] = {static_cast<BYTE>(languageId), static_cast<BYTE>(languageId >> 8),
                          static_cast<BYTE>(languageId >> 16), static_cast<BYTE>(languageId >> 24)};
    const bool written =
        RegSetValueExW(key, L"Language", 0, REG_DWORD, data, sizeof data) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

std::vector<LanguageCase> GenerateCases(const BenchDirectory& directory) {
    std::vector<LanguageCase> cases;
    std::string catalogue = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Languages>\n";
    for (const int idsCount : kIdsCounts) {
        LanguageCase languageCase;
        languageCase.idsCount = idsCount;
        languageCase.languageId = static_cast<DWORD>(cases.size() + 1);
        languageCase.fileName = "Bench" + std::to_string(idsCount) + ".xml";
        languageCase.model = qarvel_bench::BenchLanguageModel(idsCount);
        const qarvel_bench::LanguageModel& model = languageCase.model;
        const fs::path file = directory.languageDirectory() / languageCase.fileName;
        WriteFile(file, qarvel_bench::ToXml(model));
        languageCase.filePathUtf8 = file.u8string();
        languageCase.fileBytes = fs::file_size(file);

        const qarvel_bench::ModuleModel& module = model.modules[kLookupModule];
        languageCase.moduleUtf8 = module.name;
        languageCase.moduleWide = BX_Utf82Unicode(module.name);
        languageCase.byId = TargetsAlong(EntriesOf({&module.subs.front()}));
        languageCase.byKey =
            TargetsAlong(EntriesOf({&module.subs[0], &module.subs[1], &module.subs[2]}));
        languageCase.byCompositeKey = TargetsAlong(EntriesOf({&module.subs[2]}));
        for (const qarvel_bench::ModuleModel& each : model.modules) {
            const LookupTarget first = MakeTarget("start", each.subs.front().entries.front());
            languageCase.everyModule.push_back(
                {BX_Utf82Unicode(each.name), first.id, first.textWide});
        }

        catalogue += "    <Type ID=\"" + std::to_string(languageCase.languageId) +
                     "\" Name=\"Bench " + std::to_string(idsCount) + "\" File=\"" +
                     languageCase.fileName + "\"/>\n";
        cases.push_back(std::move(languageCase));
    }
    WriteFile(directory.catalogue(), catalogue + "</Languages>\n");
    return cases;
}

// ---- Bare TinyXML walks, in the library's order -------------------------------------------------

bool AttributeIs(const TiXmlElement& element, const char* name, const char* value) {
    const char* text = element.Attribute(name);
    return text != nullptr && std::strcmp(text, value) == 0;
}

const char* StringOf(const TiXmlElement& element) {
    const char* text = element.Attribute("String");
    return text != nullptr ? text : "";
}

const TiXmlElement* BareModule(const TiXmlDocument& document, const char* name) {
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* module = root ? root->FirstChildElement("Module") : nullptr;
         module != nullptr; module = module->NextSiblingElement()) {
        if (AttributeIs(*module, "Module", name)) {
            return module;
        }
    }
    return nullptr;
}

const TiXmlElement* BareSub(const TiXmlElement& module, const char* name) {
    for (const TiXmlElement* sub = module.FirstChildElement("Sub"); sub != nullptr;
         sub = sub->NextSiblingElement("Sub")) {
        if (AttributeIs(*sub, "Sub", name)) {
            return sub;
        }
    }
    return nullptr;
}

const TiXmlElement* BareIdsByKey(const TiXmlElement& sub, const char* key) {
    for (const TiXmlElement* ids = sub.FirstChildElement("IDS"); ids != nullptr;
         ids = ids->NextSiblingElement()) {
        if (AttributeIs(*ids, "ID", key)) {
            return ids;
        }
    }
    return nullptr;
}

const char* BareStringById(const TiXmlDocument& document, const char* moduleName, unsigned int id) {
    const TiXmlElement* module = BareModule(document, moduleName);
    const TiXmlElement* sub = module ? BareSub(*module, "Num") : nullptr;
    for (const TiXmlElement* ids = sub ? sub->FirstChildElement("IDS") : nullptr; ids != nullptr;
         ids = ids->NextSiblingElement()) {
        int value = 0;
        if (ids->QueryIntAttribute("ID", &value) == TIXML_SUCCESS &&
            static_cast<std::uint32_t>(value) == id) {
            return StringOf(*ids);
        }
    }
    return nullptr;
}

// The same walk comparing each ID's text with the identifier's decimal text, as a reader that
// never converts the attribute would.
const char* BareStringByIdText(const TiXmlDocument& document, const char* moduleName,
                               unsigned int id) {
    char idText[16];
    *std::to_chars(idText, idText + sizeof idText - 1, id).ptr = '\0';
    const TiXmlElement* module = BareModule(document, moduleName);
    const TiXmlElement* sub = module ? BareSub(*module, "Num") : nullptr;
    for (const TiXmlElement* ids = sub ? sub->FirstChildElement("IDS") : nullptr; ids != nullptr;
         ids = ids->NextSiblingElement()) {
        if (AttributeIs(*ids, "ID", idText)) {
            return StringOf(*ids);
        }
    }
    return nullptr;
}

const char* BareStringByKey(const TiXmlDocument& document, const char* key,
                            const char* moduleName) {
    const TiXmlElement* module = BareModule(document, moduleName);
    for (const TiXmlElement* sub = module ? module->FirstChildElement("Sub") : nullptr;
         sub != nullptr; sub = sub->NextSiblingElement("Sub")) {
        if (const TiXmlElement* ids = BareIdsByKey(*sub, key)) {
            return StringOf(*ids);
        }
    }
    return nullptr;
}

const char* BareStringByCompositeKey(const TiXmlDocument& document, const char* key) {
    const char* underscore = std::strrchr(key, '_');
    const TiXmlElement* root = document.RootElement();
    if (underscore == nullptr || underscore[1] == '\0' || root == nullptr) {
        return nullptr;
    }
    char prefix[64];
    const auto prefixLength = static_cast<std::size_t>(underscore - key);
    if (prefixLength >= sizeof prefix) {
        return nullptr;
    }
    std::memcpy(prefix, key, prefixLength);
    prefix[prefixLength] = '\0';
    const long number = std::strtol(underscore + 1, nullptr, 10);
    for (const TiXmlElement* module = root->FirstChildElement("Module"); module != nullptr;
         module = module->NextSiblingElement("Module")) {
        int max = 0;
        int min = 0;
        if (module->QueryIntAttribute("Max", &max) != TIXML_SUCCESS ||
            module->QueryIntAttribute("Min", &min) != TIXML_SUCCESS) {
            continue;
        }
        if (min <= number && number <= max) {
            const TiXmlElement* sub = BareSub(*module, prefix);
            const TiXmlElement* ids = sub ? BareIdsByKey(*sub, key) : nullptr;
            return ids ? StringOf(*ids) : nullptr;
        }
    }
    return nullptr;
}

// ---- What the benchmarks share ------------------------------------------------------------------

// Keeps the library's and the bare document loaded between lookup benchmarks of one size.
class LoadedDocuments {
public:
    bool libraryHolds(const LanguageCase& languageCase) {
        if (libraryCase_ == &languageCase) {
            return true;
        }
        libraryCase_ = nullptr;
        if (!SetLanguageSetting(languageCase.languageId) || QV_LoadQarvel() != 1) {
            return false;
        }
        libraryCase_ = &languageCase;
        return true;
    }
    void forgetLibraryDocument() {
        QV_UnloadQarvel();
        libraryCase_ = nullptr;
    }

    const TiXmlDocument* bare(const LanguageCase& languageCase) {
        if (bareCase_ != &languageCase) {
            bareCase_ = nullptr;
            bareDocument_ = std::make_unique<TiXmlDocument>();
            if (!bareDocument_->LoadFile(languageCase.filePathUtf8.c_str())) {
                return nullptr;
            }
            bareCase_ = &languageCase;
        }
        return bareDocument_.get();
    }

private:
    const LanguageCase* libraryCase_ = nullptr;
    const LanguageCase* bareCase_ = nullptr;
    std::unique_ptr<TiXmlDocument> bareDocument_;
};

// Switches the library's lookup index on for one benchmark; switching it off after drops the
// index, so that the other rows keep measuring the walk.
class IndexSwitch {
public:
    IndexSwitch() { QV_UseLookupIndex(1); }
    ~IndexSwitch() { QV_UseLookupIndex(0); }
    IndexSwitch(const IndexSwitch&) = delete;
    IndexSwitch& operator=(const IndexSwitch&) = delete;
};

// With the index on, one lookup per module indexes them all.
bool IndexEveryModule(const LanguageCase& languageCase) {
    bool allFound = true;
    for (const ModuleProbe& probe : languageCase.everyModule) {
        allFound &= probe.textWide == QV_GetString(probe.id, probe.moduleWide.c_str());
    }
    return allFound;
}

void ReportHeap(benchmark::State& state, const LanguageCase& languageCase, const HeapUse& use,
                std::uint64_t allocations) {
    const auto fileBytes = static_cast<double>(languageCase.fileBytes);
    state.counters["heap/file_byte"] = static_cast<double>(use.retained) / fileBytes;
    state.counters["peak/file_byte"] = static_cast<double>(use.peak) / fileBytes;
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void LoadLibrary(benchmark::State& state, LoadedDocuments& documents,
                 const LanguageCase& languageCase) {
    documents.forgetLibraryDocument();
    const LookupTarget& probe = languageCase.byId.back();
    if (!SetLanguageSetting(languageCase.languageId) || QV_LoadQarvel() != 1 ||
        probe.textWide != QV_GetString(probe.id, languageCase.moduleWide.c_str())) {
        state.SkipWithError("the library did not load the generated file");
        return;
    }
    QV_UnloadQarvel();
    int failures = 0;
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        failures += QV_LoadQarvel() != 1;
        QV_UnloadQarvel();
    }
    const std::uint64_t allocations = AllocationCount() - allocationsBefore;
    if (failures != 0) {
        state.SkipWithError("a load failed while timed");
        return;
    }
    const HeapUse use = MeasureHeap([] { QV_LoadQarvel(); });
    QV_UnloadQarvel();
    ReportHeap(state, languageCase, use, allocations);
}

// A load followed by indexing every module, and the heap that both leave.
void LoadIndexed(benchmark::State& state, LoadedDocuments& documents,
                 const LanguageCase& languageCase) {
    documents.forgetLibraryDocument();
    const IndexSwitch index;
    if (!SetLanguageSetting(languageCase.languageId) || QV_LoadQarvel() != 1 ||
        !IndexEveryModule(languageCase)) {
        state.SkipWithError("the index did not find a text of every module");
        return;
    }
    QV_UnloadQarvel();
    int failures = 0;
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        failures += QV_LoadQarvel() != 1 || !IndexEveryModule(languageCase);
        QV_UnloadQarvel();
    }
    const std::uint64_t allocations = AllocationCount() - allocationsBefore;
    if (failures != 0) {
        state.SkipWithError("a load or a lookup failed while timed");
        return;
    }
    const HeapUse use = MeasureHeap([&] {
        QV_LoadQarvel();
        IndexEveryModule(languageCase);
    });
    QV_UnloadQarvel();
    ReportHeap(state, languageCase, use, allocations);
}

void LoadBare(benchmark::State& state, const LanguageCase& languageCase) {
    const LookupTarget& probe = languageCase.byId.back();
    {
        TiXmlDocument document;
        const char* text = document.LoadFile(languageCase.filePathUtf8.c_str())
                               ? BareStringById(document, languageCase.moduleUtf8.c_str(), probe.id)
                               : nullptr;
        if (text == nullptr || probe.textUtf8 != text) {
            state.SkipWithError("TinyXML did not load the generated file");
            return;
        }
    }
    int failures = 0;
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        // Allocated like the library's document, and destroyed inside the timing like it.
        auto document = std::make_unique<TiXmlDocument>();
        failures += !document->LoadFile(languageCase.filePathUtf8.c_str());
    }
    const std::uint64_t allocations = AllocationCount() - allocationsBefore;
    if (failures != 0) {
        state.SkipWithError("a load failed while timed");
        return;
    }
    std::unique_ptr<TiXmlDocument> kept;
    const HeapUse use = MeasureHeap([&] {
        kept = std::make_unique<TiXmlDocument>();
        kept->LoadFile(languageCase.filePathUtf8.c_str());
    });
    ReportHeap(state, languageCase, use, allocations);
}

// `lookup` returns the text found; `expected` is what the target element holds.
template <typename Text, typename Lookup>
void TimeLookup(benchmark::State& state, const Text& expected, Lookup&& lookup) {
    const auto found = [&expected](const auto* text) {
        return text != nullptr && expected == text;
    };
    if (!found(lookup())) {
        state.SkipWithError("the lookup did not find the expected text");
        return;
    }
    decltype(lookup()) text = nullptr;
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        text = lookup();
        benchmark::DoNotOptimize(text);
    }
    const std::uint64_t allocations = AllocationCount() - allocationsBefore;
    if (!found(text)) {
        state.SkipWithError("the last timed lookup did not find the expected text");
        return;
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

enum class LookupKind { kById, kByKey, kByCompositeKey };

// Where numbers make most of the bare walk's cost, the reader's target; elsewhere the walk's.
double LookupRatioTarget(LookupKind kind, const LanguageCase& languageCase,
                         const std::string& position) {
    const bool pastHundreds = languageCase.idsCount >= 10000 && position != "start";
    if ((kind == LookupKind::kById && pastHundreds) ||
        (kind == LookupKind::kByCompositeKey && position == "start")) {
        return kNumberWalkTarget;
    }
    return kLookupTarget;
}

const char* KindName(LookupKind kind) {
    switch (kind) {
        case LookupKind::kById:
            return "ById";
        case LookupKind::kByKey:
            return "ByKey";
        case LookupKind::kByCompositeKey:
            return "ByCompositeKey";
    }
    return "?";
}

const std::vector<LookupTarget>& TargetsOf(const LanguageCase& languageCase, LookupKind kind) {
    switch (kind) {
        case LookupKind::kById:
            return languageCase.byId;
        case LookupKind::kByKey:
            return languageCase.byKey;
        case LookupKind::kByCompositeKey:
            break;
    }
    return languageCase.byCompositeKey;
}

void LookupLibrary(benchmark::State& state, LoadedDocuments& documents,
                   const LanguageCase& languageCase, LookupKind kind, const LookupTarget& target) {
    if (!documents.libraryHolds(languageCase)) {
        state.SkipWithError("the library did not load the generated file");
        return;
    }
    const wchar_t* module = languageCase.moduleWide.c_str();
    const wchar_t* key = target.keyWide.c_str();
    switch (kind) {
        case LookupKind::kById:
            TimeLookup(state, target.textWide, [&] {
                benchmark::DoNotOptimize(module);
                return QV_GetString(target.id, module);
            });
            break;
        case LookupKind::kByKey:
            TimeLookup(state, target.textWide, [&] {
                benchmark::DoNotOptimize(key);
                return QV_GetString(key, module);
            });
            break;
        case LookupKind::kByCompositeKey:
            TimeLookup(state, target.textWide, [&] {
                benchmark::DoNotOptimize(key);
                return QV_GetString(key);
            });
            break;
    }
}

// TimeLookup's untimed first lookup indexes the module, so the loop times answered lookups.
void LookupIndexed(benchmark::State& state, LoadedDocuments& documents,
                   const LanguageCase& languageCase, LookupKind kind, const LookupTarget& target) {
    const IndexSwitch index;
    LookupLibrary(state, documents, languageCase, kind, target);
}

void LookupBare(benchmark::State& state, LoadedDocuments& documents,
                const LanguageCase& languageCase, LookupKind kind, const LookupTarget& target) {
    const TiXmlDocument* document = documents.bare(languageCase);
    if (document == nullptr) {
        state.SkipWithError("TinyXML did not load the generated file");
        return;
    }
    const char* module = languageCase.moduleUtf8.c_str();
    const char* key = target.keyUtf8.c_str();
    switch (kind) {
        case LookupKind::kById:
            TimeLookup(state, target.textUtf8, [&] {
                benchmark::DoNotOptimize(module);
                return BareStringById(*document, module, target.id);
            });
            break;
        case LookupKind::kByKey:
            TimeLookup(state, target.textUtf8, [&] {
                benchmark::DoNotOptimize(key);
                return BareStringByKey(*document, key, module);
            });
            break;
        case LookupKind::kByCompositeKey:
            TimeLookup(state, target.textUtf8, [&] {
                benchmark::DoNotOptimize(key);
                return BareStringByCompositeKey(*document, key);
            });
            break;
    }
}

// The first loads of a process are markedly slower (code and heap pages still to fault in), and
// would otherwise fall on whichever benchmark happens to run first.
void WarmUp(const std::vector<LanguageCase>& cases) {
    for (const LanguageCase& languageCase : cases) {
        for (int round = 0; round < 2; ++round) {
            SetLanguageSetting(languageCase.languageId);
            QV_LoadQarvel();
            QV_UnloadQarvel();
            TiXmlDocument().LoadFile(languageCase.filePathUtf8.c_str());
        }
    }
}

// ---- Dialogs and menus --------------------------------------------------------------------------

// One lookup of an apply and the text it must find.
struct UiTarget {
    unsigned int id = 0;
    std::string keyUtf8;  // empty for a lookup by identifier
    std::wstring keyWide;
    std::string textUtf8;
    std::wstring textWide;
};

// The lookups of one apply, in its order, on one generated file.
struct UiSequence {
    std::string name;
    const LanguageCase* languageCase = nullptr;
    std::vector<UiTarget> targets;
};

UiSequence MakeSequence(const std::string& name, const LanguageCase& languageCase,
                        const std::vector<qarvel_bench::UiLookup>& lookups) {
    // As the lookups find them: identifiers in the "Num" Sub, keys in any Sub, the first wins.
    std::map<std::string, const std::string*> byId;
    std::map<std::string, const std::string*> byKey;
    for (const qarvel_bench::SubModel& sub : languageCase.model.modules[kLookupModule].subs) {
        for (const qarvel_bench::IdsEntry& entry : sub.entries) {
            if (sub.name == "Num") {
                byId.emplace(entry.id, &entry.text);
            }
            byKey.emplace(entry.id, &entry.text);
        }
    }
    UiSequence sequence{name, &languageCase, {}};
    for (const qarvel_bench::UiLookup& lookup : lookups) {
        const bool isKey = !lookup.key.empty();
        const auto& texts = isKey ? byKey : byId;
        const auto text = texts.find(isKey ? lookup.key : std::to_string(lookup.id));
        if (text == texts.end()) {
            throw std::logic_error("a lookup of " + name + " has no text in the file");
        }
        sequence.targets.push_back({lookup.id, lookup.key, BX_Utf82Unicode(lookup.key),
                                    *text->second, BX_Utf82Unicode(*text->second)});
    }
    return sequence;
}

std::vector<qarvel_test::MenuItem> MenuItems(const std::vector<qarvel_bench::MenuShape>& shapes) {
    std::vector<qarvel_test::MenuItem> items;
    for (const qarvel_bench::MenuShape& shape : shapes) {
        if (shape.popup) {
            items.push_back(qarvel_test::Popup(L"popup", MenuItems(shape.items)));
        } else if (shape.id == 0) {
            items.push_back(qarvel_test::Separator());
        } else {
            items.push_back(qarvel_test::Command(L"command", shape.id));
        }
    }
    return items;
}

qarvel_test::OwnedWindow BuildDialog(const UiSequence& sequence) {
    qarvel_test::OwnedWindow dialog = qarvel_test::CreateDialogWindow(L"dialog");
    for (std::size_t i = 1; i < sequence.targets.size(); ++i) {
        qarvel_test::CreateControl(dialog.get(), static_cast<int>(sequence.targets[i].id),
                                   L"control");
    }
    return dialog;
}

// The captions of the dialog and its controls, in the order the apply looks them up.
std::vector<std::wstring> DialogTexts(HWND dialog) {
    std::vector<std::wstring> texts{qarvel_test::WindowText(dialog)};
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        texts.push_back(qarvel_test::WindowText(child));
    }
    return texts;
}

// The texts of every item but the separators below the top level, depth-first.
void AppendMenuTexts(HMENU menu, bool topLevel, std::vector<std::wstring>& texts) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        HMENU subMenu = GetSubMenu(menu, position);
        if (!topLevel && subMenu == nullptr && GetMenuItemID(menu, position) == 0) {
            continue;
        }
        WCHAR text[1024] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), text, 1024, MF_BYPOSITION);
        texts.emplace_back(text);
        if (subMenu != nullptr) {
            AppendMenuTexts(subMenu, false, texts);
        }
    }
}

bool ShowsTheTexts(const std::vector<std::wstring>& texts, const UiSequence& sequence) {
    if (texts.size() != sequence.targets.size()) {
        return false;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] != sequence.targets[i].textWide) {
            return false;
        }
    }
    return true;
}

// The Win32 calls the menu apply makes, with one text for every item and no lookup: what the
// Win32 subset itself costs the apply.
void WalkLikeTheApply(HMENU menu, bool topLevel) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        HMENU subMenu = GetSubMenu(menu, position);
        const UINT id = GetMenuItemID(menu, position);
        if (topLevel || subMenu != nullptr) {
            ModifyMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING,
                        static_cast<UINT_PTR>(position), L"item");
            WalkLikeTheApply(GetSubMenu(menu, position), false);
        } else if (id != 0) {
            ModifyMenuW(menu, id, MF_BYCOMMAND | MF_STRING, id, L"item");
        }
    }
}

// How a row finds its texts; another way of finding them is one more mode.
enum class LookupMode {
    kLibrary,
    kLibraryIndexed,
    kBareTinyXml,
    kBareIdText,
    kGettext,
    kUnorderedMap
};

constexpr LookupMode kOtherModes[] = {LookupMode::kBareTinyXml, LookupMode::kBareIdText,
                                      LookupMode::kGettext, LookupMode::kUnorderedMap};

const char* ModeName(LookupMode mode) {
    switch (mode) {
        case LookupMode::kLibrary:
            return "Library";
        case LookupMode::kLibraryIndexed:
            return "LibraryIndexed";
        case LookupMode::kBareTinyXml:
            return "BareTinyXml";
        case LookupMode::kBareIdText:
            return "BareIdText";
        case LookupMode::kGettext:
            return "Gettext";
        case LookupMode::kUnorderedMap:
            return "UnorderedMap";
    }
    return "?";
}

// The ratio a mode's row must stay within, none for ways that keep an index of their own.
double ModeTarget(LookupMode mode) {
    switch (mode) {
        case LookupMode::kBareTinyXml:
            return kNumberWalkTarget;
        case LookupMode::kBareIdText:
            return kIdTextWalkTarget;
        default:
            return 0;
    }
}

// Everything the dialog and menu rows work on, for the 10,000- and the 50,000-text files.
class UiBench {
public:
    UiBench(const LanguageCase& tenThousand, const LanguageCase& fiftyThousand)
        : dialog(MakeSequence(
              "Dialog40", tenThousand,
              qarvel_bench::DialogLookups(qarvel_bench::SpreadIds(
                  tenThousand.model.modules[kLookupModule], qarvel_bench::kDialogControls + 1)))),
          menu(MakeSequence(
              "Menu204", tenThousand,
              qarvel_bench::MenuLookups(qarvel_bench::kNestedMenuId, NestedShape(tenThousand)))),
          flatMenu(MakeSequence(
              "FlatMenu2000", fiftyThousand,
              qarvel_bench::MenuLookups(qarvel_bench::kFlatMenuId, FlatShape(fiftyThousand)))),
          dialogWindow(BuildDialog(dialog)),
          menuBar(qarvel_test::BuildMenuBar(MenuItems(NestedShape(tenThousand)))),
          flatMenuBar(qarvel_test::BuildMenuBar(MenuItems(FlatShape(fiftyThousand)))),
          walkedMenuBar(qarvel_test::BuildMenuBar(MenuItems(NestedShape(tenThousand)))),
          walkedFlatMenuBar(qarvel_test::BuildMenuBar(MenuItems(FlatShape(fiftyThousand)))),
          map(tenThousand.model),
          gettextBound(gettext.bind(tenThousand.idsCount)) {}

    UiSequence dialog;
    UiSequence menu;
    UiSequence flatMenu;
    qarvel_test::OwnedWindow dialogWindow;
    qarvel_test::OwnedMenu menuBar;
    qarvel_test::OwnedMenu flatMenuBar;
    qarvel_test::OwnedMenu walkedMenuBar;
    qarvel_test::OwnedMenu walkedFlatMenuBar;
    qarvel_bench::MapLookup map;
    qarvel_bench::GettextLookup gettext;
    bool gettextBound;

private:
    static std::vector<qarvel_bench::MenuShape> NestedShape(const LanguageCase& languageCase) {
        return qarvel_bench::NestedMenuShape(qarvel_bench::SpreadIds(
            languageCase.model.modules[kLookupModule], qarvel_bench::kNestedMenuCommands));
    }
    static std::vector<qarvel_bench::MenuShape> FlatShape(const LanguageCase& languageCase) {
        const qarvel_bench::ModuleModel& module = languageCase.model.modules[kLookupModule];
        return qarvel_bench::FlatMenuShape(
            qarvel_bench::SpreadIds(module, static_cast<int>(module.subs.front().entries.size())));
    }
};

// `check` tells whether `run` did its work; it runs before and after the timed loop only.
template <typename Run, typename Check>
void TimeUiOperation(benchmark::State& state, Run&& run, Check&& check) {
    run();
    if (!check()) {
        state.SkipWithError("the operation did not give the expected result");
        return;
    }
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        run();
    }
    const std::uint64_t allocations = AllocationCount() - allocationsBefore;
    if (!check()) {
        state.SkipWithError("the last timed operation did not give the expected result");
        return;
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void ApplyDialog(benchmark::State& state, LoadedDocuments& documents, UiBench& ui) {
    if (!documents.libraryHolds(*ui.dialog.languageCase)) {
        state.SkipWithError("the library did not load the generated file");
        return;
    }
    const HWND dialog = ui.dialogWindow.get();
    const unsigned int dialogId = ui.dialog.targets.front().id;
    const wchar_t* module = ui.dialog.languageCase->moduleWide.c_str();
    TimeUiOperation(
        state, [=] { QV_SetDlgStrings(dialog, dialogId, module); },
        [&] { return ShowsTheTexts(DialogTexts(dialog), ui.dialog); });
}

void ApplyMenu(benchmark::State& state, LoadedDocuments& documents, const UiSequence& sequence,
               HMENU menu, unsigned int menuId) {
    if (!documents.libraryHolds(*sequence.languageCase)) {
        state.SkipWithError("the library did not load the generated file");
        return;
    }
    const wchar_t* module = sequence.languageCase->moduleWide.c_str();
    TimeUiOperation(
        state, [=] { QV_SetMenuStrings(menu, menuId, module); },
        [&] {
            std::vector<std::wstring> texts;
            AppendMenuTexts(menu, true, texts);
            return ShowsTheTexts(texts, sequence);
        });
}

// The export holds one IDS element for each lookup the apply makes.
bool ExportHolds(const fs::path& file, std::size_t count) {
    TiXmlDocument document;
    if (!document.LoadFile(file.u8string().c_str()) || document.RootElement() == nullptr) {
        return false;
    }
    const TiXmlElement* module = document.RootElement()->FirstChildElement("Module");
    std::size_t found = 0;
    for (const TiXmlElement* ids = module ? module->FirstChildElement("IDS") : nullptr;
         ids != nullptr; ids = ids->NextSiblingElement("IDS")) {
        ++found;
    }
    return found == count;
}

// An export replaces its file, so the timed runs leave it in place; the check removes it first,
// so that the file it reads comes from the export just made.
template <typename Export>
bool ExportsAfresh(const fs::path& file, const Export& run, std::size_t count) {
    std::error_code ignored;
    fs::remove(file, ignored);
    run();
    return ExportHolds(file, count);
}

void ExportDialog(benchmark::State& state, const BenchDirectory& directory, UiBench& ui) {
    const HWND dialog = ui.dialogWindow.get();
    const unsigned int dialogId = ui.dialog.targets.front().id;
    const LanguageCase& languageCase = *ui.dialog.languageCase;
    const fs::path file =
        directory.exportFile(languageCase.moduleUtf8 + "__" + std::to_string(dialogId) + ".xml");
    const wchar_t* module = languageCase.moduleWide.c_str();
    const auto run = [=] { QV_GetDlgStrings(dialog, dialogId, module); };
    TimeUiOperation(state, run, [&] { return ExportsAfresh(file, run, ui.dialog.targets.size()); });
}

void ExportMenu(benchmark::State& state, const BenchDirectory& directory, UiBench& ui) {
    const HMENU menu = ui.menuBar.get();
    const LanguageCase& languageCase = *ui.menu.languageCase;
    const fs::path file = directory.exportFile(
        languageCase.moduleUtf8 + "_Menu__" + std::to_string(qarvel_bench::kNestedMenuId) + ".xml");
    const wchar_t* module = languageCase.moduleWide.c_str();
    const auto run = [=] { QV_GetMenuStrings(menu, qarvel_bench::kNestedMenuId, module); };
    TimeUiOperation(state, run, [&] { return ExportsAfresh(file, run, ui.menu.targets.size()); });
}

void WalkMenu(benchmark::State& state, HMENU menu) {
    TimeUiOperation(
        state, [=] { WalkLikeTheApply(menu, true); },
        [=] {
            WCHAR text[8] = {};
            GetMenuStringW(GetSubMenu(menu, 0), 0, text, 8, MF_BYPOSITION);
            return std::wstring(text) == L"item";
        });
}

// Runs the lookups of one apply the way `mode` finds texts; every text found is checked once
// before and once after the timed loop. With the index, the untimed run before the loop indexes
// the module.
void RunUiLookups(benchmark::State& state, LoadedDocuments& documents, UiBench& ui,
                  const UiSequence& sequence, LookupMode mode) {
    const LanguageCase& languageCase = *sequence.languageCase;
    const TiXmlDocument* document = nullptr;
    const bool library = mode == LookupMode::kLibrary || mode == LookupMode::kLibraryIndexed;
    std::optional<IndexSwitch> index;
    if (mode == LookupMode::kLibraryIndexed) {
        index.emplace();
    }
    if (library && !documents.libraryHolds(languageCase)) {
        state.SkipWithError("the library did not load the generated file");
        return;
    }
    if (mode == LookupMode::kBareTinyXml || mode == LookupMode::kBareIdText) {
        document = documents.bare(languageCase);
        if (document == nullptr) {
            state.SkipWithError("TinyXML did not load the generated file");
            return;
        }
    }
    if (mode == LookupMode::kGettext && !ui.gettextBound) {
        state.SkipWithError("gettext did not take the compiled catalogue");
        return;
    }
    const char* moduleUtf8 = languageCase.moduleUtf8.c_str();
    const wchar_t* moduleWide = languageCase.moduleWide.c_str();
    // Narrow texts for the bare walks, wide ones for everything else.
    const auto lookUp = [&](const UiTarget& target) -> const void* {
        const bool isKey = !target.keyUtf8.empty();
        switch (mode) {
            case LookupMode::kLibrary:
            case LookupMode::kLibraryIndexed:
                return isKey ? QV_GetString(target.keyWide.c_str(), moduleWide)
                             : QV_GetString(target.id, moduleWide);
            case LookupMode::kBareTinyXml:
                return isKey ? BareStringByKey(*document, target.keyUtf8.c_str(), moduleUtf8)
                             : BareStringById(*document, moduleUtf8, target.id);
            case LookupMode::kBareIdText:
                return isKey ? BareStringByKey(*document, target.keyUtf8.c_str(), moduleUtf8)
                             : BareStringByIdText(*document, moduleUtf8, target.id);
            case LookupMode::kGettext:
                return isKey ? ui.gettext.byKey(languageCase.moduleUtf8, target.keyUtf8)
                             : ui.gettext.byId(languageCase.moduleUtf8, target.id);
            case LookupMode::kUnorderedMap:
                return isKey ? ui.map.byKey(moduleWide, target.keyWide.c_str())
                             : ui.map.byId(moduleWide, target.id);
        }
        return nullptr;
    };
    const bool narrow = mode == LookupMode::kBareTinyXml || mode == LookupMode::kBareIdText;
    const auto allFound = [&] {
        for (const UiTarget& target : sequence.targets) {
            const void* text = lookUp(target);
            if (text == nullptr ||
                (narrow ? target.textUtf8 != static_cast<const char*>(text)
                        : target.textWide != static_cast<const wchar_t*>(text))) {
                return false;
            }
        }
        return true;
    };
    TimeUiOperation(
        state,
        [&] {
            for (const UiTarget& target : sequence.targets) {
                const void* text = lookUp(target);
                benchmark::DoNotOptimize(text);
            }
        },
        allFound);
}

// ---- Registration, collection and the ratio table -----------------------------------------------

const char kLibrary[] = "Library";
const char kIndexed[] = "LibraryIndexed";
const char kBare[] = "BareTinyXml";
constexpr LookupKind kKinds[] = {LookupKind::kById, LookupKind::kByKey,
                                 LookupKind::kByCompositeKey};

std::string LoadName(const char* side, const LanguageCase& languageCase) {
    return std::string("Load/") + side + "/" + std::to_string(languageCase.idsCount);
}

std::string LookupName(LookupKind kind, const char* side, const LanguageCase& languageCase,
                       const LookupTarget& target) {
    return std::string(KindName(kind)) + "/" + side + "/" + std::to_string(languageCase.idsCount) +
           "/" + target.position;
}

std::string UiName(const char* what, const UiSequence& sequence, const char* mode = nullptr) {
    return std::string(what) + "/" + sequence.name + (mode ? std::string("/") + mode : "") + "/" +
           std::to_string(sequence.languageCase->idsCount);
}

const char kApply[] = "UiApply";
const char kExport[] = "UiExport";
const char kUiLookups[] = "UiLookups";
const char kStandinWalk[] = "StandinMenuWalk";

void RegisterUi(UiBench& ui, LoadedDocuments& documents, const BenchDirectory& directory) {
    UiBench* u = &ui;
    LoadedDocuments* d = &documents;
    const BenchDirectory* b = &directory;
    const auto add = [](const std::string& name, auto run) {
        benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMicrosecond);
    };
    add(UiName(kApply, ui.dialog), [u, d](benchmark::State& state) { ApplyDialog(state, *d, *u); });
    add(UiName(kApply, ui.menu), [u, d](benchmark::State& state) {
        ApplyMenu(state, *d, u->menu, u->menuBar.get(), qarvel_bench::kNestedMenuId);
    });
    add(UiName(kExport, ui.dialog),
        [u, b](benchmark::State& state) { ExportDialog(state, *b, *u); });
    add(UiName(kExport, ui.menu), [u, b](benchmark::State& state) { ExportMenu(state, *b, *u); });
    for (const UiSequence* sequence : {&ui.dialog, &ui.menu}) {
        for (const LookupMode mode : {LookupMode::kLibrary, LookupMode::kLibraryIndexed}) {
            add(UiName(kUiLookups, *sequence, ModeName(mode)),
                [u, d, sequence, mode](benchmark::State& state) {
                    RunUiLookups(state, *d, *u, *sequence, mode);
                });
        }
        for (const LookupMode mode : kOtherModes) {
            add(UiName(kUiLookups, *sequence, ModeName(mode)),
                [u, d, sequence, mode](benchmark::State& state) {
                    RunUiLookups(state, *d, *u, *sequence, mode);
                });
        }
    }
    add(UiName(kStandinWalk, ui.menu),
        [u](benchmark::State& state) { WalkMenu(state, u->walkedMenuBar.get()); });
    add(UiName(kStandinWalk, ui.flatMenu),
        [u](benchmark::State& state) { WalkMenu(state, u->walkedFlatMenuBar.get()); });
    add(UiName(kApply, ui.flatMenu), [u, d](benchmark::State& state) {
        ApplyMenu(state, *d, u->flatMenu, u->flatMenuBar.get(), qarvel_bench::kFlatMenuId);
    });
}

void RegisterAll(const std::vector<LanguageCase>& cases, LoadedDocuments& documents) {
    for (const LanguageCase& languageCase : cases) {
        const LanguageCase* c = &languageCase;
        LoadedDocuments* d = &documents;
        benchmark::RegisterBenchmark(LoadName(kLibrary, *c).c_str(), [c,
                                                                      d](benchmark::State& state) {
            LoadLibrary(state, *d, *c);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(LoadName(kBare, *c).c_str(), [c](benchmark::State& state) {
            LoadBare(state, *c);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(LoadName(kIndexed, *c).c_str(), [c,
                                                                      d](benchmark::State& state) {
            LoadIndexed(state, *d, *c);
        })->Unit(benchmark::kMicrosecond);
        for (const LookupKind kind : kKinds) {
            for (const LookupTarget& target : TargetsOf(*c, kind)) {
                const LookupTarget* t = &target;
                benchmark::RegisterBenchmark(LookupName(kind, kLibrary, *c, *t).c_str(),
                                             [c, d, kind, t](benchmark::State& state) {
                                                 LookupLibrary(state, *d, *c, kind, *t);
                                             });
                benchmark::RegisterBenchmark(LookupName(kind, kIndexed, *c, *t).c_str(),
                                             [c, d, kind, t](benchmark::State& state) {
                                                 LookupIndexed(state, *d, *c, kind, *t);
                                             });
                benchmark::RegisterBenchmark(LookupName(kind, kBare, *c, *t).c_str(),
                                             [c, d, kind, t](benchmark::State& state) {
                                                 LookupBare(state, *d, *c, kind, *t);
                                             });
            }
        }
    }
}

// One benchmark's runs; with --benchmark_repetitions the table uses the median of them.
struct Measured {
    std::vector<double> cpuNanoseconds;
    std::map<std::string, std::vector<double>> counters;
    std::string error;

    double time() const { return Median(cpuNanoseconds); }
    double counter(const std::string& name) const {
        const auto it = counters.find(name);
        return it == counters.end() ? 0 : Median(it->second);
    }

private:
    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t half = values.size() / 2;
        return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
    }
};

// Shows the usual console output and keeps every run for the table.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    explicit CollectingReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With --benchmark_display_aggregates_only the median is all there is to see.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) {
                continue;
            }
            Measured& measured = median ? medians_[run.run_name.function_name]
                                        : results_[run.run_name.function_name];
            if (run.error_occurred) {
                measured.error = run.error_message;
                continue;
            }
            measured.cpuNanoseconds.push_back(run.GetAdjustedCPUTime() * 1e9 /
                                              benchmark::GetTimeUnitMultiplier(run.time_unit));
            for (const auto& [name, counter] : run.counters) {
                measured.counters[name].push_back(counter.value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Null when the benchmark was filtered out or could not measure.
    const Measured* find(const std::string& name) const {
        for (const auto* runs : {&results_, &medians_}) {
            const auto it = runs->find(name);
            if (it != runs->end() && !it->second.cpuNanoseconds.empty()) {
                return &it->second;
            }
        }
        return nullptr;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> errors;
        for (const auto& [name, measured] : results_) {
            if (!measured.error.empty()) {
                errors.push_back(name + ": " + measured.error);
            }
        }
        return errors;
    }

private:
    std::map<std::string, Measured> results_;
    std::map<std::string, Measured> medians_;
};

std::string FormatTime(double nanoseconds, bool signed_ = false) {
    const char* sign = !signed_ ? "" : nanoseconds < 0 ? "-" : "+";
    const double magnitude = nanoseconds < 0 && signed_ ? -nanoseconds : nanoseconds;
    char text[32];
    if (magnitude < 1e4) {
        std::snprintf(text, sizeof text, "%s%.0f ns", sign, magnitude);
    } else if (magnitude < 1e7) {
        std::snprintf(text, sizeof text, "%s%.1f us", sign, magnitude / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%s%.2f ms", sign, magnitude / 1e6);
    }
    return text;
}

struct Tally {
    int compared = 0;
    int withinTarget = 0;
};

void PrintRatio(Tally& tally, const std::string& operation, const LanguageCase& languageCase,
                const char* position, const Measured* library, const Measured* bare,
                double target) {
    if (library == nullptr || bare == nullptr) {
        return;
    }
    const double ratio = library->time() / bare->time();
    ++tally.compared;
    tally.withinTarget += ratio <= target;
    const double allocations = library->counter("allocs");
    std::printf("%-15s %6d  %-7s %10s %10s %10s  %5.2fx  %5.2fx  %-6s %*.*f\n", operation.c_str(),
                languageCase.idsCount, position, FormatTime(library->time()).c_str(),
                FormatTime(bare->time()).c_str(),
                FormatTime(library->time() - bare->time(), true).c_str(), ratio, target,
                ratio <= target ? "ok" : "MISSED", 7, allocations < 100 ? 1 : 0, allocations);
}

void PrintIndexTable(const CollectingReporter& reporter, const std::vector<LanguageCase>& cases) {
    Tally tally;
    bool headerPrinted = false;
    for (const LookupKind kind : kKinds) {
        for (const LanguageCase& languageCase : cases) {
            for (const LookupTarget& target : TargetsOf(languageCase, kind)) {
                const Measured* indexed =
                    reporter.find(LookupName(kind, kIndexed, languageCase, target));
                if (indexed == nullptr) {
                    continue;
                }
                if (!headerPrinted) {
                    std::printf(
                        "\nLookups with the index (CPU time per lookup; walk: the same lookup "
                        "without it)\n");
                    std::printf("%-15s %6s  %-7s %10s %10s %8s  %10s  %-6s %7s\n", "operation",
                                "IDS", "where", "indexed", "walk", "speedup", "target", "",
                                "allocs");
                    headerPrinted = true;
                }
                const Measured* walk =
                    reporter.find(LookupName(kind, kLibrary, languageCase, target));
                char speedup[16] = "";
                if (walk != nullptr) {
                    std::snprintf(speedup, sizeof speedup, "%.1fx", walk->time() / indexed->time());
                }
                const bool within = indexed->time() <= kIndexedLookupTarget;
                ++tally.compared;
                tally.withinTarget += within;
                std::printf("%-15s %6d  %-7s %10s %10s %8s  %10s  %-6s %7.1f\n", KindName(kind),
                            languageCase.idsCount, target.position.c_str(),
                            FormatTime(indexed->time()).c_str(),
                            walk ? FormatTime(walk->time()).c_str() : "", speedup,
                            ("<= " + FormatTime(kIndexedLookupTarget)).c_str(),
                            within ? "ok" : "MISSED", indexed->counter("allocs"));
            }
        }
    }
    if (headerPrinted) {
        std::printf("%d of %d indexed lookups within target\n", tally.withinTarget, tally.compared);
    }

    tally = Tally();
    headerPrinted = false;
    for (const LanguageCase& languageCase : cases) {
        const Measured* indexed = reporter.find(LoadName(kIndexed, languageCase));
        const Measured* walk = reporter.find(LoadName(kLibrary, languageCase));
        if (indexed == nullptr || walk == nullptr) {
            continue;
        }
        if (!headerPrinted) {
            std::printf(
                "\nHeap per file byte after load with every module indexed / without (time: the "
                "load, and the load with indexing every module)\n");
            std::printf("%6s %10s %10s  %8s %8s  %6s  %6s  %-6s\n", "IDS", "load", "+ index",
                        "indexed", "without", "ratio", "target", "");
            headerPrinted = true;
        }
        const double ratio = indexed->counter("heap/file_byte") / walk->counter("heap/file_byte");
        const bool within = ratio <= kIndexedHeapTarget;
        ++tally.compared;
        tally.withinTarget += within;
        std::printf("%6d %10s %10s  %8.2f %8.2f  %5.2fx  %5.2fx  %-6s\n", languageCase.idsCount,
                    FormatTime(walk->time()).c_str(), FormatTime(indexed->time()).c_str(),
                    indexed->counter("heap/file_byte"), walk->counter("heap/file_byte"), ratio,
                    kIndexedHeapTarget, within ? "ok" : "MISSED");
    }
    if (headerPrinted) {
        std::printf("%d of %d heap ratios within target\n", tally.withinTarget, tally.compared);
    }
}

void PrintTable(const CollectingReporter& reporter, const std::vector<LanguageCase>& cases) {
    std::printf(
        "\nLibrary time / bare TinyXML time (CPU time per operation; the module walked is "
        "number %d of %d)\n",
        kLookupModule + 1, qarvel_bench::kModuleCount);
    std::printf("%-15s %6s  %-7s %10s %10s %10s  %6s  %6s  %-6s %7s\n", "operation", "IDS", "where",
                "library", "bare", "extra", "ratio", "target", "", "allocs");
    Tally tally;
    for (const LanguageCase& languageCase : cases) {
        PrintRatio(tally, "Load", languageCase, "", reporter.find(LoadName(kLibrary, languageCase)),
                   reporter.find(LoadName(kBare, languageCase)), kLoadTarget);
    }
    for (const LookupKind kind : kKinds) {
        for (const LanguageCase& languageCase : cases) {
            for (const LookupTarget& target : TargetsOf(languageCase, kind)) {
                PrintRatio(tally, KindName(kind), languageCase, target.position.c_str(),
                           reporter.find(LookupName(kind, kLibrary, languageCase, target)),
                           reporter.find(LookupName(kind, kBare, languageCase, target)),
                           LookupRatioTarget(kind, languageCase, target.position));
            }
        }
    }
    std::printf("%d of %d ratios within target\n", tally.withinTarget, tally.compared);

    bool heapHeaderPrinted = false;
    for (const LanguageCase& languageCase : cases) {
        const Measured* library = reporter.find(LoadName(kLibrary, languageCase));
        const Measured* bare = reporter.find(LoadName(kBare, languageCase));
        if (library == nullptr || bare == nullptr) {
            continue;
        }
        if (!heapHeaderPrinted) {
            std::printf("\nHeap after load per file byte (peak while loading)\n");
            std::printf("%6s %12s  %-16s %-16s\n", "IDS", "file bytes", "library", "bare");
            heapHeaderPrinted = true;
        }
        char libraryText[32];
        char bareText[32];
        std::snprintf(libraryText, sizeof libraryText, "%.2f (%.2f)",
                      library->counter("heap/file_byte"), library->counter("peak/file_byte"));
        std::snprintf(bareText, sizeof bareText, "%.2f (%.2f)", bare->counter("heap/file_byte"),
                      bare->counter("peak/file_byte"));
        std::printf("%6d %12ju  %-16s %-16s\n", languageCase.idsCount, languageCase.fileBytes,
                    libraryText, bareText);
    }

    // The allocations of a lookup must not depend on how far it walks.
    std::vector<std::string> varying;
    int checked = 0;
    for (const LookupKind kind : kKinds) {
        for (const LanguageCase& languageCase : cases) {
            std::string counts;
            double least = 1e300;
            double most = -1;
            for (const LookupTarget& target : TargetsOf(languageCase, kind)) {
                const Measured* measured =
                    reporter.find(LookupName(kind, kLibrary, languageCase, target));
                const double allocations = measured ? measured->counter("allocs") : -1;
                least = std::min(least, allocations);
                most = std::max(most, allocations);
                char text[32];
                std::snprintf(text, sizeof text, "%s%.1f", counts.empty() ? "" : " / ",
                              allocations);
                counts += text;
            }
            if (least < 0) {
                continue;  // not all positions were run
            }
            ++checked;
            if (most - least > 0.01) {
                varying.push_back(std::string(KindName(kind)) + " " +
                                  std::to_string(languageCase.idsCount) + ": " + counts);
            }
        }
    }
    if (checked > 0) {
        std::printf("\nAllocations per library lookup at start / middle / end: %s\n",
                    varying.empty() ? "the same at every position" : "VARYING");
        for (const std::string& line : varying) {
            std::printf("  %s\n", line.c_str());
        }
    }
    PrintIndexTable(reporter, cases);
}

void PrintUiTable(const CollectingReporter& reporter, const UiBench& ui) {
    Tally tally;
    bool headerPrinted = false;
    for (const UiSequence* sequence : {&ui.dialog, &ui.menu}) {
        const Measured* library =
            reporter.find(UiName(kUiLookups, *sequence, ModeName(LookupMode::kLibrary)));
        for (const LookupMode mode : kOtherModes) {
            const Measured* other = reporter.find(UiName(kUiLookups, *sequence, ModeName(mode)));
            if (library == nullptr || other == nullptr) {
                continue;
            }
            if (!headerPrinted) {
                std::printf(
                    "\nThe lookups of one apply, library time / the other way's time (%d texts, "
                    "module %d of %d)\n",
                    sequence->languageCase->idsCount, kLookupModule + 1,
                    qarvel_bench::kModuleCount);
                std::printf("%-13s %7s  %-13s %10s %10s  %7s  %6s  %-6s %7s\n", "apply", "lookups",
                            "other", "library", "other", "ratio", "target", "", "allocs");
                headerPrinted = true;
            }
            const double ratio = library->time() / other->time();
            const double target = ModeTarget(mode);
            char targetText[16] = "-";
            const char* verdict = "";
            if (target > 0) {
                std::snprintf(targetText, sizeof targetText, "%.2fx", target);
                ++tally.compared;
                tally.withinTarget += ratio <= target;
                verdict = ratio <= target ? "ok" : "MISSED";
            }
            std::printf("%-13s %7zu  %-13s %10s %10s  %6.2fx  %6s  %-6s %7.1f\n",
                        sequence->name.c_str(), sequence->targets.size(), ModeName(mode),
                        FormatTime(library->time()).c_str(), FormatTime(other->time()).c_str(),
                        ratio, targetText, verdict, library->counter("allocs"));
        }
    }
    if (headerPrinted) {
        std::printf(
            "%d of %d ratios within target (gettext and the maps keep an index: no "
            "target)\n",
            tally.withinTarget, tally.compared);
    }

    tally = Tally();
    headerPrinted = false;
    for (const UiSequence* sequence : {&ui.dialog, &ui.menu}) {
        const Measured* indexed =
            reporter.find(UiName(kUiLookups, *sequence, ModeName(LookupMode::kLibraryIndexed)));
        const Measured* gettext =
            reporter.find(UiName(kUiLookups, *sequence, ModeName(LookupMode::kGettext)));
        if (indexed == nullptr || gettext == nullptr) {
            continue;
        }
        if (!headerPrinted) {
            std::printf(
                "\nThe lookups of one apply with the index, its time / gettext's time (walk: the "
                "library without the index)\n");
            std::printf("%-13s %7s  %10s %10s  %7s  %6s  %-6s %10s %7s\n", "apply", "lookups",
                        "indexed", "gettext", "ratio", "target", "", "walk", "allocs");
            headerPrinted = true;
        }
        const Measured* walk =
            reporter.find(UiName(kUiLookups, *sequence, ModeName(LookupMode::kLibrary)));
        const double ratio = indexed->time() / gettext->time();
        const bool within = ratio <= kIndexedGettextTarget;
        ++tally.compared;
        tally.withinTarget += within;
        std::printf("%-13s %7zu  %10s %10s  %6.2fx  %5.2fx  %-6s %10s %7.1f\n",
                    sequence->name.c_str(), sequence->targets.size(),
                    FormatTime(indexed->time()).c_str(), FormatTime(gettext->time()).c_str(), ratio,
                    kIndexedGettextTarget, within ? "ok" : "MISSED",
                    walk ? FormatTime(walk->time()).c_str() : "", indexed->counter("allocs"));
    }
    if (headerPrinted) {
        std::printf("%d of %d ratios within target\n", tally.withinTarget, tally.compared);
    }

    headerPrinted = false;
    const std::pair<const char*, const UiSequence*> operations[] = {
        {kApply, &ui.dialog},        {kApply, &ui.menu},  {kApply, &ui.flatMenu},
        {kExport, &ui.dialog},       {kExport, &ui.menu}, {kStandinWalk, &ui.menu},
        {kStandinWalk, &ui.flatMenu}};
    for (const auto& [what, sequence] : operations) {
        const Measured* measured = reporter.find(UiName(what, *sequence));
        if (measured == nullptr) {
            continue;
        }
        if (!headerPrinted) {
            std::printf(
                "\nDialogs and menus through the Win32 subset (%s: the apply's Win32 "
                "calls without lookups)\n",
                kStandinWalk);
            std::printf("%-16s %-13s %6s %7s %10s %12s %9s\n", "operation", "of", "IDS", "items",
                        "time", "its lookups", "allocs");
            headerPrinted = true;
        }
        const Measured* lookups =
            what == kApply
                ? reporter.find(UiName(kUiLookups, *sequence, ModeName(LookupMode::kLibrary)))
                : nullptr;
        std::printf("%-16s %-13s %6d %7zu %10s %12s %9.1f\n", what, sequence->name.c_str(),
                    sequence->languageCase->idsCount, sequence->targets.size(),
                    FormatTime(measured->time()).c_str(),
                    lookups ? FormatTime(lookups->time()).c_str() : "",
                    measured->counter("allocs"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    int exitCode = 0;
    try {
        const BenchDirectory directory;
        const std::vector<LanguageCase> cases = GenerateCases(directory);
        WarmUp(cases);
        LoadedDocuments documents;
        RegisterAll(cases, documents);
        const auto caseOf = [&cases](int idsCount) -> const LanguageCase& {
            for (const LanguageCase& languageCase : cases) {
                if (languageCase.idsCount == idsCount) {
                    return languageCase;
                }
            }
            throw std::logic_error("no generated file of " + std::to_string(idsCount) + " texts");
        };
        UiBench ui(caseOf(10000), caseOf(50000));
        RegisterUi(ui, documents, directory);

        CollectingReporter reporter(isatty(fileno(stdout)) ? CollectingReporter::OO_ColorTabular
                                                           : CollectingReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        PrintTable(reporter, cases);
        PrintUiTable(reporter, ui);
        for (const std::string& error : reporter.errors()) {
            std::fprintf(stderr, "could not measure %s\n", error.c_str());
            exitCode = 1;
        }
        documents.forgetLibraryDocument();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qarvel_bench: %s\n", error.what());
        exitCode = 1;
    }
    benchmark::Shutdown();
    return exitCode;
}
