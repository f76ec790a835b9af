// The catalog windows' speed, offscreen:
//  - a 100 000-entry catalog opened in a catalog window, from the build
//    request to the filled and sorted list, against the index build alone
//    (and against the build writing its count into a real progress box);
//  - the index window filled from a directory of 2 000 catalogs;
//  - a detail window on a description of 32 766 characters.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "framework/TApplication.h"
#include "framework/TDialog.h"
#include "framework/TMDIFrame.h"
#include "framework/testing/TestSeams.h"
#include "bench/CatalogGenerator.h"
#include "bench/GrepRun.h"
#include "catalog/ProgressView.h"
#include "catalog/TCatalog.h"
#include "resources/ProgramResources.h"
#include "windows/HandOver.h"
#include "windows/TCatalogWnd.h"
#include "windows/TDetailWnd.h"
#include "windows/TIdxWindow.h"

namespace {

namespace fs = std::filesystem;

constexpr long kEntries = 100000;
constexpr int kCatalogs = 2000;

class QuietProgress : public ProgressView {
public:
    void setItemText(int, const char* text) override { benchmark::DoNotOptimize(text); }
    void repaintNow() override {}
};

struct World {
    fs::path root;
    std::string bigCatalog;
    TApplication* app = nullptr;
    TMDIFrame* frame = nullptr;
};

World& world() {
    static World w;
    return w;
}

const std::string& bigCatalog() {
    World& w = world();
    if (w.bigCatalog.empty()) {
        w.bigCatalog = (w.root / "GEN100K.CAT").string();
        CatalogGenerator::write(w.bigCatalog, kEntries);
    }
    return w.bigCatalog;
}

// A directory of small catalogs, each with a title of its own.
fs::path catalogDirectory() {
    const fs::path dir = world().root / "many";
    if (fs::exists(dir)) return dir;
    fs::create_directories(dir);
    CatalogGenerator generator;
    for (int i = 0; i < kCatalogs; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "C%05d.CAT", i);
        std::ofstream out(dir / name, std::ios::binary);
        out << "Captured listing\r\nLIB " << i << "  \"Library number " << (kCatalogs - i) << "\"\r\n\r\n";
        for (int e = 0; e < 3; ++e) out << generator.nextEntry();
    }
    return dir;
}

void BM_IndexBuildAlone(benchmark::State& state) {
    const std::string& path = bigCatalog();
    QuietProgress progress;
    for (auto _ : state) {
        TCatalog catalog(CatalogGenerator::kTitle, path.c_str());
        if (!catalog.open(1, &progress) || catalog.entries().count() != kEntries) {
            state.SkipWithError("the generated catalog did not build");
            return;
        }
        state.PauseTiming();
        catalog.close();
        state.ResumeTiming();
    }
    state.counters["entries"] = double(kEntries);
}

void BM_CatalogWindowOpen(benchmark::State& state) {
    const std::string& path = bigCatalog();
    World& w = world();
    TCatalog catalog(CatalogGenerator::kTitle, path.c_str());
    double responseMs = 0, restMs = 0, closeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* window = new TCatalogWnd(w.frame, &catalog);
        w.app->MakeWindow(window);   // posts the build request
        const HWND handle = window->HWindow;
        state.ResumeTiming();

        // The build request's response (the build and the list's lines), then
        // the rest: the list put in order, the progress box's close, painting.
        const auto start = std::chrono::steady_clock::now();
        MSG msg;
        while (PeekMessage(&msg)) {
            DispatchMessage(&msg);
            if (msg.message == WM_BUILDINDEX) break;
        }
        const auto built = std::chrono::steady_clock::now();
        seams::runPending();
        char first[256];
        window->list->GetString(0, first, sizeof first);   // the list in its sorted order
        benchmark::DoNotOptimize(first);
        const auto shown = std::chrono::steady_clock::now();
        responseMs += std::chrono::duration<double, std::milli>(built - start).count();
        restMs += std::chrono::duration<double, std::milli>(shown - built).count();

        state.PauseTiming();
        if (window->list->GetCount() != kEntries) {
            state.SkipWithError("the list was not filled");
            return;
        }
        // The window's close (outside the timed open): the catalog's close,
        // the list's lines and the window itself, and the first larger
        // allocation after them, which pays for what a close left undone.
        const auto closing = std::chrono::steady_clock::now();
        DestroyWindow(handle);
        seams::runPending();
        void* next = std::malloc(100 << 10);
        benchmark::DoNotOptimize(next);
        std::free(next);
        closeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - closing).count();
        state.ResumeTiming();
    }
    state.counters["entries"] = double(kEntries);
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["response_ms"] = responseMs / runs;
    state.counters["rest_ms"] = restMs / runs;
    state.counters["close_ms"] = closeMs / runs;
}

