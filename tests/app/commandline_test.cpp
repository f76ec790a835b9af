// The command line's modes: what --find prints, in which order, its exit
// statuses and its messages, with a fixture catalogs folder and the settings
// and cache folders in a scratch folder.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "app/CommandLine.h"
#include "tests/app/CommandLineRun.h"
#include "tests/common/AsChild.h"
#include "search/Sqlite.h"
#include "search/TurnLock.h"
#include "tests/common/CatalogText.h"
#include "tests/common/FolderTest.h"

namespace {

// Both entries match "gif", the first through its title and the second only through its keywords,
// and they differ in date, downloads and size, so each sort order has one definite answer. The
// figures after the description are bytes, then downloads. Changing a value here changes the
// expected lines of several tests.
const std::string kTools = fixture::catalogText(
    "Handy Tools",
    {{"70001,11", "GIFVU32.ZIP", "GIF viewer\tfor Windows", "GIF VIEWER", {"Shows \"pictures\" in a window."}, "24576", "12"},
     {"70002,22", "ZMODEM.ARC", "Zmodem driver", "ZMODEM PROTOCOL GIF", {"Resumes broken transfers."}, "1024", "300",
      "15-Jun-94"}},
    "Quorvane Information Service");

// Each test starts with a catalogs folder holding just TOOLS.CAT. A test that needs more catalogs,
// a setting or a fault adds it itself.
class CommandLine : public fixture::FolderTest {
protected:
    // The trailing slash matters: the tests append file names straight to cats, and the program's
    // output is expected to show the same text in front of the file name.
    void SetUp() override {
        fixture::FolderTest::SetUp();
        cats = folder("cats").string() + "/";
        writeFile(cats + "TOOLS.CAT", kTools);
    }

    using Run = clitest::Run;
    Run run(std::vector<std::string> arguments) { return clitest::run(std::move(arguments)); }

    // A copy of the catalogs folder at a path of more than 255 bytes.
    std::string longCats() {
        // Two levels of 150 bytes, because a single file name is commonly limited to 255 bytes
        // while a whole path may be longer. 150 + 1 + 150 = 301, already past 255 without the
        // scratch folder in front.
        const std::filesystem::path deep = folder(std::string(150, 'd') + "/" + std::string(150, 'e'));
        // Copying a folder onto a path puts its contents directly there, so TOOLS.CAT lies right
        // under the long path.
        std::filesystem::copy(cats, deep, std::filesystem::copy_options::recursive);
        const std::string value = deep.string() + "/";
        // Guards the premise: with a shorter path the LONG row would pass without testing anything
        // about length.
        EXPECT_GT(value.size(), 255u);
        return value;
    }

