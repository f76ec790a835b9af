// The user's own files beside the search bench's corpus (2 000 catalogs of
// 500 entries unless told otherwise): 100 000 files in 1 000 folders, a
// quarter named as entries and of their size, a quarter named as entries
// but of another size, half no catalog knows. Measured:
//   have:no's and have:same's first 500 results, and one catalog's have:no
//     sorted by downloads, p95 of the rounds; target 50 ms (the whole
//     corpus's have:no by downloads is shown beside, without one);
//   the longest wait of a search on the calling thread while the worker
//     walks the folders from nothing; target 50 ms;
//   the files window's list at a keystroke, the first 500 files of a name
//     filter with their entries, p95; target 50 ms;
//   morlevix --which of 1 000 names, whole process, median; target 0.5 s.
// Every verdict is also printed as `TARGET name|figure|target|met`.
//
//   morlevix-ownfiles-bench [--catalogs N] [--entries N] [--files N] [--corpus DIR]
//                           [--cache DIR] [--rounds N]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "bench/CatalogGenerator.h"
#include "bench/TargetLine.h"
#include "search/Concordance.h"

#ifndef MORLEVIX_PROGRAM
#define MORLEVIX_PROGRAM "morlevix"
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

struct Verdict {
    std::string name;
    double ms, targetMs;
};
std::vector<Verdict> verdicts;

void verdict(const std::string& name, double ms, double targetMs) {
    verdicts.push_back({name, ms, targetMs});
    std::printf("%-52s %9.1f ms (target <= %.0f ms)%s\n", name.c_str(), ms, targetMs, ms <= targetMs ? "" : "  OVER");
}

// A whole process with its output thrown away; its time in ms and status.
std::pair<double, int> wholeProcess(const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t child = 0;
    std::pair<double, int> result{-1, -1};
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        result = {msSince(start), WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

std::string catalogName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "GEN%05d.CAT", i);
    return name;
}

struct Named {
    std::string file;
    long long bytes;
};

// Entries' names and sizes, read from the index's database, every step-th.
std::vector<Named> entryNames(const std::string& database, long wanted) {
    std::vector<Named> names;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return names;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT DISTINCT file, tbytes FROM entries WHERE tbytes IS NOT NULL AND file <> '' "
                           "ORDER BY random() LIMIT ?1", -1, &s, nullptr);
    sqlite3_bind_int64(s, 1, wanted);
    while (sqlite3_step(s) == SQLITE_ROW)
        names.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_int64(s, 1)});
    sqlite3_finalize(s);
    sqlite3_close(db);
    return names;
}

