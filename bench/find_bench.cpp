// The Find window's speed, offscreen: from one typed key to the refilled
// results list (the query run on the index and up to 500 rows shown), over
// an index of 100 000 entries in 200 catalogs. Target: at most 50 ms. The
// exact count of each file: query too, which the window waits for apart
// from the list: at most 300 ms.
//
//   morlevix-find-bench [--corpus DIR [--cache DIR]] [benchmark options]
// With --corpus the catalogs of DIR are searched instead (the search bench's
// corpus, say, of 10 000 catalogs), their index kept in --cache DIR when
// given; the targets' names say which.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/CatalogGenerator.h"
#include "bench/TargetLine.h"
#include "framework/TApplication.h"
#include "framework/TMDIFrame.h"
#include "framework/testing/ControlSeams.h"
#include "framework/testing/TestSeams.h"
#include "resources/ProgramResources.h"
#include "search/Concordance.h"
#include "windows/TFindWnd.h"
#include "windows/TIdxWindow.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCatalogs = 200;
constexpr long kEntriesEach = 500;

struct World {
    fs::path root;
    TApplication* app = nullptr;
    TMDIFrame* frame = nullptr;
    TIdxWindow* index = nullptr;
    std::unique_ptr<search::Concordance> search;
    TFindWnd* find = nullptr;
};

World& world() {
    static World w;
    return w;
}

void makeCatalogs(const fs::path& dir) {
    fs::create_directories(dir);
    for (int i = 0; i < kCatalogs; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "C%03d.CAT", i);
        CatalogGenerator::write((dir / name).string(), kEntriesEach, CatalogGenerator::kDefaultSeed + i);
    }
}

// The query stands at `before`; the key typed makes it `before` + `key`.
void BM_KeystrokeToResults(benchmark::State& state, std::string before, char key) {
    World& w = world();
    TEdit& query = *w.find->query;
    long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        query.SetText(before.c_str());
        seams::runPending();
        state.ResumeTiming();
        seams::typeText(query.HWindow, std::string(1, key));
        seams::runPending();   // painting included
        rows = w.find->results->GetCount();
    }
    state.counters["rows"] = double(rows);
}

// The same query on the index alone, without the window: what the list costs
// is the difference.
void BM_QueryAlone(benchmark::State& state, std::string query) {
    long rows = 0;
    for (auto _ : state) rows = long(world().search->firstResults(query, search::Order::Relevance, false, 500).hits.size());
    state.counters["rows"] = double(rows);
}

// The exact count of the query's matches, which the window waits for apart
// from the list (counted on the index's own thread, in ranges of catalogs).
void BM_CountAlone(benchmark::State& state, std::string query) {
    long total = 0;
    for (auto _ : state) {
        const std::uint64_t ticket = world().search->countInBackground(query);
        std::optional<search::MatchCount> count;
        while (!(count = world().search->finishedCount(ticket))) std::this_thread::sleep_for(std::chrono::microseconds(200));
        total = count->total;
    }
    state.counters["matches"] = double(total);
}

// Keeps each benchmark's time (milliseconds) for the targets after the run;
// colours only on a terminal.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    TimesReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    std::string corpus, keptCache;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--corpus") && i + 1 < argc) corpus = fs::absolute(argv[++i]).string();
        else if (!std::strcmp(argv[i], "--cache") && i + 1 < argc) keptCache = fs::absolute(argv[++i]).string();
        else {
            std::fprintf(stderr, "usage: %s [--corpus DIR [--cache DIR]] [benchmark options]\n", argv[0]);
            return 2;
        }
    }
    if (!corpus.empty() && corpus.back() != '/') corpus += '/';
    char pattern[] = "/tmp/morlevix-find-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    World& w = world();
    w.root = pattern;
    fs::create_directories(w.root / "config");
    setenv("XDG_CONFIG_HOME", (w.root / "config").c_str(), 1);
    if (corpus.empty()) makeCatalogs(w.root / "cats");
    const std::string cats = corpus.empty() ? (w.root / "cats").string() + "/" : corpus;
    std::ofstream(w.root / "config" / "morlevix.ini") << "[General]\nCatDir=" << cats << "\n";

    InitWindowSystem(argc, argv);
    registerProgramResources();
    seams::answerBoxes([](const seams::BoxRecord&) { return IDOK; });
    seams::answerDialogs([](TWindowsObject&) { return IDOK; });
    TApplication app("Find bench", nullptr, nullptr, "", SW_SHOWNORMAL);
    w.app = &app;
    w.frame = new TMDIFrame("Find bench", "MAIN_MENU");
    app.MakeWindow(w.frame);
    ShowWindow(w.frame->HWindow, SW_SHOWNORMAL);
    w.index = new TIdxWindow(w.frame, "Available catalogs");
    app.MakeWindow(w.index);
    w.search = std::make_unique<search::Concordance>(keptCache.empty() ? (w.root / "cache").string() : keptCache);
    w.find = new TFindWnd(w.frame, *w.search, w.index);
    app.MakeWindow(w.find);
    w.search->waitForUpdate();
    SendMessage(w.find->HWindow, WM_TIMER, TFindWnd::pollTimer);
    seams::runPending();

    struct Case { const char* name; const char* before; char key; };
    const Case cases[] = {
        {"first letter (m)", "", 'm'},            // a prefix of many words: the first 500 of many
        {"second letter (mo)", "m", 'o'},
        {"whole word (modem)", "mode", 'm'},
        {"second word (small d)", "small ", 'd'},
        {"file name (file:zip)", "file:zi", 'p'},
        // file: beside words, and the names table's other ways.
        {"file name and word (file:zip modem)", "file:zip mode", 'm'},
        {"word and two letters of a name (modem file:zi)", "modem file:z", 'i'},
        {"word, a name excluded (-file:zip modem)", "-file:zip mode", 'm'},
        {"file extension (file:.exe)", "file:.ex", 'e'},
        {"two letters of a name (file:zi)", "file:z", 'i'},
        {"common word (disk)", "dis", 'k'},
        {"nothing found (zzzz)", "zzz", 'z'},
    };
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark(c.name, BM_KeystrokeToResults, std::string(c.before), c.key)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
        benchmark::RegisterBenchmark((std::string(c.name) + ", query alone").c_str(), BM_QueryAlone,
                                     std::string(c.before) + c.key)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
        if (std::strstr(c.name, "file:"))
            benchmark::RegisterBenchmark((std::string(c.name) + ", exact count").c_str(), BM_CountAlone,
                                         std::string(c.before) + c.key)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    }
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Case& c : cases) {
        const auto found = reporter.times.find(c.name);
        if (found != reporter.times.end())
            printTarget((corpus.empty() ? std::string("find: ") : "find " + corpus + ": ") + "keystroke to results, " + c.name,
                        found->second, 50, "ms");
        const auto counted = reporter.times.find(std::string(c.name) + ", exact count");
        if (counted != reporter.times.end())
            printTarget((corpus.empty() ? std::string("find: ") : "find " + corpus + ": ") + "exact count, " + c.name,
                        counted->second, 300, "ms");
    }

    DestroyWindow(w.frame->HWindow);
    seams::runPending();
    w.search.reset();
    std::error_code ignored;
    fs::remove_all(w.root, ignored);
    return 0;
}