    std::string cats;
};

TEST_F(CommandLine, FindPrintsOneMatchALineInTheOrderAsked) {
    // The fields are path, catalog name, file, title, date, downloads and bytes, separated by
    // tabs. The tab inside the title is printed as a backslash and a t, so the line still splits
    // into seven fields. kTools gives this entry no date; 03-Mar-93 is what the fixture fills in.
    const std::string gif = cats + "TOOLS.CAT\tHandy Tools\tGIFVU32.ZIP\tGIF viewer\\tfor Windows\t03-Mar-93\t12\t24576\n";
    const std::string zmodem = cats + "TOOLS.CAT\tHandy Tools\tZMODEM.ARC\tZmodem driver\t15-Jun-94\t300\t1024\n";
    // Without --reverse, date puts the newest first, downloads and size the largest, and title
    // goes alphabetically. The limit cuts after sorting: by downloads, 300 comes before 12, so
    // --limit 1 leaves the Zmodem entry, though relevance would put the GIF viewer first. Options
    // may stand in any order, with the value as the next argument or after an equals sign.
    const struct {
        std::vector<std::string> arguments;
        std::string out;
    } cases[] = {
        {{"--find", "zmodem", "--catdir", cats}, zmodem},
        {{"--catdir", cats, "--find", "gif", "--sort", "date"}, zmodem + gif},
        {{"--find=gif", "--catdir=" + cats, "--sort", "date", "--reverse"}, gif + zmodem},
        {{"--find", "gif", "--catdir", cats, "--sort", "downloads", "--limit", "1"}, zmodem},
        {{"--find", "gif", "--catdir", cats, "--sort", "size"}, gif + zmodem},
        {{"--find", "gif", "--catdir", cats, "--sort", "title"}, gif + zmodem},
        {{"--find", "gif", "--catdir", cats, "--sort", "title", "--reverse"}, zmodem + gif},
        // Relevance: a title match before a keyword match.
        {{"--find", "gif", "--catdir", cats}, gif + zmodem},
        {{"--find", "gif", "--catdir", cats, "--json", "--sort", "date", "--limit", "1"},
         "{\"path\": \"" + cats + "TOOLS.CAT\", \"catalog\": \"Handy Tools\", \"file\": \"ZMODEM.ARC\", "
         "\"title\": \"Zmodem driver\", \"date\": \"15-Jun-94\", \"downloads\": 300, \"bytes\": 1024}\n"},
    };
    for (const auto& c : cases) {
        const Run r = run(c.arguments);
        EXPECT_TRUE(r.handled);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.arguments);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(CommandLine, JsonEscapesWhatItMust) {
    // The catalog's name contains quotes of its own, and the name read runs to the last quote of
    // the header line: Back\slash "quoted". The file name ends before the /x.
    writeFile(cats + "ODD.CAT",
              "LIB 1 \"Back\\slash \"quoted\"\"\n[1,1]\nODD.TXT/x Bytes: 1, Count: 1, 01-Jan-90\n"
              "Title: say \"hi\" \\ now\nKeywords: ODDITY\nx\n");
    // The query is in lower case and the keyword in capitals, so this also needs a search that
    // ignores case. TOOLS.CAT lies beside it and must add no line.
    const Run r = run({"--find", "oddity", "--catdir", cats, "--json"});
    // The escapes are doubled once more by the C++ literal: four backslashes here are two in the
    // output, standing for one in the catalog's name.
    EXPECT_EQ(r.out, "{\"path\": \"" + cats + "ODD.CAT\", \"catalog\": \"Back\\\\slash \\\"quoted\\\"\", "
                     "\"file\": \"ODD.TXT\", \"title\": \"say \\\"hi\\\" \\\\ now\", \"date\": \"01-Jan-90\", "
                     "\"downloads\": 1, \"bytes\": 1}\n");
}

// Status 0 means something was found, 1 that the search ran and printed no match, 2 that it could
// not be carried out as asked. An empty query and a limit of 0 count as no match, not as errors.
TEST_F(CommandLine, ExitStatusesAsGrepsAndTheirMessages) {
    const struct {
        std::vector<std::string> arguments;
        const char* settings;   // nullptr: no settings file
        int status;
        std::string err;        // the start of standard error
    } cases[] = {
        {{"--find", "nothing-like-it", "--catdir", cats}, nullptr, 1, ""},
        {{"--find", "", "--catdir", cats}, nullptr, 1, ""},
        {{"--find", "zmodem", "--catdir", cats, "--limit", "0"}, nullptr, 1, ""},
        // The catalogs directory of the settings, a leading ~ put as the home.
        {{"--find", "zmodem"}, "CAT", 0, ""},
        {{"--find", "zmodem"}, "HOME", 0, ""},
        // Longer than the 255 bytes a cut reading kept, which named another folder.
        {{"--find", "zmodem"}, "LONG", 0, ""},
        {{"--find", "zmodem"}, nullptr, 2, "morlevix: no catalogs directory is defined"},
        {{"--find", "zmodem"}, "EMPTY", 2, "morlevix: no catalogs directory is defined"},
        {{"--find", "zmodem", "--catdir", cats + "missing/"}, nullptr, 2, "morlevix: the catalogs directory is missing"},
        {{"--find", "zmodem", "--catdir", cats + "TOOLS.CAT"}, nullptr, 2, "morlevix: the catalogs directory is missing"},
        {{"--find"}, nullptr, 2, "morlevix: --find needs a value"},
        {{"--find", "x", "--sort", "name"}, nullptr, 2, "morlevix: unknown order for --sort: name"},
        {{"--find", "x", "--limit", "-1"}, nullptr, 2, "morlevix: --limit needs a number"},
        {{"--find", "x", "--limit", "ten"}, nullptr, 2, "morlevix: --limit needs a number"},
        {{"--find", "x", "--frobnicate"}, nullptr, 2, "morlevix: unknown option: --frobnicate"},
        {{"--find", "two", "words"}, nullptr, 2, "morlevix: unexpected argument: words"},
        {{"--json=yes", "--find", "x"}, nullptr, 2, "morlevix: --json takes no value"},
        // A second query or folder must not quietly take the first one's place.
        {{"--find", "zmodem", "--find", "gif", "--catdir", cats}, nullptr, 2, "morlevix: --find is given twice"},
        {{"--find=zmodem", "--catdir", cats, "--catdir", cats + "missing/"}, nullptr, 2,
         "morlevix: --catdir is given twice"},
        {{"--catdir", cats}, nullptr, 2, "morlevix: --find or --reindex is missing"},
        {{"--sort", "date"}, nullptr, 2, "morlevix: --find or --reindex is missing"},
    };
    for (const auto& c : cases) {
        // Settings written for one row would otherwise still be there for the next, and a row with
        // nullptr would find a catalogs directory.
        std::filesystem::remove(settingsPath());
        if (c.settings) {
            // The table holds a word for each kind of setting, turned into a path here, so that
            // longCats() makes its copy for the LONG row alone. EMPTY matches none of the words
            // and gives an empty value, which must be reported like a setting that is not there.
            const std::string value = std::string(c.settings) == "CAT"    ? cats
                                      : std::string(c.settings) == "HOME" ? "~/cats/"
                                      : std::string(c.settings) == "LONG" ? longCats()
                                                                          : "";
            // Without options the copy takes the folder's files but no subfolders, and throws if a
            // file is already there. A second HOME row would therefore have to remove the first
            // copy.
            if (std::string(c.settings) == "HOME") std::filesystem::copy(cats, home / "cats");
            useCatalogFolder(value);
        }
        const Run r = run(c.arguments);
        EXPECT_TRUE(r.handled) << testing::PrintToString(c.arguments);
        EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.arguments) << r.err;
        // Compares just the beginning, so the rows need not spell out what follows in a message.
        // An empty err leaves standard error unchecked.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << testing::PrintToString(c.arguments);
        // These errors are met before any match is printed. Errors met by the index itself differ:
        // there status 2 can come together with matches.
        if (c.status == 2) {
            EXPECT_EQ(r.out, "");
        }
    }
}

// An unknown option is an error beside --find, but alone, as --finder here, it is left alone; so
// is --find once it stands after a bare --. handled stays false and nothing may be printed.
TEST_F(CommandLine, LeavesEverythingElseToTheViewer) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {"FILE.CAT"}, {"-platform", "offscreen"}, {"--", "--find"}, {"--finder"}}) {
        const Run r = run(arguments);
        EXPECT_FALSE(r.handled) << testing::PrintToString(arguments);
        EXPECT_EQ(r.out + r.err, "");
    }
}

