// The catalog model's speed and memory: open, index build and close of
// generated catalogs of 1 000, 10 000 and 100 000 entries.
//
// The build is paired with `grep -c '^\['` run on the same file in the same
// run, for 10 000, 100 000 and 1 000 000 entries, with CR LF line ends and
// with LF alone; at the end a table gives each build's time per entry and
// its ratio to grep, and the close of a 100 000-entry catalog with the first
// large allocation after it.
//
// Peak memory is measured in a fresh process per catalog (this program run
// again with --peak-memory FILE), since a process's high-water mark never
// falls: the child reads VmHWM before the open and after the build.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/CatalogGenerator.h"
#include "bench/GrepRun.h"
#include "bench/TargetLine.h"
#include "catalog/ProgressView.h"
#include "catalog/TCatalog.h"

namespace {

// Stands in for the progress box: the build formats and hands over the count
// for every entry all the same.
class QuietProgress : public ProgressView {
public:
    void setItemText(int, const char* text) override { benchmark::DoNotOptimize(text); }
    void repaintNow() override {}
};

std::string& scratchDirectory() {
    static std::string directory;
    return directory;
}

struct GeneratedFile {
    std::string path;
    long long bytes = 0;
};

// Writes a copy of the file without its CR bytes; its size, or -1.
long long withoutCarriageReturns(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!in || !out) return -1;
    std::vector<char> piece(1 << 20);
    long long bytes = 0;
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        std::size_t kept = 0;
        for (std::size_t i = 0; i < got; ++i) {
            if (piece[i] != '\r') piece[kept++] = piece[i];
        }
        out.write(piece.data(), static_cast<std::streamsize>(kept));
        bytes += static_cast<long long>(kept);
    }
    return out ? bytes : -1;
}

// Each size is generated once per run, into a directory of this run's own;
// with lfOnly, the same catalog with LF line ends alone.
const GeneratedFile& generated(long entries, bool lfOnly = false) {
    static std::map<std::pair<long, bool>, GeneratedFile> files;
    auto found = files.find({entries, lfOnly});
    if (found != files.end()) return found->second;
    if (scratchDirectory().empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "morlevix-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) scratchDirectory() = pattern;
    }
    GeneratedFile file;
    file.path = scratchDirectory() + "/GEN" + std::to_string(entries) + (lfOnly ? "LF" : "") + ".CAT";
    if (lfOnly) {
        const GeneratedFile& crlf = generated(entries);
        file.bytes = crlf.bytes < 0 ? -1 : withoutCarriageReturns(crlf.path, file.path);
    } else {
        file.bytes = CatalogGenerator::write(file.path, entries);
    }
    return files.emplace(std::make_pair(entries, lfOnly), file).first->second;
}

