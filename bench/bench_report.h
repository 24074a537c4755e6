// What the benchmark binaries print after their run: every run kept by a reporter that also shows
// Google Benchmark's usual console output.
#ifndef QARVEL_BENCH_BENCH_REPORT_H
#define QARVEL_BENCH_BENCH_REPORT_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace qarvel_bench {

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

std::string FormatTime(double nanoseconds, bool signed_ = false);

}  // namespace qarvel_bench

#endif  // QARVEL_BENCH_BENCH_REPORT_H