TEST_F(CommandLine, HelpVersionAndReindex) {
    Run r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "morlevix 1.0\n");
    r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    // The first 24 characters, which end within FILE.CAT; the rest of the usage line may change
    // without touching this test.
    EXPECT_EQ(r.out.substr(0, 24), "Usage: morlevix [FILE.CA");
    EXPECT_NE(r.out.find("--find QUERY"), std::string::npos);

    // A file without a catalog header is no catalog.
    writeFile(cats + "NOTES.CAT", "no header here\n[1,1]\n");
    // TOOLS.CAT alone is counted, with its two entries; NOTES.CAT adds to neither number.
    r = run({"--reindex", "--catdir", cats});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1 catalog, 2 entries indexed\n");
    // The index is in the cache folder and a later search needs no new build.
    bool kept = false;
    // The database is recognised by its extension, so its name may change freely. An empty file
    // does not count as a kept index.
    for (const auto& item : std::filesystem::directory_iterator(cache / "morlevix"))
        kept = kept || (item.path().extension() == ".sqlite" && item.file_size() > 0);
    EXPECT_TRUE(kept);
    r = run({"--find", "zmodem", "--catdir", cats});
    EXPECT_EQ(r.status, 0);

    // A catalog that changed is indexed again before a search, one that went is gone.
    writeFile(cats + "TOOLS.CAT", kTools + "[70003,33]\r\nNEWONE.ZIP/x Bytes: 1, Count: 1, 01-Jan-95\r\n"
                                                       "    Title   : Brand new\r\n    Keywords: FRESH\r\n");
    // FRESH occurs in the appended entry alone, so a hit shows that the changed file was read
    // again without --reindex.
    r = run({"--find", "fresh", "--catdir", cats});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("NEWONE.ZIP"), std::string::npos);
    std::filesystem::remove(cats + "TOOLS.CAT");
    // The folder is still there with NOTES.CAT in it, so the result is 1, no match, and not 2 for
    // a missing directory.
    r = run({"--find", "zmodem", "--catdir", cats});
    EXPECT_EQ(r.status, 1);
}

