// The catalog windows' speed, offscreen:
//  - a 100 000-entry catalog opened in a catalog window, from the build
//    request to the filled and sorted list, against the index build alone
//    (and against the build writing its count into a real progress box),
//    also in rounds that pair the two one right after the other;
//  - the index window filled from a directory of 2 000 catalogs;
//  - a detail window on a description of 32 766 characters;
//  - the program's quit, a whole process from File > Exit to its end, with a
//    million-entry catalog open and with the Find window open on an
//    up-to-date concordance of 2 000 catalogs.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/TMainFrame.h"
#include "app/TViewerApp.h"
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
#include "search/Concordance.h"
#include "windows/HandOver.h"
#include "windows/TCatalogWnd.h"
#include "windows/TDetailWnd.h"
#include "windows/TIdxWindow.h"

namespace {

namespace fs = std::filesystem;

constexpr long kEntries = 100000;
constexpr int kCatalogs = 2000;
constexpr long kQuitEntries = 1000000;
constexpr const char* kQuitChild = "--quit-child";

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

// The quit, a whole process each round: the bench runs itself as the program
// (the viewer's own frame and application, the splash's seconds passed at
// once) in a scene of its own, which stamps the moment it takes File > Exit
// and the moments its loop and its application have ended; the quit ends when
// the bench sees the process gone. The scenes: a million-entry catalog named
// at start, as the desktop names it, its list full; and the Find window open
// on an up-to-date concordance of 2 000 catalogs.
long long monotonicNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

constexpr UINT WM_QUITROUND = WM_USER + 310;

void stamp(int report, const char* what, long long value = monotonicNs()) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s %lld\n", what, value);
    if (write(report, line, std::size_t(n)) != n) std::perror("quit child");
}

class QuitFrame : public TMainFrame {
public:
    // find: the Find window opens once the splash has gone; waitForIndex: the
    // quit waits for the concordance to be up to date, else comes at once.
    QuitFrame(int report, bool find, bool waitForIndex, bool firstPass)
        : TMainFrame("Quorvane Catalog viewer"), report_(report), find_(find), waitForIndex_(waitForIndex),
          firstPass_(firstPass) {
        Respond(WM_FIRST + WM_SHOWSPLASH, &QuitFrame::showSplash);
        Respond(WM_FIRST + WM_QUITROUND, &QuitFrame::quitRound);
    }

    void showSplash(RTMessage msg) {
        TMainFrame::WMShowSplash(msg);
        // Put off until set-up is over, when it comes again.
        if (splashHandle() == 0) return;
        if (find_) {
            TMessage findAll;
            findAll.Receiver = HWindow;
            findAll.Message = CM_FIRST + CM_FINDALL;
            Dispatch(findAll);
        }
        PostMessage(HWindow, WM_QUITROUND, 0, 0);
    }

    // Once the splash has gone, every catalog's list is full and the
    // concordance is up to date: File > Exit.
    void quitRound(RTMessage) {
        long shown = 0;
        bool ready = !IsWindow(splashHandle());
        for (TWindowsObject* child : Children()) {
            auto* window = dynamic_cast<TCatalogWnd*>(child);
            if (!window || !IsWindow(window->HWindow)) continue;
            const long lines = window->list->GetCount();
            ready = ready && window->catalog && lines != 0 && lines == window->catalog->entries().count();
            shown += lines;
        }
        long indexed = 0;
        if (firstPass_) {
            // Midway through writing the catalog, so the pass has rows to undo.
            const search::Concordance* c = concordance();
            const search::Status now = c ? c->status() : search::Status{};
            ready = ready && now.indexing && now.entries > 0 && now.entriesWritten * 3 >= now.entries;
            if (ready) indexed = -2;
        } else if (find_) {
            ready = ready && findWindow() && concordance() && !(waitForIndex_ && concordance()->indexing());
            if (ready) indexed = concordance()->indexing() ? -2 : concordance()->entries();
        }
        if (!ready) {
            usleep(2000);   // the build's and the concordance's threads go on meanwhile
            PostMessage(HWindow, WM_QUITROUND, 0, 0);
            return;
        }
        stamp(report_, "shown", shown);
        stamp(report_, "indexed", indexed);
        stamp(report_, "exit");
        TMessage exit;
        exit.Receiver = HWindow;
        exit.Message = CM_FIRST + CM_EXIT;
        Dispatch(exit);
    }

private:
    int report_;
    bool find_, waitForIndex_;
    bool firstPass_;
};