void BM_OpenBuildClose(benchmark::State& state) {
    const long entries = static_cast<long>(state.range(0));
    const GeneratedFile& file = generated(entries);
    if (file.bytes < 0) {
        state.SkipWithError("cannot write the generated catalog");
        return;
    }
    QuietProgress progress;
    for (auto _ : state) {
        TCatalog catalog(CatalogGenerator::kTitle, file.path.c_str());
        if (!catalog.open(1, &progress) || catalog.entries().count() != entries) {
            state.SkipWithError("the generated catalog did not build");
            return;
        }
        catalog.close();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(file.bytes) * state.iterations());
    state.counters["MB"] =
        benchmark::Counter(static_cast<double>(file.bytes) * iterations / 1e6, benchmark::Counter::kIsRate);
    state.counters["entries"] =
        benchmark::Counter(static_cast<double>(entries) * iterations, benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(file.bytes) / 1e6;
}
BENCHMARK(BM_OpenBuildClose)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// grep -c '^\[' on the file; the seconds it took, or -1 when it did not
// count `expected` lines.
double grepSeconds(const std::string& path, long expected) {
    std::string output;
    const double seconds = greprun::seconds({"-c", "^\\[", path}, &output);
    return seconds >= 0 && std::atol(output.c_str()) == expected ? seconds : -1;
}

// The build and grep, one after the other on the same file in every
// iteration, so that both meet the same load on a shared machine; the
// medians of their times go to the table printed at the end.
struct Pairing {
    long entries = 0;
    long long bytes = 0;
    std::vector<double> build, grep;
};
std::map<std::string, Pairing>& pairings() {
    static std::map<std::string, Pairing> all;
    return all;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_BuildAgainstGrep(benchmark::State& state) {
    const long entries = static_cast<long>(state.range(0));
    const bool lfOnly = state.range(1) != 0;
    const GeneratedFile& file = generated(entries, lfOnly);
    if (file.bytes < 0) {
        state.SkipWithError("cannot write the generated catalog");
        return;
    }
    const std::string name = std::to_string(entries) + (lfOnly ? " LF" : " CR LF");
    Pairing& pairing = pairings()[name];
    pairing.entries = entries;
    pairing.bytes = file.bytes;
    QuietProgress progress;
    for (auto _ : state) {
        TCatalog catalog(CatalogGenerator::kTitle, file.path.c_str());
        const auto start = std::chrono::steady_clock::now();
        const bool built = catalog.open(1, &progress);
        const auto end = std::chrono::steady_clock::now();
        if (!built || catalog.entries().count() != entries) {
            state.SkipWithError("the generated catalog did not build");
            return;
        }
        state.PauseTiming();
        catalog.close();
        const double grep = grepSeconds(file.path, entries);
        state.ResumeTiming();
        if (grep < 0) {
            state.SkipWithError("grep could not be run");
            return;
        }
        pairing.build.push_back(std::chrono::duration<double>(end - start).count());
        pairing.grep.push_back(grep);
    }
    const double build = median(pairing.build);
    const double grep = median(pairing.grep);
    state.counters["build_ms"] = build * 1e3;
    state.counters["grep_ms"] = grep * 1e3;
    state.counters["build/grep"] = grep > 0 ? build / grep : 0;
    state.counters["ns/entry"] = build * 1e9 / static_cast<double>(entries);
    state.counters["MB/s"] = static_cast<double>(file.bytes) / build / 1e6;
}
BENCHMARK(BM_BuildAgainstGrep)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_BuildAgainstGrep)
    ->ArgsProduct({{1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Closing a built catalog, and the first larger allocation after it: a close
// that leaves the heap's free lists to be sorted out later shows in the
// second figure.
void BM_CloseAndNextAllocation(benchmark::State& state) {
    const long entries = static_cast<long>(state.range(0));
    const GeneratedFile& file = generated(entries);
    QuietProgress progress;
    double closeMs = 0, nextMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TCatalog catalog(CatalogGenerator::kTitle, file.path.c_str());
        if (!catalog.open(1, &progress) || catalog.entries().count() != entries) {
            state.SkipWithError("the generated catalog did not build");
            return;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        catalog.close();
        const auto closed = std::chrono::steady_clock::now();
        // Below the size the heap maps on its own, so it is served from the heap.
        void* next = std::malloc(100 << 10);
        benchmark::DoNotOptimize(next);
        const auto allocated = std::chrono::steady_clock::now();
        std::free(next);
        closeMs += std::chrono::duration<double, std::milli>(closed - start).count();
        nextMs += std::chrono::duration<double, std::milli>(allocated - closed).count();
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["close_ms"] = closeMs / runs;
    state.counters["next_alloc_ms"] = nextMs / runs;
}
BENCHMARK(BM_CloseAndNextAllocation)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The pairings as a table, after the benchmarks' own report.
void printPairings() {
    if (pairings().empty()) return;
    std::printf("\nindex build against grep -c '^\\[' (medians of paired runs; target build/grep <= 3):\n");
    std::printf("%-16s %10s %10s %11s %10s %10s\n", "catalog", "build ms", "grep ms", "build/grep", "ns/entry",
                "MB/s");
    for (const auto& [name, pairing] : pairings()) {
        const double build = median(pairing.build);
        const double grep = median(pairing.grep);
        std::printf("%-16s %10.2f %10.2f %11.2f %10.1f %10.0f\n", name.c_str(), build * 1e3, grep * 1e3,
                    grep > 0 ? build / grep : 0, build * 1e9 / static_cast<double>(pairing.entries),
                    static_cast<double>(pairing.bytes) / build / 1e6);
    }
    for (const auto& [name, pairing] : pairings()) {
        const double grep = median(pairing.grep);
        if (grep > 0) printTarget("catalog: index build / grep -c, " + name, median(pairing.build) / grep, 3, "x", 2);
    }
}

// The process's peak resident size so far, in bytes; -1 when unknown.
long long highWaterMark() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long long kilobytes = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) kilobytes = std::atoll(line + 6);
    }
    std::fclose(status);
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

// The child's side: prints the rise of the high-water mark over the build.
int measurePeak(const char* path) {
    QuietProgress progress;
    TCatalog catalog(CatalogGenerator::kTitle, path);
    const long long before = highWaterMark();
    const bool built = catalog.open(1, &progress);
    const long long after = highWaterMark();
    const long count = catalog.entries().count();
    catalog.close();
    if (!built || before < 0 || after < 0) return 1;
    std::printf("%lld %ld\n", after - before, count);
    return 0;
}

// Runs this program again on the file; the peak rise in bytes, or -1.
long long peakInFreshProcess(const std::string& path, long* count) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execl("/proc/self/exe", "morlevix-bench", "--peak-memory", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    char text[128] = {};
    std::size_t got = 0;
    ssize_t n;
    while (got < sizeof text - 1 && (n = read(pipeEnds[0], text + got, sizeof text - 1 - got)) > 0) {
        got += static_cast<std::size_t>(n);
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    long long rise = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text, "%lld %ld", &rise, count) != 2) {
        return -1;
    }
    return rise;
}

void BM_PeakMemory(benchmark::State& state) {
    const long entries = static_cast<long>(state.range(0));
    const GeneratedFile& file = generated(entries);
    long long rise = -1;
    long count = 0;
    for (auto _ : state) rise = peakInFreshProcess(file.path, &count);
    if (file.bytes <= 0 || rise < 0 || count != entries) {
        state.SkipWithError("the peak-memory measurement failed");
        return;
    }
    state.counters["file_MB"] = static_cast<double>(file.bytes) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(rise) / 1e6;
    state.counters["peak/file"] = static_cast<double>(rise) / static_cast<double>(file.bytes);
}
BENCHMARK(BM_PeakMemory)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0) return measurePeak(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    printPairings();
    benchmark::Shutdown();
    if (!scratchDirectory().empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratchDirectory(), ignored);
    }
    return 0;
}
