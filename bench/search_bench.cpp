// The search index's speed and size on a folder of generated catalogs
// (2 000 catalogs of 500 entries unless told otherwise):
//   index from nothing, against a plain single-table FTS5 build of the same
//   rows (the floor of one FTS5 writer) and, where it is installed, the
//   desktop indexer recollindex on the same folder; the parser alone beside;
//   the check of the unchanged folder, and of one changed catalog;
//   queries of one to three words by relevance (first 500), p50/p95/max,
//   beside `grep -ril WORD DIR` on the same folder;
//   as-you-type: each keystroke's search of a word typed letter by letter;
//   the exact count of every match, which the window waits for apart from
//   the list (counted on the index's own thread), p50/p95 of its own;
//   the longest call of a window thread that asks for its searches, polls
//   for them and takes them as the Find window does while the worker
//   indexes, with --load beside as many busy threads as the machine has
//   cores, and the time from a keystroke to its results meanwhile;
//   the database's size against the catalogs'.
// Each target's name in its TARGET line holds the number of catalogs.
//
//   morlevix-search-bench [--catalogs N] [--entries N] [--corpus DIR] [--keep]
//                         [--cache DIR] [--no-stall] [--load] [--build-only]
//                         [--recheck-only] [--stall-only]
// With --corpus an existing folder of catalogs is used (or made there and kept).
// With --cache the index is kept in DIR and used again by the next run (the
// figure of indexing from nothing is then only that of its first run);
// --no-stall leaves out indexing from nothing on the worker; --build-only
// times the parser and the index from nothing, with the database's size, and
// nothing else (it leaves the corpus as it is); --recheck-only brings the
// index up to date and times only the re-checks, --stall-only only the
// stall of the window thread.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "bench/CatalogGenerator.h"
#include "bench/TargetLine.h"
#include "catalog/CatalogDirectory.h"
#include "catalog/CatalogEntry.h"
#include "catalog/EntryListener.h"
#include "catalog/TCatalog.h"
#include "search/Concordance.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long long folderBytes(const std::string& dir) {
    long long total = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) total += static_cast<long long>(e.file_size());
    return total;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// The corpus the figures are of, in each target's name.
std::string& corpusName() {
    static std::string name = "search";
    return name;
}

// As many threads as the machine has cores, each busy until the object goes.
class BusyThreads {
public:
    BusyThreads() {
        const unsigned n = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {}
            });
    }
    ~BusyThreads() {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }
    std::size_t count() const { return threads_.size(); }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

void verdict(const char* what, double value, double limit, const char* unit) {
    std::printf("%-58s %10.1f %-3s (target <= %.0f %s)%s\n", what, value, unit, limit, unit,
                value <= limit ? "" : "  OVER");
    printTarget(corpusName() + ": " + what, value, limit, unit);
}