class QuitApp : public TViewerApp {
public:
    QuitApp(int report, const std::string& scene, std::vector<std::string> files)
        : TViewerApp("Quorvane catalog viewer", nullptr, nullptr, "", SW_SHOWNORMAL), report_(report), scene_(scene) {
        openOnStart(std::move(files));
    }
    void InitMainWindow() override {
        MainWindow = new QuitFrame(report_, scene_ == "find" || scene_ == "find-at-once", scene_ == "find",
                                   scene_ == "first-pass");
    }

private:
    int report_;
    std::string scene_;
};

// argv: the bench, --quit-child, the descriptor to stamp on, the scene
// ("files", "find", "find-at-once" or "first-pass"), the files to name at start.
int quitChild(int argc, char** argv) {
    const int report = std::atoi(argv[2]);
    InitWindowSystem(1, argv);
    registerProgramResources();
    seams::useTestClock(100000);
    seams::answerBoxes([](const seams::BoxRecord&) { return IDOK; });
    seams::answerDialogs([](TWindowsObject&) { return IDOK; });
    int status;
    {
        QuitApp app(report, argv[3], std::vector<std::string>(argv + 4, argv + argc));
        app.Run();
        stamp(report, "loop");
        status = app.Status;
    }
    stamp(report, "app");
    return status;
}

// A scene's catalogs directory, settings folder and cache folder.
struct QuitScene {
    fs::path catalogs, config, cache;
    std::vector<std::string> files;   // named at start
    const char* kind = "files";       // the child's scene
    bool freshCache = false;          // each round starts with no concordance
};

QuitScene makeScene(const std::string& name) {
    QuitScene scene;
    const fs::path home = world().root / name;
    scene.catalogs = home / "cats";
    scene.config = home / "config";
    scene.cache = home / "cache";
    for (const fs::path& dir : {scene.catalogs, scene.config, scene.cache}) fs::create_directories(dir);
    std::ofstream ini(scene.config / "morlevix.ini", std::ios::trunc);
    ini << "[General]\nCatDir=" << scene.catalogs.string() << "/\n";
    return scene;
}

const QuitScene& millionScene() {
    static QuitScene scene;
    if (scene.files.empty()) {
        scene = makeScene("million");
        const std::string catalog = (scene.catalogs / "GEN1M.CAT").string();
        CatalogGenerator::write(catalog, kQuitEntries);
        scene.files.push_back(catalog);
    }
    return scene;
}

// A million-entry catalog in the catalogs folder, never indexed: the
// start's pass is writing it when File > Exit comes.
const QuitScene& firstPassScene() {
    static QuitScene scene;
    if (scene.catalogs.empty()) {
        scene = makeScene("firstpass");
        CatalogGenerator::write((scene.catalogs / "GEN1M.CAT").string(), kQuitEntries);
        scene.kind = "first-pass";
        scene.freshCache = true;
    }
    return scene;
}

// The search bench's corpus: 2 000 catalogs of 500 entries.
const QuitScene& concordanceScene() {
    static QuitScene scene;
    if (scene.catalogs.empty()) {
        scene = makeScene("concordance");
        for (int i = 0; i < kCatalogs; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "GEN%05d.CAT", i);
            CatalogGenerator::write((scene.catalogs / name).string(), 500,
                                    CatalogGenerator::kDefaultSeed + std::uint64_t(i));
        }
        scene.kind = "find";
    }
    return scene;
}

// One round: the stamps read back, in milliseconds after File > Exit, and the
// process's end; endMs negative when the round failed.
struct QuitRound {
    long shown = -1, indexed = -1;
    double loopMs = -1, appMs = -1, endMs = -1;
};