// The files: known names of the entry's size, of another size, and unknown ones.
bool makeFiles(const std::string& root, const std::vector<Named>& known, long files, int folders) {
    std::vector<std::string> dirs;
    for (int i = 0; i < folders; ++i) dirs.push_back(root + "/DISK" + std::to_string(i % 10) + "/SUB" + std::to_string(i));
    for (const std::string& dir : dirs) fs::create_directories(dir);
    for (long i = 0; i < files; ++i) {
        std::string name;
        long long size;
        if (i < files / 2 && static_cast<std::size_t>(i) < known.size()) {
            name = known[static_cast<std::size_t>(i)].file;
            size = known[static_cast<std::size_t>(i)].bytes + (i % 2);   // odd ones another size
        } else {
            char unknown[32];
            std::snprintf(unknown, sizeof unknown, "MINE%06ld.TXT", i);
            name = unknown;
            size = 100 + i % 5000;
        }
        if (name.find('/') != std::string::npos) continue;
        const std::string path = dirs[static_cast<std::size_t>(i % folders)] + "/" + name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ftruncate(fd, size) != 0) return false;
        close(fd);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int catalogs = 2000, rounds = 20;
    long entries = 500, files = 100000;
    std::string corpus, keptCache;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--catalogs" && i + 1 < argc) catalogs = std::atoi(argv[++i]);
        else if (a == "--entries" && i + 1 < argc) entries = std::atol(argv[++i]);
        else if (a == "--files" && i + 1 < argc) files = std::atol(argv[++i]);
        else if (a == "--corpus" && i + 1 < argc) corpus = argv[++i];
        else if (a == "--cache" && i + 1 < argc) keptCache = argv[++i];
        else if (a == "--rounds" && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else if (a.rfind("--benchmark", 0) == 0) {}
        else {
            std::fprintf(stderr,
                         "usage: %s [--catalogs N] [--entries N] [--files N] [--corpus DIR] [--cache DIR] [--rounds N]\n",
                         argv[0]);
            return 2;
        }
    }
    if (catalogs < 1 || entries < 1 || files < 2 || rounds < 1) return 2;
    const std::string scratch = (fs::temp_directory_path() / ("morlevix-ownfiles-bench-" + std::to_string(getpid()))).string();
    fs::create_directories(scratch);
    if (corpus.empty()) corpus = scratch + "/cats";
    corpus = fs::absolute(corpus).string();
    if (corpus.back() != '/') corpus += '/';
    fs::create_directories(corpus);
    for (int i = 0; i < catalogs; ++i) {
        const std::string path = corpus + catalogName(i);
        if (!fs::exists(path) &&
            CatalogGenerator::write(path, entries, CatalogGenerator::kDefaultSeed + static_cast<std::uint64_t>(i)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const std::string cache = keptCache.empty() ? scratch + "/cache" : fs::absolute(keptCache).string();
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    const std::string tree = scratch + "/mine";

    auto start = Clock::now();
    search::Concordance index(cache + "/morlevix");
    index.setOwnFolders({});
    index.update(corpus);
    std::printf("corpus %s: %ld entries, index up to date in %.1f s\n", corpus.c_str(), index.entries(),
                msSince(start) / 1000);
    const std::vector<Named> known = entryNames(index.databasePath(), files / 2);
    start = Clock::now();
    if (!makeFiles(tree, known, files, 1000)) {
        std::fprintf(stderr, "cannot make the files in %s\n", tree.c_str());
        return 1;
    }
    std::printf("%ld files made in %s in %.1f s (%zu named as entries)\n", files, tree.c_str(),
                msSince(start) / 1000, known.size());

    // The walk from nothing on the worker, while this thread searches on.
    index.setOwnFolders({tree});
    std::vector<double> waits;
    start = Clock::now();
    index.updateInBackground(corpus);
    while (index.indexing()) {
        const auto asked = Clock::now();
        (void)index.firstResults("have:no", search::Order::Relevance, false, 500);
        (void)index.status();
        waits.push_back(msSince(asked));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double walkMs = msSince(start);
    std::printf("walked from nothing on the worker in %.1f ms, %zu searches meanwhile\n", walkMs, waits.size());
    verdict("search wait while the worker walks (longest)", waits.empty() ? 0 : *std::max_element(waits.begin(), waits.end()), 50);
    start = Clock::now();
    index.update(corpus);
    std::printf("index and folders checked again, nothing changed: %.1f ms\n", msSince(start));

    // The last has no target: sorting every entry of the corpus by a
    // column costs what it costs any query as broad.
    const struct {
        const char* name;
        const char* query;
        search::Order order;
        bool target;
    } queries[] = {
        {"have:no, first 500", "have:no", search::Order::Relevance, true},
        {"have:same, first 500", "have:same", search::Order::Relevance, true},
        {"catalog:GEN00042 have:no by downloads, first 500", "catalog:GEN00042 have:no", search::Order::Downloads,
         true},
        {"have:no by downloads, first 500", "have:no", search::Order::Downloads, false},
    };
    for (const auto& q : queries) {
        std::vector<double> ms;
        std::size_t hits = 0;
        for (int r = 0; r < rounds; ++r) {
            start = Clock::now();
            hits = index.firstResults(q.query, q.order, false, 500).hits.size();
            ms.push_back(msSince(start));
        }
        std::printf("  %s: %zu hits, median %.1f ms, p95 %.1f ms\n", q.name, hits, quantile(ms, 0.5),
                    quantile(ms, 0.95));
        if (q.target) verdict(std::string(q.name) + " (p95)", quantile(ms, 0.95), 50);
    }

    // The files window's list at a keystroke: the first 500 files of a
    // filter with their entries, as many as Find lists.
    for (const char* filter : {"", "zip", "mine07"}) {
        std::vector<double> ms;
        std::size_t rows = 0;
        for (int r = 0; r < rounds; ++r) {
            start = Clock::now();
            rows = index.ownFiles(filter, 500).size();
            ms.push_back(msSince(start));
        }
        std::printf("  files named *%s*, first 500 with their entries: %zu rows, median %.1f ms\n", filter, rows,
                    quantile(ms, 0.5));
        verdict(std::string("files window list, filter \"") + filter + "\" (p95)", quantile(ms, 0.95), 50);
    }

    // --which of 1 000 names, half known, as a user gives them.
    std::vector<std::string> which = {MORLEVIX_PROGRAM, "--which"};
    for (int i = 0; i < 1000; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        which.push_back(i % 2 == 0 && k < known.size() ? known[k].file : "NOBODY" + std::to_string(i) + ".ZIP");
    }
    for (const char* more : {"--catdir", corpus.c_str(), "--files", tree.c_str()}) which.push_back(more);
    std::vector<double> whichMs;
    int status = -1;
    for (int r = 0; r < std::max(3, rounds / 4); ++r) {
        const auto [ms, code] = wholeProcess(which);
        whichMs.push_back(ms);
        status = code;
    }
    std::printf("  --which of 1000 names: status %d\n", status);
    verdict("--which of 1000 names, whole process (median)", quantile(whichMs, 0.5), 500);

    std::printf("\n");
    for (const Verdict& v : verdicts) printTarget(v.name, v.ms, v.targetMs, "ms");
    fs::remove_all(tree);
    if (keptCache.empty()) fs::remove_all(cache);
    fs::remove_all(scratch + "/config");
    std::error_code ec;
    fs::remove(scratch, ec);
    return 0;
}