// SQLite does not lower this limit below the pages a database already has, so an existing index
// stays readable but cannot grow, and writes that need a new page fail as on a full disk.
void pageLimit(sqlite3* db) { sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr); }

// The errors the index meets, each met by an ordinary user (root reads every
// file) in a child process: as grep, the status is 2 though what could be
// read is printed.
TEST_F(CommandLine, ErrorsOfTheIndexExitTwo) {
    namespace fs = std::filesystem;
    // 3000 different words, 16,890 bytes in all, so that each catalog brings many new terms to the
    // index. Thirty of them come to about half a megabyte.
    std::string more;
    for (int i = 0; i < 3000; ++i) more += "a" + std::to_string(i) + " ";
    const std::string locked = cats + "LOCKED.CAT";
    // More catalogs than the pages the index may take.
    const auto fillDisk = [&] {
        for (int i = 0; i < 30; ++i)
            writeFile(cats + "M" + std::to_string(i) + ".CAT",
                      fixture::catalogText("M", {{"1,1", "ZMODEM" + std::to_string(i) + ".ZIP", "Zmodem", "ZMODEM",
                                                  {std::to_string(i) + more}, "1", "1"}},
                                           "Q"));
        // Set inside the child process, so the limit ends with it and does not reach the rows that
        // follow. The first index is built before this, without the limit.
        search::setOpeningSeam(pageLimit);
    };
    // The expected "32 catalogs" are M0 to M29 plus TOOLS.CAT and LOCKED.CAT. M29.CAT in the
    // output shows that the last of the new catalogs is searched although the index could not be
    // stored. The last row runs the same steps with no fault and must give 0.
    const struct {
        const char* what;
        std::function<void()> before;   // in the child, after a first index
        std::vector<std::string> arguments;
        int status;
        std::string err;   // a part of standard error
        std::string out;   // a part of standard output
    } cases[] = {
        {"a catalog that cannot be read", [&] {
             // Changed since the first index, so that it is read again.
             writeFile(locked, kTools + "\r\n");
             ::chmod(locked.c_str(), 0);
         }, {"--find", "zmodem", "--catdir", cats},
         2, "morlevix: cannot read " + locked, "TOOLS.CAT\tHandy Tools\tZMODEM.ARC"},
        {"a folder that cannot be listed", [&] { ::chmod(cats.c_str(), 0); }, {"--find", "zmodem", "--catdir", cats},
         2, "cannot be read", ""},
        {"a disk that is full", fillDisk, {"--find", "zmodem", "--catdir", cats}, 2, "kept in memory for this run",
         "M29.CAT"},
        {"a disk that is full, building anew", fillDisk, {"--reindex", "--catdir", cats}, 2,
         "kept in memory for this run", "32 catalogs"},
        {"a folder of the user's files that cannot be read", [] {},
         {"--find", "have:no zmodem", "--catdir", cats, "--files", cats + "gone"},
         2, "morlevix: cannot read the folder " + cats + "gone", "ZMODEM.ARC"},
        {"a folder of the user's files that cannot be read, asked which", [] {},
         {"--which", "ZMODEM.ARC", "--catdir", cats, "--files", cats + "gone"},
         2, "morlevix: cannot read the folder " + cats + "gone", "ZMODEM.ARC"},
        {"nothing wrong", [] {}, {"--find", "zmodem", "--catdir", cats}, 0, "", "ZMODEM.ARC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts from no index and two fresh catalogs; the thirty added by fillDisk or a
        // locked file must not carry over.
        fs::remove_all(cache);
        fs::remove_all(cats);
        fs::create_directories(cats);
        writeFile(cats + "TOOLS.CAT", kTools);
        writeFile(locked, kTools);
        for (const fs::path& p : {root, fs::path(cats)}) fs::permissions(p, fs::perms::all);
        // Changing a file's mode is allowed to its owner or to root. When the tests run as root
        // the files are handed over, so that the rows can still call chmod from an ordinary user's
        // process.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(cats.c_str(), 65534, 65534), 0);
            for (const fs::path& p : {fs::path(cats + "TOOLS.CAT"), fs::path(locked)}) ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0);
        }
        const std::string report = fixture::asChild(
            [&] {
                // The first index is built in the child too, so the cache files belong to the same
                // user who later searches them.
                run({"--reindex", "--catdir", cats});
                c.before();
                const Run r = run(c.arguments);
                return std::to_string(r.status) + "\n" + r.err + "\n" + r.out;
            },
            true);
        // One row leaves the folder with no permissions at all; they are given back here so that
        // the next row, or the clean-up, can list and delete it.
        fs::permissions(cats, fs::perms::all);
        EXPECT_EQ(report.substr(0, report.find('\n')), std::to_string(c.status)) << report;
        // After the status line both streams are joined, and the expected parts are looked for
        // anywhere in them. An empty part is found in any text.
        const std::string rest = report.substr(report.find('\n') + 1);
        EXPECT_NE(rest.find(c.err), std::string::npos) << report;
        EXPECT_NE(rest.find(c.out), std::string::npos) << report;
    }
}

