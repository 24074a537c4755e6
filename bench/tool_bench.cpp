// The translators' tool next to gettext's programs doing the same job on the same texts:
// check and status against `msgfmt -c --statistics`, merge against `msgmerge
// --no-fuzzy-matching`, new against `msginit`, each on an application folder of a reference and
// three translations and on the same texts as PO files; convert's export of one translation to
// PO against `msgcat` writing that translation's PO anew, its import of that PO against
// `msgfmt -c` compiling it. Both sides run as child processes, so both pay for starting a process
// and reading their files from disk, and the kernel reports each one's peak memory. After the run
// one table gives the ratios of wall time, another those of peak memory.
//
// --sizes=1000,10000,50000 chooses the sizes (texts per language); the default is 1000 alone,
// which keeps a short run short.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_report.h"
#include "tool_inputs.h"

namespace fs = std::filesystem;

namespace {

struct ChildResult {
    double seconds = 0;
    long peakKilobytes = 0;
};

// Runs the program with its output thrown away; throws unless it exits with one of `accepted`.
ChildResult RunChild(const std::vector<std::string>& command, std::vector<int> accepted = {0}) {
    std::vector<char*> argv;
    for (const std::string& argument : command) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // fork, not posix_spawn: a child that shares the benchmark's memory until it runs the
    // program would report the benchmark's own peak as its own.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(errno));
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        throw std::runtime_error("lost " + command[0]);
    }
    ChildResult result;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakKilobytes = usage.ru_maxrss;
    bool ok = false;
    for (const int code : accepted) {
        ok = ok || (WIFEXITED(status) && WEXITSTATUS(status) == code);
    }
    if (!ok) {
        std::string line;
        for (const std::string& argument : command) {
            line += argument + " ";
        }
        throw std::runtime_error("failed: " + line);
    }
    return result;
}

// A folder of the benchmark's own, removed at exit.
class BenchFolder {
public:
    BenchFolder() {
        std::mt19937_64 generator(static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count()));
        for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("qarvel-tool-bench-" + std::to_string(generator()));
            if (fs::create_directory(candidate)) {
                root_ = candidate;
            }
        }
        if (root_.empty()) {
            throw std::runtime_error("cannot create a temporary directory");
        }
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

enum class Side { kQarvel, kGettext };

struct Job {
    std::string command;  // check, status, merge, new
    Side side;
    const qarvel_bench::ToolInputs* inputs;
    fs::path work;  // where merge and new get a fresh copy of the application folder
};

// The first translation as convert exports it, which its import reads back: made once, untimed.
fs::path ConvertedPo(const Job& job) {
    return job.work / "converted.po";
}

std::string NameOf(const std::string& command, Side side, int idsCount) {
    return command + "/" + std::to_string(idsCount) +
           (side == Side::kQarvel ? "/qarvel" : "/gettext");
}

// The commands of one iteration; merge and new first get a fresh copy of the folder, untimed.
std::vector<std::vector<std::string>> CommandsOf(const Job& job) {
    const qarvel_bench::ToolInputs& in = *job.inputs;
    std::vector<std::vector<std::string>> commands;
    if (job.command == "convert-to" || job.command == "convert-from") {
        const std::string po = in.translationPo.front().string();
        if (job.side == Side::kGettext) {
            commands.push_back(
                job.command == "convert-to"
                    ? std::vector<std::string>{QARVEL_MSGCAT_PATH, "-o",
                                               (job.work / "exported.po").string(), po}
                    : std::vector<std::string>{QARVEL_MSGFMT_PATH, "-c", "-o",
                                               (job.work / "imported.mo").string(), po});
        } else if (job.command == "convert-to") {
            commands.push_back({QARVEL_TOOL_PATH, "convert", in.app.string(), "--language", "1",
                                "--to", (job.work / "exported.po").string()});
        } else {
            commands.push_back({QARVEL_TOOL_PATH, "convert", in.app.string(), "--from",
                                ConvertedPo(job).string()});
        }
        return commands;
    }
    if (job.side == Side::kQarvel) {
        const std::string app = (job.command == "merge" || job.command == "new")
                                    ? (job.work / "app").string()
                                    : in.app.string();
        std::vector<std::string> command{QARVEL_TOOL_PATH, job.command, app};
        if (job.command == "new") {
            command.insert(command.end(), {"--id", "9", "--name", "Neu", "--file", "Neu.xml"});
        }
        if (job.command == "merge" || job.command == "new") {
            for (const fs::path& exported : in.exports) {
                command.push_back(exported.string());
            }
        }
        commands.push_back(command);
        return commands;
    }
    for (std::size_t i = 0; i < in.translationPo.size(); ++i) {
        const std::string po = in.translationPo[i].string();
        if (job.command == "check" || job.command == "status") {
            commands.push_back({QARVEL_MSGFMT_PATH, "-c", "--statistics", "-o", "/dev/null", po});
        } else if (job.command == "merge") {
            commands.push_back({QARVEL_MSGMERGE_PATH, "--no-fuzzy-matching", "-q", "-o",
                                (job.work / ("merged" + std::to_string(i) + ".po")).string(), po,
                                in.templatePot.string()});
        }
    }
    if (job.command == "new") {
        commands.push_back({QARVEL_MSGINIT_PATH, "--no-translator", "--locale=fr_FR.UTF-8", "-i",
                            in.templatePot.string(), "-o", (job.work / "new.po").string()});
    }
    return commands;
}

