/*
 * Collects benchmark runs under their function names and turns the figures into console tables.
 * Google Benchmark hands its runs to ReportRuns, which stores them as nanoseconds per iteration;
 * find and errors have something to give only after that. Medians are worked out on each request
 * from the stored values. Tables are first built as text cells, because a column's width is known
 * only once every row has been seen.
 */
#include "bench_report.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>

namespace qarvel_bench {

namespace {

// Works on its own copy, so sorting leaves the caller's run order alone. An even count averages
// the middle two: 4, 1, 3, 2 sorts to 1, 2, 3, 4, half is 2, and the result is (2 + 3) / 2 = 2.5.
// No values give 0.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

bool StdoutIsTerminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(fileno(stdout)) != 0;
#endif
}

// The format must take exactly one double; output beyond 31 characters is cut off by snprintf.
std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

double Measured::time() const {
    return Median(cpuNanoseconds_);
}

double Measured::realTime() const {
    return Median(realNanoseconds_);
}

// A counter that was never reported reads as 0, just like one measured as 0.
double Measured::counter(const std::string& name) const {
    const auto it = counters_.find(name);
    return it == counters_.end() ? 0 : Median(it->second);
}

CollectingReporter::CollectingReporter()
    : ConsoleReporter(StdoutIsTerminal() ? OO_ColorTabular : OO_Tabular) {}

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // With --benchmark_display_aggregates_only the median is all there is to see.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Other aggregates, such as the mean or the standard deviation, are not timings of a run
        // and would distort the median if they were stored.
        if (run.run_type != Run::RT_Iteration && !median) {
            continue;
        }
        // The library's own median goes into a separate map, so it is not counted as one more
        // repetition beside the runs it summarises.
        Measured& measured =
            median ? medians_[run.run_name.function_name] : results_[run.run_name.function_name];
        // A failed run adds no times. Its message replaces that of an earlier failure under the
        // same name.
        if (run.error_occurred) {
            measured.error_ = run.error_message;
            continue;
        }
        // The adjusted times come in the run's own unit and the multiplier is units per second.
        // For microseconds that is 1e9 / 1e6, so 1000 ns for each unit.
        const double toNanoseconds = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        measured.cpuNanoseconds_.push_back(run.GetAdjustedCPUTime() * toNanoseconds);
        measured.realNanoseconds_.push_back(run.GetAdjustedRealTime() * toNanoseconds);
        for (const auto& [name, counter] : run.counters) {
            measured.counters_[name].push_back(counter.value);
        }
    }
    // The base class receives the full list, including the runs skipped above, so the console
    // output stays the usual one.
    ConsoleReporter::ReportRuns(runs);
}

// Single runs take precedence and the library's median is the fallback. An entry that holds
// nothing but an error has no times and is passed over. The pointer leads into a map node of the
// reporter, so it stays valid while the reporter lives, even when more names are added.
const Measured* CollectingReporter::find(const std::string& name) const {
    for (const auto* runs : {&results_, &medians_}) {
        const auto it = runs->find(name);
        if (it != runs->end() && !it->second.cpuNanoseconds_.empty()) {
            return &it->second;
        }
    }
    return nullptr;
}

std::vector<std::string> CollectingReporter::errors() const {
    std::vector<std::string> errors;
    for (const auto& [name, measured] : results_) {
        if (!measured.error_.empty()) {
            errors.push_back(name + ": " + measured.error_);
        }
    }
    return errors;
}

std::string FormatTime(double nanoseconds, bool signed_) {
    const char* sign = !signed_ ? "" : nanoseconds < 0 ? "-" : "+";
    // The sign is printed separately so that the unit is chosen by size alone: -25000 with signed_
    // becomes "-" and 25000, printed as "-25.0 us".
    const double magnitude = nanoseconds < 0 && signed_ ? -nanoseconds : nanoseconds;
    char text[32];
    // Each unit is kept up to 10000 of it, which preserves digits: 9999 stays "9999 ns" and 12345
    // becomes "12.3 us".
    if (magnitude < 1e4) {
        std::snprintf(text, sizeof text, "%s%.0f ns", sign, magnitude);
    } else if (magnitude < 1e7) {
        std::snprintf(text, sizeof text, "%s%.1f us", sign, magnitude / 1e3);
    } else if (magnitude < 1e10) {
        std::snprintf(text, sizeof text, "%s%.2f ms", sign, magnitude / 1e6);
    } else {
        std::snprintf(text, sizeof text, "%s%.2f s", sign, magnitude / 1e9);
    }
    return text;
}