// The anchor of the index from nothing: every entry of the folder, parsed by
// the same catalog parser, written as one row of one FTS5 table with the
// fields the index searches, in one transaction, on the one thread; SQLite's
// defaults but for the journal our index keeps too. Milliseconds, or -1.
class PlainRows : public EntryListener {
public:
    PlainRows(sqlite3_stmt* insert, std::string catalog) : insert_(insert), catalog_(std::move(catalog)) {}
    void entryMade(const CatalogEntry& entry, std::string_view title) override {
        sqlite3_bind_text(insert_, 1, catalog_.data(), int(catalog_.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 2, title.data(), int(title.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 3, entry.keywords(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert_, 4, entry.filename(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert_, 5, entry.description().text(), int(entry.description().length()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 6, entry.owner(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert_, 7, entry.dateUploaded(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert_, 8, entry.downloadCount(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert_, 9, entry.totalBytes(), -1, SQLITE_STATIC);
        ok_ = ok_ && sqlite3_step(insert_) == SQLITE_DONE;
        sqlite3_reset(insert_);
        ++rows_;
    }
    bool ok() const { return ok_; }
    long rows() const { return rows_; }

private:
    sqlite3_stmt* insert_;
    std::string catalog_;
    bool ok_ = true;
    long rows_ = 0;
};

double plainFtsBuildMs(const std::string& corpus, const std::string& database, long* rows) {
    fs::remove(database);
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) return -1;
    const auto start = Clock::now();
    bool ok = sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                           "CREATE VIRTUAL TABLE entries USING fts5(catalog, title, keywords, file, description,"
                           " owner, date, downloads, bytes);"
                           "BEGIN",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO entries VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)", -1, &insert,
                                  nullptr) == SQLITE_OK;
    *rows = 0;
    for (const std::string& name : catalogdir::candidates(corpus)) {
        if (!ok) break;
        const std::string path = corpus + name;
        PlainRows listener(insert, path);
        TCatalog catalog("x", path.c_str());
        catalog.open(0, nullptr, &listener);
        catalog.close();
        ok = listener.ok();
        *rows += listener.rows();
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    const double ms = msSince(start);
    sqlite3_close(db);
    fs::remove(database);
    fs::remove(database + "-wal");
    fs::remove(database + "-shm");
    return ok ? ms : -1;
}

// recollindex, a desktop indexer, from nothing on the same folder, the catalogs
// read as plain text: milliseconds, or -1 when it is not installed or fails.
double recollIndexMs(const std::string& corpus, const std::string& scratch) {
    if (std::system("command -v recollindex > /dev/null 2>&1") != 0) return -1;
    const std::string config = scratch + "/recoll";
    fs::remove_all(config);
    fs::create_directories(config);
    std::FILE* conf = std::fopen((config + "/recoll.conf").c_str(), "w");
    std::FILE* mimes = std::fopen((config + "/mimemap").c_str(), "w");
    if (!conf || !mimes) {
        if (conf) std::fclose(conf);
        if (mimes) std::fclose(mimes);
        return -1;
    }
    std::fprintf(conf, "topdirs = %s\nloglevel = 1\n", corpus.c_str());
    std::fprintf(mimes, ".cat = text/plain\n.CAT = text/plain\n");
    std::fclose(conf);
    std::fclose(mimes);
    const std::string command = "recollindex -c '" + config + "' -z > '" + config + "/log' 2>&1";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double ms = msSince(start);
    fs::remove_all(config);
    return status == 0 ? ms : -1;
}

// The index from nothing against its anchors, as lines and targets.
void compareIndexFromNothing(double indexMs, double parseMs, const std::string& corpus, const std::string& scratch) {
    long rows = 0;
    const double plainMs = plainFtsBuildMs(corpus, scratch + "/plain.sqlite", &rows);
    std::printf("%-58s %10.1f ms (%.2f x the parser)\n", "index from nothing", indexMs, indexMs / parseMs);
    if (plainMs > 0) {
        std::printf("%-58s %10.1f ms (%ld rows; the index %.2f x it)\n", "  plain single-table FTS5 build, same rows",
                    plainMs, rows, indexMs / plainMs);
        printTarget(corpusName() + ": index from nothing / plain single-table FTS5 build", indexMs / plainMs, 1, "x", 2);
    } else {
        std::printf("  plain single-table FTS5 build: failed\n");
    }
    const double recollMs = recollIndexMs(corpus, scratch);
    if (recollMs > 0) {
        std::printf("%-58s %10.1f ms (the index %.2f x it)\n", "  recollindex from nothing, same folder", recollMs,
                    indexMs / recollMs);
        printTarget(corpusName() + ": index from nothing / recollindex", indexMs / recollMs, 1, "x", 2);
    } else {
        std::printf("  recollindex: not installed (or failed), not compared\n");
    }
}

// The bytes of the folders' databases in the cache and their logs; 0 when there are none.
long long databaseBytes(const std::string& cache) {
    long long bytes = 0;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(cache, ec)) {
        const std::string name = item.path().filename().string();
        const bool database = name.size() > 7 && (name.ends_with(".sqlite") || name.ends_with(".sqlite-wal"));
        if (name.rfind("folder-", 0) == 0 && database) bytes += static_cast<long long>(item.file_size(ec));
    }
    return bytes;
}

void printDatabaseSize(const std::string& cache, long long catalogBytes) {
    const long long dbBytes = databaseBytes(cache);
    std::printf("%-58s %10.1f MB (%.2f x the catalogs; target <= 1.5 x)%s\n", "database size",
                static_cast<double>(dbBytes) / 1e6, static_cast<double>(dbBytes) / static_cast<double>(catalogBytes),
                dbBytes <= catalogBytes * 3 / 2 ? "" : "  OVER");
    printTarget(corpusName() + ": database size / the catalogs' size",
                static_cast<double>(dbBytes) / static_cast<double>(catalogBytes), 1.5, "x", 2);
}

std::string catalogName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "GEN%05d.CAT", i);
    return name;
}

// A window thread that does what the Find window does while the worker
// indexes from nothing: a key typed every kKeyMs asks for the results of the
// query so far apart from it; a poll every kResultsPollMs takes them once
// in, and asks for their count when it comes apart; the window's own poll
// reads the status and searches again as what is indexed grows. Each call
// of the thread is timed: the longest is the stall the user would see.
void windowThreadWhileIndexing(const std::string& corpus, const std::string& fresh, bool load) {
    // As the Find window: TFindWnd::resultsPollMs, pollMs and its refill while indexing.
    constexpr int kResultsPollMs = 10, kStatusPollMs = 150, kRefillWhileIndexingMs = 1000;
    // A quick typist, then a pause before the next query.
    constexpr int kKeyMs = 120, kPauseMs = 600;
    const char* const typed[] = {"utility editor", "fast modem d", "compact t", "co"};

    fs::remove_all(fresh);
    search::Concordance index(fresh);
    std::optional<BusyThreads> busy;
    if (load) {
        busy.emplace();
        std::printf("beside %zu busy threads:\n", busy->count());
    }
    index.updateInBackground(corpus);
    const auto start = Clock::now();
    auto now = [&] { return msSince(start); };
    // Every call: how long, the catalogs indexed when it began, which one,
    // and how much of it was the thread's own processor time (the rest it
    // waited for a lock or the processor).
    struct Call {
        double ms;
        int done;
        const char* what;
        double cpuMs;
        bool operator<(const Call& o) const { return ms < o.ms; }
    };
    std::vector<Call> calls;
    auto threadMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
    };
    int done = 0, lastDone = 0;
    auto timed = [&](const char* what, auto call) {
        const auto t = Clock::now();
        const double cpu = threadMs();
        auto result = call();
        calls.push_back({msSince(t), done, what, threadMs() - cpu});
        return result;
    };
    std::vector<double> keyToResults;
    long superseded = 0, searches = 0;
    std::uint64_t awaited = 0;
    double askedAt = 0;
    bool fromKey = false;
    std::string query;
    std::size_t phrase = 0, letters = 0;
    double nextKey = 0, nextStatus = 0, lastRefill = 0;
    auto ask = [&](bool key) {
        if (awaited != 0 && fromKey) ++superseded;
        awaited = timed("ask", [&] { return index.firstResultsInBackground(query, search::Order::Relevance, false, 500); });
        askedAt = now();
        lastRefill = askedAt;
        fromKey = key;
        ++searches;
    };
    while (index.indexing()) {
        const double t = now();
        if (t >= nextKey) {
            const std::string text = typed[phrase % std::size(typed)];
            query = text.substr(0, ++letters);
            nextKey = t + kKeyMs;
            if (letters == text.size()) {
                ++phrase;
                letters = 0;
                nextKey += kPauseMs;
            }
            ask(true);
        }
        if (t >= nextStatus) {
            const search::Status status = timed("status", [&] { return index.status(); });
            nextStatus = t + kStatusPollMs;
            done = status.done;
            if (awaited == 0 && done != lastDone && t - lastRefill >= kRefillWhileIndexingMs) {
                lastDone = done;
                ask(false);
            }
        }
        if (awaited != 0) {
            const std::optional<search::Results> found = timed("take", [&] { return index.finishedResults(awaited); });
            if (found) {
                if (fromKey) keyToResults.push_back(now() - askedAt);
                awaited = 0;
                // The window counts apart only once the pass is over (FindStatus::showing).
                if (!found->counted && !index.status().indexing)
                    timed("count", [&] { return index.countInBackground(query); });
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kResultsPollMs));
    }
    std::printf("%-58s %10.1f s (%ld searches asked meanwhile, %zu calls)\n", "index from nothing on the worker",
                now() / 1000, searches, calls.size());
    std::vector<double> each;
    for (const Call& c : calls) each.push_back(c.ms);
    std::sort(calls.rbegin(), calls.rend());
    std::printf("longest calls of the window thread (which, catalogs indexed, its processor time):\n ");
    for (std::size_t i = 0; i < calls.size() && i < 6; ++i)
        std::printf(" %.2f ms (%s, %d, %.2f ms)", calls[i].ms, calls[i].what, calls[i].done, calls[i].cpuMs);
    std::printf("\n%-58s %10.2f ms p50, %.2f ms p95\n", "  one call", percentile(each, 0.5), percentile(each, 0.95));
    std::printf("%-58s %10.1f ms p50, %.1f ms p95 (%zu keys; %ld superseded by the next)\n",
                "  keystroke to results while indexing", percentile(keyToResults, 0.5),
                percentile(keyToResults, 0.95), keyToResults.size(), superseded);
    verdict(load ? "longest stall of the window thread while indexing, loaded"
                 : "longest stall of the window thread while indexing",
            calls.empty() ? 0.0 : calls.front().ms, 50, "ms");
}

}  // namespace

int main(int argc, char** argv) {
    int catalogs = 2000;
    long entries = 500;
    std::string corpus;
    bool keep = false, stall = true, buildOnly = false, recheckOnly = false, stallOnly = false, load = false;
    std::string keptCache;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--catalogs" && i + 1 < argc) catalogs = std::atoi(argv[++i]);
        else if (a == "--entries" && i + 1 < argc) entries = std::atol(argv[++i]);
        else if (a == "--corpus" && i + 1 < argc) corpus = argv[++i];
        else if (a == "--keep") keep = true;
        else if (a == "--cache" && i + 1 < argc) keptCache = argv[++i];
        else if (a == "--no-stall") stall = false;
        else if (a == "--build-only") buildOnly = true;
        else if (a == "--recheck-only") recheckOnly = true;
        else if (a == "--load") load = true;
        else if (a == "--stall-only") stallOnly = true;
        else if (a.rfind("--benchmark", 0) == 0) {}   // make bench passes none, others may
        else {
            std::fprintf(stderr, "usage: %s [--catalogs N] [--entries N] [--corpus DIR] [--keep] [--cache DIR] [--no-stall] [--load] [--build-only] [--recheck-only] [--stall-only]\n",
                         argv[0]);
            return 2;
        }
    }
    std::string scratch = (fs::temp_directory_path() / "morlevix-search-bench-XXXXXX").string();
    if (!mkdtemp(scratch.data())) return 1;
    if (corpus.empty()) corpus = scratch + "/cats";
    else keep = true;
    corpus = fs::absolute(corpus).string();
    if (corpus.back() != '/') corpus += '/';
    fs::create_directories(corpus);