void Prepare(const Job& job) {
    if (job.command == "convert-from" && job.side == Side::kQarvel &&
        !fs::exists(ConvertedPo(job))) {
        RunChild({QARVEL_TOOL_PATH, "convert", job.inputs->app.string(), "--language", "1", "--to",
                  ConvertedPo(job).string()});
    }
    if (job.side != Side::kQarvel || (job.command != "merge" && job.command != "new")) {
        return;
    }
    fs::remove_all(job.work / "app");
    fs::copy(job.inputs->app, job.work / "app", fs::copy_options::recursive);
}

void RunJob(benchmark::State& state, const Job& job) {
    const std::vector<std::vector<std::string>> commands = CommandsOf(job);
    long peak = 0;
    try {
        for (auto _ : state) {
            Prepare(job);
            double seconds = 0;
            for (const std::vector<std::string>& command : commands) {
                // check exits with 1 when it finds errors; the generated files have none.
                const ChildResult result = RunChild(command);
                seconds += result.seconds;
                peak = std::max(peak, result.peakKilobytes);
            }
            state.SetIterationTime(seconds);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    // The files the command reads: merge and new read the new UI too.
    const bool update = job.command == "merge" || job.command == "new";
    const qarvel_bench::ToolInputs& in = *job.inputs;
    double inputBytes = static_cast<double>(
        job.side == Side::kQarvel
            ? in.languageFileBytes + (update ? in.exportBytes : 0)
            : (job.command == "new" ? 0 : in.poBytes) + (update ? in.templateBytes : 0));
    if (job.command == "convert-to" || job.command == "convert-from") {
        // convert reads every language file the catalogue names, and the PO it imports.
        inputBytes = static_cast<double>(
            job.side == Side::kQarvel
                ? in.languageFileBytes +
                      (job.command == "convert-from" ? fs::file_size(ConvertedPo(job)) : 0)
                : fs::file_size(in.translationPo.front()));
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["peak_per_input_byte"] = static_cast<double>(peak) * 1024.0 / inputBytes;
}

std::vector<int> SizesFrom(int& argc, char** argv) {
    std::vector<int> sizes{1000};
    const std::string flag = "--sizes=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(flag, 0) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        sizes.clear();
        std::size_t at = flag.size();
        while (at < argument.size()) {
            const std::size_t comma = argument.find(',', at);
            sizes.push_back(std::stoi(argument.substr(at, comma - at)));
            at = comma == std::string::npos ? argument.size() : comma + 1;
        }
    }
    argc = kept;
    return sizes;
}

struct Command {
    const char* name;
    const char* counterpart;
    double targetRatio;
};
const Command kCommands[] = {{"check", "msgfmt -c --statistics", 0.5},
                             {"status", "msgfmt -c --statistics", 0.5},
                             {"merge", "msgmerge", 0.5},
                             {"new", "msginit", 0.5},
                             {"convert-to", "msgcat", 0.5},
                             {"convert-from", "msgfmt -c", 1.0}};

// A command's peak memory may be at most this many times its gettext counterpart's.
constexpr double kPeakTarget = 2.0;

// Wall time of qarvel's command over its gettext counterpart's, and qarvel's peak memory.
qarvel_bench::RatioTable RatioTableOf(const qarvel_bench::CollectingReporter& reporter,
                                      const std::vector<int>& sizes) {
    qarvel_bench::RatioTable table;
    table.title = "Wall time against gettext's (peak: qarvel's, per byte of the files it reads)";
    table.labelHeadings = {"command", "against", "texts"};
    table.oursHeading = "qarvel";
    table.theirsHeading = "gettext";
    table.noteHeadings = {"peak"};
    for (const int size : sizes) {
        for (const auto& [command, counterpart, target] : kCommands) {
            const qarvel_bench::Measured* ours =
                reporter.find(NameOf(command, Side::kQarvel, size));
            const qarvel_bench::Measured* theirs =
                reporter.find(NameOf(command, Side::kGettext, size));
            if (ours == nullptr || theirs == nullptr) {
                continue;
            }
            char peak[32];
            std::snprintf(peak, sizeof peak, "%.1f", ours->counter("peak_per_input_byte"));
            table.rows.push_back({{command, counterpart, std::to_string(size)},
                                  ours->realTime(),
                                  theirs->realTime(),
                                  target,
                                  0,
                                  {peak}});
        }
    }
    return table;
}

// Peak memory of qarvel's command over its counterpart's: for several gettext runs, the largest.
qarvel_bench::RatioTable PeakTableOf(const qarvel_bench::CollectingReporter& reporter,
                                     const std::vector<int>& sizes) {
    qarvel_bench::RatioTable table;
    table.title = "Peak memory in MB against gettext's";
    table.labelHeadings = {"command", "against", "texts"};
    table.oursHeading = "qarvel";
    table.theirsHeading = "gettext";
    table.quantity = qarvel_bench::RatioTable::Quantity::kPlain;
    table.tallyNoun = "peak ratios";
    for (const int size : sizes) {
        for (const Command& command : kCommands) {
            const qarvel_bench::Measured* ours =
                reporter.find(NameOf(command.name, Side::kQarvel, size));
            const qarvel_bench::Measured* theirs =
                reporter.find(NameOf(command.name, Side::kGettext, size));
            if (ours == nullptr || theirs == nullptr) {
                continue;
            }
            table.rows.push_back({{command.name, command.counterpart, std::to_string(size)},
                                  ours->counter("peak_MB"),
                                  theirs->counter("peak_MB"),
                                  kPeakTarget,
                                  0,
                                  {}});
        }
    }
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    try {
        sizes = SizesFrom(argc, argv);
    } catch (const std::exception&) {
        std::fprintf(stderr, "usage: %s [--sizes=N,N,...] [benchmark flags]\n", argv[0]);
        return 2;
    }
    return qarvel_bench::BenchmarkMain(argc, argv, "qarvel_tool_bench", [&sizes] {
        const BenchFolder folder;
        std::vector<std::unique_ptr<qarvel_bench::ToolInputs>> inputs;
        std::vector<std::unique_ptr<Job>> jobs;
        for (const int size : sizes) {
            const fs::path root = folder.root() / std::to_string(size);
            fs::create_directories(root / "work");
            inputs.push_back(std::make_unique<qarvel_bench::ToolInputs>(
                qarvel_bench::WriteToolInputs(root, size)));
            // What writing them took goes back, so each child starts from a small process.
            malloc_trim(0);
            for (const Command& command : kCommands) {
                for (const Side side : {Side::kQarvel, Side::kGettext}) {
                    jobs.push_back(std::make_unique<Job>(
                        Job{command.name, side, inputs.back().get(), root / "work"}));
                    const Job* job = jobs.back().get();
                    benchmark::RegisterBenchmark(
                        NameOf(command.name, side, size).c_str(),
                        [job](benchmark::State& state) { RunJob(state, *job); })
                        ->UseManualTime()
                        ->Unit(benchmark::kMillisecond);
                }
            }
        }
        qarvel_bench::CollectingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        qarvel_bench::PrintRatioTable(RatioTableOf(reporter, sizes));
        qarvel_bench::PrintRatioTable(PeakTableOf(reporter, sizes));
        return qarvel_bench::AllMeasured(reporter) ? 0 : 1;
    });
}
