// The catalog model's speed and memory: open, index build and close of
// generated catalogs of 1 000, 10 000 and 100 000 entries.
//
// Peak memory is measured in a fresh process per catalog (this program run
// again with --peak-memory FILE), since a process's high-water mark never
// falls: the child reads VmHWM before the open and after the build.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "bench/CatalogGenerator.h"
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

// Each size is generated once per run, into a directory of this run's own.
const GeneratedFile& generated(long entries) {
    static std::map<long, GeneratedFile> files;
    auto found = files.find(entries);
    if (found != files.end()) return found->second;
    if (scratchDirectory().empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "morlevix-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) scratchDirectory() = pattern;
    }
    GeneratedFile file;
    file.path = scratchDirectory() + "/GEN" + std::to_string(entries) + ".CAT";
    file.bytes = CatalogGenerator::write(file.path, entries);
    return files.emplace(entries, file).first->second;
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
BENCHMARK(BM_PeakMemory)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0) return measurePeak(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!scratchDirectory().empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratchDirectory(), ignored);
    }
    return 0;
}