QuitRound quitOnce(const QuitScene& scene) {
    QuitRound round;
    if (scene.freshCache) {
        fs::remove_all(scene.cache);
        fs::create_directories(scene.cache);
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return round;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> arguments{self, kQuitChild, std::to_string(pipeEnds[1]), scene.kind};
    arguments.insert(arguments.end(), scene.files.begin(), scene.files.end());
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment{"XDG_CONFIG_HOME=" + scene.config.string(),
                                         "XDG_CACHE_HOME=" + scene.cache.string()};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0 && std::strncmp(*e, "XDG_CACHE_HOME=", 15) != 0)
            environment.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return round;
    }
    std::string stamps;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) break;
        stamps.append(buffer, std::size_t(n));
    }
    int status = 0;
    waitpid(child, &status, 0);
    const long long ended = monotonicNs();
    close(pipeEnds[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return round;

    std::map<std::string, long long> at;
    std::istringstream lines(stamps);
    for (std::string what; lines >> what;) lines >> at[what];
    if (!at.count("exit")) return round;
    auto after = [&](const char* what) { return at.count(what) ? double(at[what] - at["exit"]) / 1e6 : -1.0; };
    round.shown = long(at["shown"]);
    round.indexed = long(at["indexed"]);
    round.loopMs = after("loop");
    round.appMs = after("app");
    round.endMs = double(ended - at["exit"]) / 1e6;
    return round;
}

// Each scene's median quit, for the summary lines.
std::map<std::string, double>& quitMs() {
    static std::map<std::string, double> ms;
    return ms;
}

void quitRounds(benchmark::State& state, const QuitScene& scene, const std::string& name,
                bool (*shownWell)(const QuitRound&)) {
    std::vector<double> ends, loops, apps;
    int whileIndexing = 0;
    for (auto _ : state) {
        const QuitRound round = quitOnce(scene);
        if (round.indexed == -2) ++whileIndexing;
        if (round.endMs < 0 || !shownWell(round)) {
            state.SkipWithError("the program did not show what it should or did not quit cleanly");
            return;
        }
        state.SetIterationTime(round.endMs / 1000);
        ends.push_back(round.endMs);
        loops.push_back(round.loopMs);
        apps.push_back(round.appMs);
    }
    state.counters["loop_ended_ms"] = median(loops);
    state.counters["app_ended_ms"] = median(apps);
    state.counters["process_ended_ms"] = median(ends);
    if (whileIndexing) state.counters["quits_while_indexing"] = whileIndexing;
    quitMs()[name] = median(ends);
}

void BM_QuitWithMillionEntryCatalog(benchmark::State& state) {
    quitRounds(state, millionScene(), "quit with a million-entry catalog open",
               [](const QuitRound& r) { return r.shown == kQuitEntries; });
    state.counters["entries"] = double(kQuitEntries);
}

void BM_QuitWithWarmConcordance(benchmark::State& state) {
    const QuitScene& scene = concordanceScene();
    // The first start builds the concordance; the rounds find it up to date.
    if (quitOnce(scene).indexed != 500L * kCatalogs) {
        state.SkipWithError("the concordance was not built");
        return;
    }
    quitRounds(state, scene, "quit with the Find window open on a warm concordance of 2 000 catalogs",
               [](const QuitRound& r) { return r.indexed == 500L * kCatalogs; });
    state.counters["catalogs"] = double(kCatalogs);
}

// The same, File > Exit taken as soon as the Find window has opened, while
// the concordance checks every catalog against its files.
void BM_QuitWhileConcordanceChecks(benchmark::State& state) {
    QuitScene scene = concordanceScene();
    if (quitOnce(scene).indexed != 500L * kCatalogs) {
        state.SkipWithError("the concordance was not built");
        return;
    }
    scene.kind = "find-at-once";
    quitRounds(state, scene, "quit with the Find window just opened on a warm concordance of 2 000 catalogs",
               [](const QuitRound& r) { return r.indexed != -1; });
    state.counters["catalogs"] = double(kCatalogs);
}

void BM_QuitDuringFirstPass(benchmark::State& state) {
    quitRounds(state, firstPassScene(), "quit during the first pass over a million-entry catalog",
               [](const QuitRound& r) { return r.indexed == -2; });
    state.counters["entries"] = double(kQuitEntries);
}

BENCHMARK(BM_IndexBuildAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_IndexBuildWithProgressBox)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CatalogWindowOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(BM_CatalogWindowOpenPaired)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseManualTime();
BENCHMARK(BM_IndexWindowFill)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DetailWindowOpen)->Arg(64)->Arg(32766)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_QuitWithMillionEntryCatalog)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();
BENCHMARK(BM_QuitWithWarmConcordance)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();
BENCHMARK(BM_QuitWhileConcordanceChecks)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();
BENCHMARK(BM_QuitDuringFirstPass)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();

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
        for (const auto& [scene, ms] : quitMs()) {
            std::printf("%s = %.1f ms (target <= 200 ms)\n", scene.c_str(), ms);
            printTarget("gui: " + scene, ms, 200, "ms");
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
    if (argc >= 4 && std::strcmp(argv[1], kQuitChild) == 0) return quitChild(argc, argv);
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