void PrintColumns(const std::string& title, const std::vector<Column>& columns,
                  const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const Column& column : columns) {
        widths.push_back(column.heading.size());
    }
    for (const std::vector<std::string>& row : rows) {
        // Cells beyond the last column do not widen anything, and printLine leaves them out as
        // well.
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    const auto printLine = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string cell = i < cells.size() ? cells[i] : "";
            // The unsigned subtraction cannot wrap, because the widths already cover every heading
            // and every cell printed. A line from any other source would break that.
            const std::string padding(widths[i] - cell.size(), ' ');
            line += (i == 0 ? "" : "  ") + (columns[i].alignLeft ? cell + padding : padding + cell);
        }
        // Drops the padding after the last visible cell. On an entirely blank line the search
        // returns npos, npos + 1 wraps to 0, and the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        std::printf("%s\n", line.c_str());
    };
    std::printf("\n%s\n", title.c_str());
    std::vector<std::string> headings;
    for (const Column& column : columns) {
        headings.push_back(column.heading);
    }
    printLine(headings);
    for (const std::vector<std::string>& row : rows) {
        printLine(row);
    }
}

void PrintRatioTable(const RatioTable& table) {
    if (table.rows.empty()) {
        return;
    }
    const auto quantity = [&](double value) {
        return table.quantity == RatioTable::Quantity::kTime ? FormatTime(value)
                                                             : Format("%.2f", value);
    };
    std::vector<Column> columns;
    for (const std::string& heading : table.labelHeadings) {
        columns.push_back({heading, true});
    }
    columns.push_back({table.oursHeading});
    columns.push_back({table.theirsHeading});
    if (table.showDifference) {
        columns.push_back({"extra"});
    }
    columns.push_back({"ratio"});
    columns.push_back({"target"});
    // The verdict column has no heading. The order of these columns must match the order in which
    // the cells are pushed for each row below.
    columns.push_back({"", true});
    for (const std::string& heading : table.noteHeadings) {
        columns.push_back({heading});
    }

    int bounded = 0;
    int within = 0;
    std::vector<std::vector<std::string>> lines;
    for (const RatioRow& row : table.rows) {
        std::vector<std::string> cells = row.label;
        // Padding or cutting the labels to the number of headings keeps the following cells under
        // their own columns.
        cells.resize(table.labelHeadings.size());
        cells.push_back(quantity(row.ours));
        cells.push_back(row.theirs ? quantity(*row.theirs) : "");
        // Without theirs, or with theirs at zero, there is nothing to divide by, and the ratio
        // cell stays blank.
        const std::optional<double> ratio = row.theirs && *row.theirs != 0
                                                ? std::optional<double>(row.ours / *row.theirs)
                                                : std::nullopt;
        if (table.showDifference) {
            cells.push_back(row.theirs && table.quantity == RatioTable::Quantity::kTime
                                ? FormatTime(row.ours - *row.theirs, true)
                                : "");
        }
        // Small ratios keep three digits after the point, so that 0.004x does not read 0.00x.
        cells.push_back(!ratio ? "" : Format(*ratio < 0.1 ? "%.3fx" : "%.2fx", *ratio));
        // Empty means that no judgement is possible, which is different from a miss and is left
        // out of the tally.
        std::optional<bool> verdict;
        // A target takes precedence over a limit. With ours 30, theirs 100 and a target of 0.5 the
        // ratio is 0.30 and the row is "ok". If there is no ratio, the target is still shown but
        // the verdict stays blank.
        if (row.target > 0) {
            cells.push_back(Format("%.2fx", row.target));
            if (ratio) {
                verdict = *ratio <= row.target;
            }
        } else if (row.limit > 0) {
            cells.push_back("<= " + quantity(row.limit));
            verdict = row.ours <= row.limit;
        } else {
            cells.push_back("-");
        }
        cells.push_back(!verdict ? "" : *verdict ? "ok" : "MISSED");
        // Each bool adds 0 or 1, so within can never exceed bounded.
        bounded += verdict.has_value();
        within += verdict.value_or(false);
        cells.insert(cells.end(), row.notes.begin(), row.notes.end());
        lines.push_back(std::move(cells));
    }
    PrintColumns(table.title, columns, lines);
    if (bounded > 0) {
        const std::string note = table.tallyNote.empty() ? "" : " " + table.tallyNote;
        std::printf("%d of %d %s within target%s\n", within, bounded, table.tallyNoun.c_str(),
                    note.c_str());
    }
}

int BenchmarkMain(int argc, char** argv, const char* program, const std::function<int()>& body) {
    // Initialize removes the flags it recognises from argc and argv, so the check after it sees
    // only what is left over.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // This value stands when body throws, and Shutdown is still reached after the catch.
    int exitCode = 1;
    try {
        exitCode = body();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
    }
    benchmark::Shutdown();
    return exitCode;
}

// A benchmark that was filtered out leaves no error, so it does not turn the result false.
bool AllMeasured(const CollectingReporter& reporter) {
    const std::vector<std::string> errors = reporter.errors();
    for (const std::string& error : errors) {
        std::fprintf(stderr, "could not measure %s\n", error.c_str());
    }
    return errors.empty();
}

}  // namespace qarvel_bench
