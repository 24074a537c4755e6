// What the benchmark binaries print after their run: a reporter that shows Google Benchmark's
// usual console output and keeps every run, and one printer for the tables made from them, which
// compares each row's time (or other quantity) of ours with theirs against a target.
#ifndef QARVEL_BENCH_BENCH_REPORT_H
#define QARVEL_BENCH_BENCH_REPORT_H

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qarvel_bench {

// One benchmark's runs; with --benchmark_repetitions the tables use the median of them.
class Measured {
public:
    // Nanoseconds per iteration: CPU time, and real time (the manual time of a benchmark that
    // sets its own).
    double time() const;
    double realTime() const;
    double counter(const std::string& name) const;

private:
    friend class CollectingReporter;
    std::vector<double> cpuNanoseconds_;
    std::vector<double> realNanoseconds_;
    std::map<std::string, std::vector<double>> counters_;
    std::string error_;
};

// In colour only on a terminal.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    CollectingReporter();

    void ReportRuns(const std::vector<Run>& runs) override;

    // Null when the benchmark was filtered out or could not measure.
    const Measured* find(const std::string& name) const;
    // "name: message" of every benchmark that could not measure.
    std::vector<std::string> errors() const;

private:
    std::map<std::string, Measured> results_;
    std::map<std::string, Measured> medians_;
};

// In ns, us, ms or s; `signed_` writes a + before a positive time.
std::string FormatTime(double nanoseconds, bool signed_ = false);

// One column of a table: label columns are aligned left, numbers right.
struct Column {
    std::string heading;
    bool alignLeft = false;
};

// The title line, the headings and one line per row, each column as wide as its widest cell.
void PrintColumns(const std::string& title, const std::vector<Column>& columns,
                  const std::vector<std::vector<std::string>>& rows);

// A row stays within a target when ours / theirs is at most `target`, within a limit when ours
// is at most `limit`; a row with neither has no verdict.
struct RatioRow {
    std::vector<std::string> label;  // one cell per label column
    double ours = 0;
    std::optional<double> theirs;  // without it, no ratio
    double target = 0;
    double limit = 0;
    std::vector<std::string> notes;  // one cell per note column, after the verdict
};

struct RatioTable {
    enum class Quantity { kTime, kPlain };  // nanoseconds, or numbers printed to two decimals

    std::string title;
    std::vector<std::string> labelHeadings;
    std::string oursHeading;
    std::string theirsHeading;
    std::vector<std::string> noteHeadings;
    Quantity quantity = Quantity::kTime;
    bool showDifference = false;  // "extra": ours - theirs, after both
    std::string tallyNoun = "ratios";
    std::string tallyNote;  // after the tally line's count
    std::vector<RatioRow> rows;
};

// Nothing for a table without rows. Below a table with targets or limits: "N of M <noun> within
// target".
void PrintRatioTable(const RatioTable& table);

// The main of each benchmark program: takes Google Benchmark's flags (exit status 1 on one it does
// not know), then returns what `body` returns; an exception `body` throws is said as
// "PROGRAM: what" on stderr, exit status 1.
int BenchmarkMain(int argc, char** argv, const char* program, const std::function<int()>& body);

// Names on stderr each benchmark that could not measure; true when every one measured.
bool AllMeasured(const CollectingReporter& reporter);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_BENCH_REPORT_H
