// The catalog windows' speed, offscreen:
//  - a 100 000-entry catalog opened in a catalog window, from the build
//    request to the filled and sorted list, against the index build alone
//    (and against the build writing its count into a real progress box),
//    also in rounds that pair the two one right after the other;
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
#include "bench/TargetLine.h"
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

// The paired rounds' median ratio, for the summary line.
double& pairedRatio() {
    static double ratio = 0;
    return ratio;
}

// One catalog window opened on the catalog and closed again: the build
// request's response (the build and the list's lines), the rest (the list
// put in order, the progress box's close, painting) and the close (the
// catalog's close, the list's lines and the window itself, and the first
// larger allocation after them, which pays for what a close left undone).
struct WindowRound {
    bool filled = false;
    double responseMs = 0, restMs = 0, closeMs = 0;
    double openMs() const { return responseMs + restMs; }
};

WindowRound openCatalogWindow(TCatalog& catalog) {
    using Clock = std::chrono::steady_clock;
    World& w = world();
    auto* window = new TCatalogWnd(w.frame, &catalog);
    w.app->MakeWindow(window);   // posts the build request
    const HWND handle = window->HWindow;

    WindowRound round;
    const auto start = Clock::now();
    MSG msg;
    while (PeekMessage(&msg)) {
        DispatchMessage(&msg);
        if (msg.message == WM_BUILDINDEX) break;
    }
    const auto built = Clock::now();
    seams::runPending();
    char first[256];
    window->list->GetString(0, first, sizeof first);   // the list in its sorted order
    benchmark::DoNotOptimize(first);
    const auto shown = Clock::now();
    round.responseMs = std::chrono::duration<double, std::milli>(built - start).count();
    round.restMs = std::chrono::duration<double, std::milli>(shown - built).count();
    round.filled = window->list->GetCount() == kEntries;

    const auto closing = Clock::now();
    DestroyWindow(handle);
    seams::runPending();
    void* next = std::malloc(100 << 10);
    benchmark::DoNotOptimize(next);
    std::free(next);
    round.closeMs = std::chrono::duration<double, std::milli>(Clock::now() - closing).count();
    return round;
}

void BM_CatalogWindowOpen(benchmark::State& state) {
    TCatalog catalog(CatalogGenerator::kTitle, bigCatalog().c_str());
    double responseMs = 0, restMs = 0, closeMs = 0;
    for (auto _ : state) {
        const WindowRound round = openCatalogWindow(catalog);
        state.SetIterationTime(round.openMs() / 1000);
        if (!round.filled) {
            state.SkipWithError("the list was not filled");
            return;
        }
        responseMs += round.responseMs;
        restMs += round.restMs;
        closeMs += round.closeMs;
    }
    state.counters["entries"] = double(kEntries);
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["response_ms"] = responseMs / runs;
    state.counters["rest_ms"] = restMs / runs;
    state.counters["close_ms"] = closeMs / runs;
}

// The window's open and the build alone, one right after the other in every
// round, the order turned each round: the machine's speed, which drifts
// between two benchmarks run seconds apart, is then the same for both halves
// of a pair. The counters are the quartiles of the rounds' ratios, and the
// medians of the rounds that built alone first and that opened first.
void BM_CatalogWindowOpenPaired(benchmark::State& state) {
    const std::string& path = bigCatalog();
    TCatalog windowCatalog(CatalogGenerator::kTitle, path.c_str());
    QuietProgress progress;
    auto buildAlone = [&] {
        const auto start = std::chrono::steady_clock::now();
        TCatalog catalog(CatalogGenerator::kTitle, path.c_str());
        const bool built = catalog.open(1, &progress) && catalog.entries().count() == kEntries;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        catalog.close();
        return built ? ms : -1;
    };
    std::vector<double> ratios, aloneFirst, openFirst;
    for (auto _ : state) {
        double aloneMs;
        WindowRound round;
        if (ratios.size() % 2 == 0) {
            aloneMs = buildAlone();
            round = openCatalogWindow(windowCatalog);
        } else {
            round = openCatalogWindow(windowCatalog);
            aloneMs = buildAlone();
        }
        const double openMs = round.openMs();
        state.SetIterationTime((aloneMs + openMs) / 1000);
        if (aloneMs < 0 || !round.filled) {
            state.SkipWithError("the generated catalog did not build or the list was not filled");
            return;
        }
        ((ratios.size() % 2 == 0) ? aloneFirst : openFirst).push_back(openMs / aloneMs);
        ratios.push_back(openMs / aloneMs);
    }
    auto quantile = [](std::vector<double> v, double q) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[std::size_t(q * double(v.size() - 1) + 0.5)];
    };
    state.counters["alone_first"] = quantile(aloneFirst, 0.5);
    state.counters["open_first"] = quantile(openFirst, 0.5);
    state.counters["ratio_p25"] = quantile(ratios, 0.25);
    state.counters["ratio_median"] = quantile(ratios, 0.5);
    state.counters["ratio_p75"] = quantile(ratios, 0.75);
    pairedRatio() = quantile(ratios, 0.5);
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
BENCHMARK(BM_CatalogWindowOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(BM_CatalogWindowOpenPaired)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseManualTime();
BENCHMARK(BM_IndexWindowFill)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DetailWindowOpen)->Arg(64)->Arg(32766)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints the ratio of the window's open to the index build alone at the end.
// Colours only on a terminal: into a pipe or a log they are noise.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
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
        if (alone > 0 && window > 0) {
            std::printf("catalog window open / index build alone = %.2f (target <= 1.3)\n",
                        window / alone);
            printTarget("gui: catalog window open / index build alone", window / alone, 1.3, "x", 2);
        }
        if (pairedRatio() > 0) {
            std::printf("catalog window open / index build alone, paired rounds, median = %.2f (target <= 1.3)\n",
                        pairedRatio());
            printTarget("gui: catalog window open / index build alone, paired median", pairedRatio(), 1.3, "x", 2);
        }
        if (scanRatio() > 0) {
            std::printf("index window fill of %d catalogs / grep -l -m1 '^LIB' = %.2f (target <= 1.5)\n",
                        kCatalogs, scanRatio());
            printTarget("gui: index window fill of " + std::to_string(kCatalogs) + " catalogs / grep -l -m1", scanRatio(),
                        1.5, "x", 2);
        }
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
