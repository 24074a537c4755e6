// The fit report's lines, written straight into the report: what each says, and that recording a
// dialog's findings allocates nothing once the report has held as many. This executable replaces
// the global operator new to count every allocation; built from the library's own objects, to
// record findings without measuring a window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/fit_report.h"
#include "qarvel.h"
#include "replaced_allocator.h"

namespace {

std::atomic<std::uint64_t> g_allocations{0};

}  // namespace

void* qarvel_test::TestAllocate(std::size_t size) noexcept {
    ++g_allocations;
    return std::malloc(size == 0 ? 1 : size);
}

namespace qarvel {
namespace {

std::wstring ReadReport(int* count = nullptr) {
    const wchar_t* text = nullptr;
    const int read = QV_GetFitReport(&text);
    if (count != nullptr) {
        *count = read;
    }
    return text;
}

class FitReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_SetDebugOutput(0);
        DiscardFitReport();
    }
    void TearDown() override { DiscardFitReport(); }
};

struct LineCase {
    const char* name;
    FitFinding finding;
    const wchar_t* line;
};

void PrintTo(const LineCase& lineCase, std::ostream* out) {
    *out << lineCase.name;
}

class FitReportLineTest : public FitReportTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(FitReportLineTest, EachFindingIsOneLineOfWhereAndHowMuch) {
    RecordFitFinding(GetParam().finding);
    int count = 0;
    EXPECT_EQ(ReadReport(&count), GetParam().line);
    EXPECT_EQ(count, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Findings, FitReportLineTest,
    ::testing::Values(
        LineCase{"a control too narrow",
                 {L"Options", false, 200, 202, L"Short text", false, 264, 140},
                 L"Options, dialog 200, control 202, \"Short text\": needs 264 px of width, has "
                 L"140\n"},
        LineCase{"a control too low, its line breaks escaped",
                 {L"Options", false, 4294967295u, -1, L"a\nb\r\nc\n", true, 48, 0},
                 L"Options, dialog 4294967295, control -1, \"a\\nb\\r\\nc\\n\": needs 48 px of "
                 L"height, has 0\n"},
        LineCase{"a menu bar",
                 {L"MainFrame", true, 129, 0, L"&File | &Edit", false, 700, -3},
                 L"MainFrame, menu 129, menu bar, \"&File | &Edit\": needs 700 px of width, has "
                 L"-3\n"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::to_string(info.index); });

TEST_F(FitReportTest, ADialogsFindingsAllocateNothingOnceTheReportHeldAsMany) {
    // Past every small-string buffer.
    const std::wstring module = L"Seiten\u00FCbersicht und Druckvorschau f\u00FCr 26";
    const std::wstring caption = L"Eine Beschriftung, die nicht passt\nund eine zweite Zeile";
    const auto recordDialog = [&] {
        for (int control = 1000; control <= 1040; ++control) {
            RecordFitFinding({module, false, 123456, control, caption, false, 1234567, 80});
        }
    };
    // Twice over, so that both the report and the copy handed out have grown.
    for (int round = 0; round < 2; ++round) {
        recordDialog();
        ReadReport();
    }
    const std::uint64_t before = g_allocations.load();
    recordDialog();
    const wchar_t* text = nullptr;
    const int count = QV_GetFitReport(&text);
    EXPECT_EQ(g_allocations.load() - before, 0u);
    EXPECT_EQ(count, 41);
    const std::wstring report = text;
    EXPECT_EQ(report.substr(0, report.find(L'\n')),
              module +
                  L", dialog 123456, control 1000, \"Eine Beschriftung, die nicht "
                  L"passt\\nund eine zweite Zeile\": needs 1234567 px of width, has 80");
}

}  // namespace
}  // namespace qarvel