    auto start = Clock::now();
    int made = 0;
    for (int i = 0; i < catalogs; ++i) {
        const std::string path = corpus + catalogName(i);
        if (fs::exists(path)) continue;
        if (CatalogGenerator::write(path, entries, CatalogGenerator::kDefaultSeed + static_cast<std::uint64_t>(i)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        ++made;
    }
    const long long bytes = folderBytes(corpus);
    corpusName() = "search " + std::to_string(catalogs) + " catalogs";
    std::printf("corpus %s: %d catalogs of %ld entries, %.1f MB (%d made in %.1f s)\n", corpus.c_str(), catalogs,
                entries, static_cast<double>(bytes) / 1e6, made, msSince(start) / 1000);

    // The parser alone, every catalog built and closed, twice (the first
    // warms the page cache for both).
    double parseMs = 0;
    for (int round = 0; round < 2; ++round) {
        start = Clock::now();
        for (const std::string& name : catalogdir::candidates(corpus)) {
            TCatalog catalog("x", (corpus + name).c_str());
            catalog.open(0, nullptr);
            catalog.close();
        }
        parseMs = msSince(start);
    }
    std::printf("%-58s %10.1f ms\n", "parser: every catalog built", parseMs);

    const std::string cache = keptCache.empty() ? scratch + "/cache" : fs::absolute(keptCache).string();
    const bool fromNothing = databaseBytes(cache) == 0;
    double indexMs;
    if (buildOnly) {
        const std::string fresh = scratch + "/build-cache";
        {
            search::Concordance index(fresh);
            start = Clock::now();
            index.update(corpus);
            indexMs = msSince(start);
        }
        compareIndexFromNothing(indexMs, parseMs, corpus, scratch);
        printDatabaseSize(fresh, bytes);
        fs::remove_all(fresh);
        if (!keep || corpus.rfind(scratch, 0) != 0) fs::remove_all(scratch);
        return 0;
    }
    if (!stallOnly) {
        search::Concordance index(cache);
        start = Clock::now();
        index.update(corpus);
        indexMs = msSince(start);
        if (fromNothing)
            compareIndexFromNothing(indexMs, parseMs, corpus, scratch);
        else
            std::printf("%-58s %10.1f ms (not from nothing: not held to a target)\n",
                        "index brought up to date (kept cache)", indexMs);
        std::printf("%-58s %10ld\n", "entries indexed", index.entries());

        std::vector<double> checks;
        for (int i = 0; i < 7; ++i) {
            start = Clock::now();
            index.update(corpus);
            checks.push_back(msSince(start));
        }
        verdict("re-check of the unchanged folder (median of 7)", percentile(checks, 0.5), 30, "ms");

        std::vector<double> changes;
        for (int i = 0; i < 5; ++i) {
            CatalogGenerator::write(corpus + catalogName(i), entries, 7777 + static_cast<std::uint64_t>(i));
            start = Clock::now();
            index.update(corpus);
            changes.push_back(msSince(start));
        }
        verdict("one changed catalog re-indexed (median of 5)", percentile(changes, 0.5), 50, "ms");
        if (recheckOnly) {
            if (!keep) fs::remove_all(scratch);
            return 0;
        }

        const char* const queries[] = {
            "utility", "editor", "spreadsheet", "compact", "shareware", "modem driver", "fast viewer",
            "printer font", "calendar clock", "tiny toolkit", "network database", "graphical editor",
            "keyboard macro", "sound patch", "portable disk utility", "simple menu shell",
            "public bitmap icon", "classic game", "resident memory", "flexible terminal script",
            "DOS", "WINDOWS", "zip", "update", "powerful compiler debugger", "handy directory",
            "friendly mouse", "screen", "converts file", "repairs archive",
            // The generator's words are few, so each of them is in a tenth to a
            // half of all entries; owners' numbers and file names are rarer.
            "70123", "74567 utility", "k3j", "q9z", "78000 editor"};
        constexpr std::size_t kRare = 5;   // the last ones
        // The window's way: the first 500 by relevance, counted at once when
        // they are all; else the count on the index's thread, waited for here.
        auto count = [&](const std::string& q, const search::Results& first, std::vector<double>& countTimes) {
            if (first.counted) return first.total;
            const auto begun = Clock::now();
            const std::uint64_t ticket = index.countInBackground(q);
            std::optional<search::MatchCount> c;
            while (!(c = index.finishedCount(ticket))) std::this_thread::sleep_for(std::chrono::microseconds(200));
            countTimes.push_back(msSince(begun));
            return c->total;
        };
        std::vector<double> times, rareTimes, countTimes;
        std::printf("\n%-28s %9s %9s %9s %9s %12s\n", "query (first 500 by relevance)", "matches", "p50 ms", "max ms",
                    "count ms", "grep -ril s");
        for (const char* const& q : queries) {
            std::vector<double> runs, counts;
            long total = 0;
            for (int i = 0; i < 5; ++i) {
                start = Clock::now();
                const search::Results r = index.firstResults(q, search::Order::Relevance, false, 500);
                runs.push_back(msSince(start));
                total = count(q, r, counts);
            }
            countTimes.insert(countTimes.end(), counts.begin(), counts.end());
            const bool rare = &q >= &queries[std::size(queries) - kRare];
            (rare ? rareTimes : times).insert((rare ? rareTimes : times).end(), runs.begin(), runs.end());
            // grep looks for the first word only: it has no AND of words.
            std::string first = q;
            first = first.substr(0, first.find(' '));
            const std::string grep = "grep -ril '" + first + "' '" + corpus + "' > /dev/null";
            start = Clock::now();
            if (std::system(grep.c_str()) < 0) return 1;
            const double grepMs = msSince(start);
            // "-": counted with the first results, nothing apart.
            char countMs[16] = "-";
            if (!counts.empty()) std::snprintf(countMs, sizeof countMs, "%.1f", percentile(counts, 0.5));
            std::printf("%-28s %9ld %9.1f %9.1f %9s %12.2f\n", q, total, percentile(runs, 0.5),
                        *std::max_element(runs.begin(), runs.end()), countMs, grepMs / 1000);
        }
        std::printf("\n");
        verdict("query of 1-3 generator words, first 500 by relevance: p95", percentile(times, 0.95), 20, "ms");
        verdict("query with a rare word, first 500 by relevance: p95", percentile(rareTimes, 0.95), 20, "ms");
        std::printf("%-58s %10.1f ms p50, %.1f ms p95 (%zu counted apart)\n", "  its exact count, after the list",
                    percentile(countTimes, 0.5), percentile(countTimes, 0.95), countTimes.size());
        verdict("the exact count of a query, p95", percentile(countTimes, 0.95), 300, "ms");

        std::vector<double> keys, keyCounts;
        std::vector<std::pair<double, std::string>> slowKeys, slowCounts;
        for (const char* typed : {"spreadsheet", "compact toolkit", "fast modem driver"}) {
            const std::string text = typed;
            for (std::size_t n = 1; n <= text.size(); ++n) {
                start = Clock::now();
                const search::Results r = index.firstResults(text.substr(0, n), search::Order::Relevance, false, 500);
                keys.push_back(msSince(start));
                slowKeys.emplace_back(keys.back(), text.substr(0, n));
                // The first results are those of a search that reads and counts every match.
                const search::Results all = index.find(text.substr(0, n), search::Order::Relevance, false, 500);
                bool same = all.hits.size() == r.hits.size();
                for (std::size_t h = 0; same && h < r.hits.size(); ++h)
                    same = all.hits[h].catalogPath == r.hits[h].catalogPath && all.hits[h].place == r.hits[h].place;
                if (!same) {
                    std::printf("\"%s\": the first results differ from a counted search's\n", text.substr(0, n).c_str());
                    return 1;
                }
                // Each count to its end, though the next keystroke would interrupt it.
                const std::size_t before = keyCounts.size();
                count(text.substr(0, n), r, keyCounts);
                if (keyCounts.size() > before) slowCounts.emplace_back(keyCounts.back(), text.substr(0, n));
            }
        }
        std::sort(slowKeys.rbegin(), slowKeys.rend());
        std::printf("slowest keystrokes:");
        for (std::size_t i = 0; i < slowKeys.size() && i < 6; ++i)
            std::printf(" \"%s\" %.1f ms", slowKeys[i].second.c_str(), slowKeys[i].first);
        std::printf("\n");
        std::sort(slowCounts.rbegin(), slowCounts.rend());
        std::printf("slowest counts:");
        for (std::size_t i = 0; i < slowCounts.size() && i < 6; ++i)
            std::printf(" \"%s\" %.1f ms", slowCounts[i].second.c_str(), slowCounts[i].first);
        std::printf("\n");
        verdict("as-you-type: one keystroke's search, p95", percentile(keys, 0.95), 50, "ms");
        verdict("as-you-type: one keystroke's search, max", *std::max_element(keys.begin(), keys.end()), 50, "ms");
        std::printf("%-58s %10.1f ms p50, %.1f ms p95, %.1f ms max (%zu counted apart)\n",
                    "  its exact count, after the list",
                    percentile(keyCounts, 0.5), percentile(keyCounts, 0.95),
                    keyCounts.empty() ? 0.0 : *std::max_element(keyCounts.begin(), keyCounts.end()), keyCounts.size());
        verdict("as-you-type: the exact count of a keystroke, p95", percentile(keyCounts, 0.95), 300, "ms");
    }

    if (!stallOnly) printDatabaseSize(cache, bytes);

    if (stall) windowThreadWhileIndexing(corpus, scratch + "/stall-cache", load);

    // The corpus and a kept cache stay when they were asked for; everything
    // else goes.
    fs::remove_all(scratch + "/cache");
    fs::remove_all(scratch + "/stall-cache");
    if (!keep) fs::remove_all(scratch);
    else if (corpus.rfind(scratch, 0) == 0) std::printf("the corpus is kept in %s\n", corpus.c_str());
    else fs::remove_all(scratch);
    return 0;
}