// Another viewer's pass over the same index is waited for, and said so;
// the search then answers from the index brought up to date.
TEST_F(CommandLine, WaitsForAnotherViewersPass) {
    // Builds the index first, because the lock's path is derived from the database file, found
    // below by its extension.
    ASSERT_EQ(run({"--reindex", "--catdir", cats}).status, 0);
    std::string database;
    for (const auto& item : std::filesystem::directory_iterator(cache / "morlevix"))
        if (item.path().extension() == ".sqlite") database = item.path().string();
    search::TurnLock other(database + ".lock");
    ASSERT_TRUE(other.tryTake(search::TurnLock::Turn::Pass));
    // Added after the index was built, so the search has a pass of its own to make and meets the
    // lock. Its name in the output later shows that this pass was done.
    writeFile(cats + "MORE.CAT", kTools);
    // run() blocks this thread while it waits, so the lock has to be released from another one.
    // The search must reach the lock within the 300 ms, or there is no waiting to report.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.release(search::TurnLock::Turn::Pass);
    });
    const Run r = run({"--find", "zmodem", "--catdir", cats});
    // The thread uses other by reference and must be finished before that goes out of scope;
    // destroying a thread not yet joined would end the whole test program.
    release.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "morlevix: waiting for another viewer's pass over this folder\n");
    EXPECT_NE(r.out.find("MORE.CAT"), std::string::npos) << r.out;
}

}  // namespace
