// The command line against the tools a user would pipe instead, whole
// processes on the same folder of generated catalogs (2 000 catalogs of 500
// entries unless told otherwise, the search bench's corpus), each pair run in
// turn with the order changed every round, medians compared:
//   --find Q --limit 500 beside rg -il Q (the first word of Q: rg has no AND)
//     for a rare word, a common word, two words and a two-letter prefix;
//     target at most 0.5x;
//   --find Q printing every match beside grep -ri Q printing every matching
//     line; target at most 2x;
//   every match of --find, unlimited: the time to its first line and its
//     peak memory, for a rare word, a common word by relevance and by date,
//     and every entry in the index's order; target: the memory beyond a rare
//     word's at most 80 MB (the database's cache and sorter) however many match;
//   start-up: --version, and --find of a word in no entry on an up-to-date
//     index (the start and the index's check less any query); target 10 ms;
//     each with its processor time beside, and the machine's load printed
//     before and after the figures.
// Every figure's verdict is also printed as one line `TARGET name|figure|
// target|met` at the end, for a closing table.
//
//   morlevix-cli-bench [--catalogs N] [--entries N] [--corpus DIR] [--cache DIR]
//                      [--rounds N] [--program PATH] [--keep]
// With --corpus an existing folder of catalogs is used (the missing ones made
// there, as the search bench makes them); with --cache the index is kept in
// DIR for the next run. --program times another build's morlevix.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/CatalogGenerator.h"

#ifndef MORLEVIX_PROGRAM
#define MORLEVIX_PROGRAM "morlevix"
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    double ms = -1;         // -1: could not be started
    double firstMs = -1;    // to its first byte out; -1: it printed none
    long peakKb = 0;        // its peak resident memory
    double cpuMs = -1;      // its processor time, user and system, every thread
    int status = -1;
    long long bytes = 0;    // what it printed on its standard output
};

// A whole process, its output read through a pipe as a user's pipe reads it
// and thrown away.
Run wholeProcess(const std::vector<std::string>& arguments) {
    Run run;
    int ends[2];
    if (pipe(ends) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    close(ends[1]);
    if (!failed) {
        char piece[65536];
        ssize_t n;
        while ((n = read(ends[0], piece, sizeof piece)) > 0) {
            if (run.bytes == 0) run.firstMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            run.bytes += n;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        run.peakKb = usage.ru_maxrss;
        run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    close(ends[0]);
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

bool onPath(const std::string& tool) {
    if (tool.find('/') != std::string::npos) return access(tool.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t from = 0; from <= folders.size();) {
        const std::size_t colon = std::min(folders.find(':', from), folders.size());
        const std::string folder = folders.substr(from, colon - from);
        if (!folder.empty() && access((folder + "/" + tool).c_str(), X_OK) == 0) return true;
        from = colon + 1;
    }
    return false;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string catalogName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "GEN%05d.CAT", i);
    return name;
}

// The machine's load as the system gives it, printed before and after the
// figures: whole processes wait for a processor on a busy one.
std::string loadLine() {
    double one = 0, five = 0;
    FILE* file = std::fopen("/proc/loadavg", "r");
    const bool read = file && std::fscanf(file, "%lf %lf", &one, &five) == 2;
    if (file) std::fclose(file);
    if (!read) return "load average unknown";
    char line[96];
    std::snprintf(line, sizeof line, "load average %.1f (1 min), %.1f (5 min) on %ld processors", one, five,
                  sysconf(_SC_NPROCESSORS_ONLN));
    return line;
}

struct Verdict {
    std::string name, figure, target;
    bool met;
};
std::vector<Verdict> verdicts;

// Runs a and b in turn, rounds times each after one warm-up each, the order
// changed every round; the medians, or nothing when one could not run.
bool pair(const std::vector<std::string>& a, const std::vector<std::string>& b, int rounds, Run& aRun, Run& bRun,
          double& aMs, double& bMs) {
    aRun = wholeProcess(a);
    bRun = wholeProcess(b);
    if (aRun.ms < 0 || bRun.ms < 0) return false;
    std::vector<double> as, bs;
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            as.push_back(wholeProcess(a).ms);
            bs.push_back(wholeProcess(b).ms);
        } else {
            bs.push_back(wholeProcess(b).ms);
            as.push_back(wholeProcess(a).ms);
        }
    }
    aMs = median(as);
    bMs = median(bs);
    return true;
}

void ratioLine(const std::string& name, const std::string& ours, const std::string& theirs, double aMs, double bMs,
               const Run& aRun, const Run& bRun, double target) {
    const double ratio = aMs / bMs;
    std::printf("%-52s %9.1f %9.1f %7.2fx  (target <= %.1fx)%s   [%lld / %lld bytes out, status %d / %d]\n",
                (ours + " / " + theirs).c_str(), aMs, bMs, ratio, target, ratio <= target ? "" : "  OVER",
                aRun.bytes, bRun.bytes, aRun.status, bRun.status);
    char figure[32], limit[32];
    std::snprintf(figure, sizeof figure, "%.2fx", ratio);
    std::snprintf(limit, sizeof limit, "<= %.1fx", target);
    verdicts.push_back({name, figure, limit, ratio <= target});
}

}  // namespace