// The index build writing its count into a real progress box.
void BM_IndexBuildWithProgressBox(benchmark::State& state) {
    const std::string& path = bigCatalog();
    World& w = world();
    TDialog* box = new TDialog(w.frame, "DLG_BLDINDEX");
    if (!w.app->MakeWindow(box)) {
        state.SkipWithError("no progress box");
        return;
    }
    ShowWindow(box->HWindow, SW_SHOWNORMAL);
    ProgressBox progress;
    for (auto _ : state) {
        progress.attach(box->HWindow);
        TCatalog catalog(CatalogGenerator::kTitle, path.c_str());
        if (!catalog.open(1, &progress) || catalog.entries().count() != kEntries) {
            state.SkipWithError("the generated catalog did not build");
            return;
        }
        progress.flush();
        state.PauseTiming();
        catalog.close();
        state.ResumeTiming();
    }
    state.counters["repaints"] = progress.repaints();
    DestroyWindow(box->HWindow);
    seams::runPending();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The index window's fill against grep, medians of paired runs.
double& scanRatio() {
    static double ratio = 0;
    return ratio;
}

void BM_IndexWindowFill(benchmark::State& state) {
    World& w = world();
    const fs::path dir = catalogDirectory();
    const std::string setting = dir.string() + "/";
    {
        std::ofstream ini(w.root / "config" / "morlevix.ini", std::ios::trunc);
        ini << "[General]\nCatDir=" << setting << "\n";
    }
    auto* index = new TIdxWindow(w.frame, "Available catalogs");
    w.app->MakeWindow(index);
    seams::runPending();
    // Paired in every iteration with grep -l -m1 '^LIB' over the same files,
    // which finds the same header lines.
    std::vector<std::string> grepArguments{"-l", "-m1", "^LIB"};
    for (const auto& file : fs::directory_iterator(dir)) grepArguments.push_back(file.path().string());
    std::vector<double> fills, greps;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        index->collectCatalogs();
        char first[256];
        index->list->GetString(0, first, sizeof first);
        benchmark::DoNotOptimize(first);
        fills.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (index->list->GetCount() != kCatalogs) {
            state.SkipWithError("the index was not filled");
            return;
        }
        state.PauseTiming();
        std::string listed;
        const double grep = greprun::seconds(grepArguments, &listed);
        state.ResumeTiming();
        if (grep < 0 || std::count(listed.begin(), listed.end(), '\n') != kCatalogs) {
            state.SkipWithError("grep did not list every catalog");
            return;
        }
        greps.push_back(grep);
    }
    state.counters["catalogs"] = double(kCatalogs);
    const double fill = median(fills), grep = median(greps);
    state.counters["fill_ms"] = fill * 1e3;
    state.counters["grep_ms"] = grep * 1e3;
    state.counters["fill/grep"] = grep > 0 ? fill / grep : 0;
    scanRatio() = grep > 0 ? fill / grep : 0;
    DestroyWindow(index->HWindow);
    seams::runPending();
}

void BM_DetailWindowOpen(benchmark::State& state) {
    World& w = world();
    const int lineLength = int(state.range(0));
    std::string description;
    while (description.size() < 32766) {
        std::string line(std::size_t(lineLength), 'x');
        for (std::size_t i = 7; i < line.size(); i += 8) line[i] = ' ';
        description += line;
        if (lineLength < 32766) description += '\n';
    }
    description.resize(32766);
    CatalogEntry entry(" Long one\n", " LONG\n", "LONG.ZIP", " 1", " 2", " 03-Mar-93\n", "[1,2]",
                       description.c_str());
    for (auto _ : state) {
        auto* window = new TDetailWnd(w.frame, &entry);
        w.app->MakeWindow(window);
        seams::runPending();
        state.PauseTiming();
        DestroyWindow(window->HWindow);
        seams::runPending();
        state.ResumeTiming();
    }
    state.counters["lines"] = double(32766 / (lineLength + 1) + 1);
}

BENCHMARK(BM_IndexBuildAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_IndexBuildWithProgressBox)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CatalogWindowOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_IndexWindowFill)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DetailWindowOpen)->Arg(64)->Arg(32766)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints the ratio of the window's open to the index build alone at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // One time per benchmark: the plain runs', or their mean when repeated.
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (run.run_type == Run::RT_Aggregate && !mean) continue;
            times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double alone = timeOf("BM_IndexBuildAlone");
        const double window = timeOf("BM_CatalogWindowOpen");
        if (alone > 0 && window > 0)
            std::printf("catalog window open / index build alone = %.2f (target <= 1.3)\n",
                        window / alone);
        if (scanRatio() > 0)
            std::printf("index window fill of %d catalogs / grep -l -m1 '^LIB' = %.2f (target <= 1.5)\n",
                        kCatalogs, scanRatio());
    }

private:
    double timeOf(const std::string& name) const {
        auto found = times_.find(name);
        return found == times_.end() ? 0 : found->second;
    }
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    char pattern[] = "/tmp/morlevix-gui-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    World& w = world();
    w.root = pattern;
    fs::create_directories(w.root / "config");
    setenv("XDG_CONFIG_HOME", (w.root / "config").c_str(), 1);

    InitWindowSystem(argc, argv);
    registerProgramResources();
    seams::answerBoxes([](const seams::BoxRecord&) { return IDOK; });
    seams::answerDialogs([](TWindowsObject&) { return IDOK; });
    TApplication app("GUI bench", nullptr, nullptr, "", SW_SHOWNORMAL);
    w.app = &app;
    w.frame = new TMDIFrame("GUI bench", "MAIN_MENU");
    app.MakeWindow(w.frame);
    ShowWindow(w.frame->HWindow, SW_SHOWNORMAL);
    seams::runPending();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    DestroyWindow(w.frame->HWindow);
    seams::runPending();
    std::error_code ignored;
    fs::remove_all(w.root, ignored);
    return 0;
}