int main(int argc, char** argv) {
    int catalogs = 2000, rounds = 7;
    long entries = 500;
    bool keep = false;
    std::string corpus, keptCache, program = MORLEVIX_PROGRAM;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--catalogs" && i + 1 < argc) catalogs = std::atoi(argv[++i]);
        else if (a == "--entries" && i + 1 < argc) entries = std::atol(argv[++i]);
        else if (a == "--corpus" && i + 1 < argc) corpus = argv[++i];
        else if (a == "--cache" && i + 1 < argc) keptCache = argv[++i];
        else if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--program" && i + 1 < argc) program = argv[++i];
        else if (a == "--keep") keep = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--catalogs N] [--entries N] [--corpus DIR] [--cache DIR] [--rounds N] "
                         "[--program PATH] [--keep]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!onPath(program)) {
        std::fprintf(stderr, "no program to time: %s\n", program.c_str());
        return 2;
    }
    program = fs::absolute(program).string();

    const std::string scratch = (fs::temp_directory_path() / ("morlevix-cli-bench-" + std::to_string(getpid()))).string();
    fs::create_directories(scratch);
    const bool ownCorpus = corpus.empty();
    if (ownCorpus) corpus = scratch + "/cats";
    corpus = fs::absolute(corpus).string();
    if (corpus.back() != '/') corpus += '/';
    fs::create_directories(corpus);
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
    // The program's settings and index in folders of the bench's own.
    const std::string cache = keptCache.empty() ? scratch + "/cache" : fs::absolute(keptCache).string();
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    std::printf("program %s\ncorpus %s: %d catalogs of %ld entries (%d made now)\n", program.c_str(), corpus.c_str(),
                catalogs, entries, made);
    const Run indexed = wholeProcess({program, "--find", "nothing-like-this-word", "--catdir", corpus});
    std::printf("index brought up to date in %.1f s\n%s\n", indexed.ms / 1000, loadLine().c_str());

    const bool rg = onPath("rg"), grep = onPath("grep");
    std::printf("%-52s %9s %9s %8s\n", "pair (whole processes, medians)", "ours ms", "other ms", "ratio");

    // The generator's words are few: "utility" is in a large share of the
    // entries, "k3j" in a few file names and descriptions.
    const struct {
        const char* kind;
        const char* query;
    } firstResults[] = {{"rare word", "k3j"}, {"common word", "utility"}, {"two words", "modem driver"},
                        {"two-letter prefix", "mo"}};
    for (const auto& q : firstResults) {
        const std::string query = q.query, first = query.substr(0, query.find(' '));
        const std::string ours = "--find '" + query + "' --limit 500", theirs = "rg -il " + first;
        if (!rg) {
            std::printf("%-52s skipped: rg is not installed (Debian's ripgrep)\n", (ours + " / " + theirs).c_str());
            continue;
        }
        Run a, b;
        double aMs = 0, bMs = 0;
        if (!pair({program, "--find", query, "--limit", "500", "--catdir", corpus}, {"rg", "-il", first, corpus},
                  rounds, a, b, aMs, bMs))
            continue;
        ratioLine(std::string("cli --find ") + q.kind + " --limit 500 vs rg -il", ours, theirs, aMs, bMs, a, b, 0.5);
    }

    const struct {
        const char* kind;
        const char* query;
    } everyMatch[] = {{"rare word", "k3j"}, {"common word", "compact"}};
    for (const auto& q : everyMatch) {
        const std::string ours = std::string("--find ") + q.query, theirs = std::string("grep -ri ") + q.query;
        if (!grep) {
            std::printf("%-52s skipped: grep is not installed\n", (ours + " / " + theirs).c_str());
            continue;
        }
        Run a, b;
        double aMs = 0, bMs = 0;
        if (!pair({program, "--find", q.query, "--catdir", corpus}, {"grep", "-ri", q.query, corpus}, rounds, a, b,
                  aMs, bMs))
            continue;
        ratioLine(std::string("cli --find ") + q.kind + " every match vs grep -ri", ours, theirs, aMs, bMs, a, b,
                  2.0);
    }

    // Every match streamed: its peak memory and the time to its first line,
    // by relevance and by a column (both sorted by the database first) and
    // in the index's order (filters only: the first line comes at once).
    std::printf("\n%-52s %9s %9s %9s %10s\n", "every match, unlimited (medians)", "lines", "first ms", "all ms",
                "peak MB");
    const struct {
        const char* name;
        std::vector<std::string> query;
    } streams[] = {{"--find k3j", {"k3j"}},
                   {"--find compact", {"compact"}},
                   {"--find compact --sort date", {"compact", "--sort", "date"}},
                   {"--find count>=0 (every entry, index order)", {"count>=0"}}};
    long rarePeakKb = 0, mostPeakKb = 0;
    for (const auto& st : streams) {
        std::vector<std::string> arguments = {program, "--find"};
        arguments.insert(arguments.end(), st.query.begin(), st.query.end());
        arguments.insert(arguments.end(), {"--catdir", corpus});
        wholeProcess(arguments);
        std::vector<double> first, all;
        std::vector<double> peaks;
        long long bytes = 0;
        for (int r = 0; r < std::max(3, rounds / 2); ++r) {
            const Run run = wholeProcess(arguments);
            first.push_back(run.firstMs);
            all.push_back(run.ms);
            peaks.push_back(static_cast<double>(run.peakKb));
            bytes = run.bytes;
        }
        const long peakKb = static_cast<long>(median(peaks));
        std::printf("%-52s %9lld %9.1f %9.1f %10.1f\n", st.name, bytes, median(first), median(all), peakKb / 1024.0);
        if (rarePeakKb == 0) rarePeakKb = peakKb;
        mostPeakKb = std::max(mostPeakKb, peakKb);
    }
    // What grows with the matches beyond a rare word's run: SQLite's page
    // cache and its sorter (32 MiB each), never the hits themselves.
    {
        const double growthMb = (mostPeakKb - rarePeakKb) / 1024.0;
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.1f MB", growthMb);
        std::printf("%-52s %9.1f MB (target <= 80 MB)%s\n", "peak memory of every match beyond a rare word's",
                    growthMb, growthMb <= 80 ? "" : "  OVER");
        verdicts.push_back({"cli --find every match: peak memory beyond a rare word's", figure, "<= 80 MB",
                            growthMb <= 80});
    }

    std::printf("\n");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } startUps[] = {{"start-up: --version", {program, "--version"}},
                    {"start-up: --find of a word in no entry",
                     {program, "--find", "nothing-like-this-word", "--limit", "500", "--catdir", corpus}}};
    for (const auto& s : startUps) {
        wholeProcess(s.arguments);
        std::vector<double> runs, cpu;
        for (int r = 0; r < std::max(rounds, 15); ++r) {
            const Run run = wholeProcess(s.arguments);
            runs.push_back(run.ms);
            cpu.push_back(run.cpuMs);
        }
        const double ms = median(runs);
        // The processor time of all its threads beside: it stays as it is
        // on a busy machine, where the time to the end grows.
        std::printf("%-52s %9.1f ms (target <= 10 ms)%s   [processor %.1f ms]\n", s.name, ms, ms <= 10 ? "" : "  OVER",
                    median(cpu));
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.1f ms", ms);
        verdicts.push_back({std::string("cli ") + s.name, figure, "<= 10 ms", ms <= 10});
    }

    std::printf("\n%s\n", loadLine().c_str());
    for (const Verdict& v : verdicts)
        std::printf("TARGET %s|%s|%s|%s\n", v.name.c_str(), v.figure.c_str(), v.target.c_str(), v.met ? "met" : "no");

    if (!keep) {
        if (keptCache.empty()) fs::remove_all(cache);
        fs::remove_all(scratch);
    } else if (ownCorpus) {
        std::printf("the corpus is kept in %s\n", corpus.c_str());
    }
    return 0;
}
