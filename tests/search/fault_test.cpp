// The faults the concordance meets and what it ends with: one index for each
// catalogs folder, writers taking turns (threads or processes, on a new cache
// too), a full disk, a folder that cannot be listed, a damaged header and
// rows that cannot be read. Each ends in a complete search, said so when the
// file could not take it.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "SearchFixture.h"
#include "search/Sqlite.h"
#include "search/TurnLock.h"
#include "tests/common/AsChild.h"

namespace {

using namespace searchtest;
using fixture::asChild;
using search::Concordance;
using Files = std::vector<std::string>;

const std::vector<Entry> kEntries = {
    {"70001,11", "GIFVU32.ZIP", "24576", "12", "03-Mar-93", "GIF viewer", "GIF VIEWER", "Shows pictures."},
    {"70002,22", "ZMODEM.ARC", "1024", "300", "15-Jun-94", "Zmodem driver", "ZMODEM", "Resumes transfers."},
};

// The catalogs an index holds, by id: a catalog read again gets a new one.
std::string catalogIds(const std::string& database) {
    sqlite3* db = nullptr;
    std::string ids;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, path FROM catalogs ORDER BY id", -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            ids += std::to_string(sqlite3_column_int64(stmt, 0)) + " " +
                   reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)) + "\n";
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return ids;
}

void runSql(const std::string& database, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

class Faults : public SearchFolder {
protected:
    void SetUp() override {
        SearchFolder::SetUp();
        putCatalog("TOOLS.CAT", "Tools", kEntries);
    }
    void TearDown() override {
        search::setOpeningSeam(nullptr);
        EXPECT_EQ(alertsShown(), 0);
        SearchFolder::TearDown();
    }
    // n more catalogs, each with both entries, their descriptions long
    // enough that writing them needs new pages.
    void putMany(int n) {
        for (int i = 0; i < n; ++i) {
            std::vector<Entry> entries = kEntries;
            for (Entry& e : entries)
                for (int w = 0; w < 300; ++w) e.description += " word" + std::to_string(i * 1000 + w);
            putCatalog("M" + std::to_string(i) + ".CAT", "Many", entries);
        }
    }
};

TEST_F(Faults, EachCatalogsFolderHasAConcordanceOfItsOwn) {
    const std::string other = folder("other").string();
    putCatalog("../other/ONLY.CAT", "Other", {{"1,1", "ONLYHERE.ZIP", "1", "1", "01-Jan-90", "Only here", "X", "y"}});
    Concordance index(cache_);
    index.update(cats_);
    const std::string first = index.databasePath();
    EXPECT_EQ(index.find("zmodem").total, 1);
    const std::string before = catalogIds(first);
    ASSERT_NE(before, "");

    index.update(other);
    EXPECT_NE(index.databasePath(), first);
    EXPECT_EQ(index.find("zmodem").total, 0) << "the other folder's search answers from the first";
    EXPECT_EQ(filesOf(index.find("onlyhere")), (Files{"ONLYHERE.ZIP"}));
    EXPECT_EQ(catalogIds(first), before) << "a pass over the other folder changed the first folder's index";

    // Back again: the same file, only re-checked.
    index.update(cats_);
    EXPECT_EQ(index.databasePath(), first);
    EXPECT_EQ(index.find("zmodem").total, 1);
    EXPECT_EQ(index.find("onlyhere").total, 0);
    EXPECT_EQ(catalogIds(first), before) << "going back read the first folder's catalogs again";

    // A file at the folder's name that holds another folder's index (a
    // clash of hashes) is neither used nor changed.
    index.update(other);
    runSql(first, "UPDATE folder SET path = '/somewhere/else'");
    const std::string clashing = catalogIds(first);
    index.update(cats_);
    EXPECT_NE(index.databasePath(), first);
    EXPECT_EQ(index.find("zmodem").total, 1);
    EXPECT_EQ(catalogIds(first), clashing);
}

TEST_F(Faults, TheCacheIsPrivateAndTheOldSingleFileIsRemoved) {
    std::filesystem::create_directories(root / "old");
    writeFile(root_ + "/old/search.sqlite", "old index");
    Concordance index(root_ + "/new/morlevix");
    index.update(cats_);
    Concordance old(root_ + "/old");
    EXPECT_FALSE(std::filesystem::exists(root / "old" / "search.sqlite"));
    struct stat st = {};
    ASSERT_EQ(::stat((root_ + "/new/morlevix").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (const auto& item : std::filesystem::directory_iterator(root / "new" / "morlevix")) {
        ASSERT_EQ(::stat(item.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << item.path();
    }
}

// Each fault of the table: what is done to the index before a run, and what
// that run must end with. Every run ends in a complete search.
struct Fault {
    const char* what;
    std::function<void(const std::string& database)> before;
    std::string note;   // a part of the note the run ends with; "" for none
    bool inMemory;      // the run's search lives in memory
    bool fault;         // the run reports an error
};

void pageLimit(sqlite3* db) { sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr); }

TEST_F(Faults, EveryFaultEndsInACompleteSearch) {
    const Fault faults[] = {
        {"nothing wrong", [](const std::string&) {}, "", false, false},
        {"disk full during a pass", [](const std::string&) { search::setOpeningSeam(pageLimit); },
         "kept in memory for this run", true, true},
        {"header byte 47 damaged",
         [](const std::string& database) {
             std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(47);
             file.put('\x09');
         },
         "set aside", false, false},
        {"entry rows that cannot be read",
         [](const std::string& database) { runSql(database, "DELETE FROM entries WHERE file = 'ZMODEM.ARC'"); },
         "set aside", false, false},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        std::filesystem::remove_all(cache_);
        std::filesystem::remove_all(cats_);
        std::filesystem::create_directories(cats_);
        putCatalog("TOOLS.CAT", "Tools", kEntries);
        std::string database;
        {
            Concordance index(cache_);
            index.update(cats_);
            database = index.databasePath();
        }
        putMany(40);
        f.before(database);
        {
            Concordance index(cache_);
            index.update(cats_);
            const search::Results r = index.find("zmodem", search::Order::Relevance, false, -1);
            search::setOpeningSeam(nullptr);
            EXPECT_EQ(r.total, 41);
            EXPECT_EQ(r.hits.size(), 41u);
            EXPECT_EQ(r.error, "");
            const search::Status status = index.status();
            if (f.note.empty()) EXPECT_EQ(status.note, "");
            else EXPECT_NE(status.note.find(f.note), std::string::npos) << status.note;
            EXPECT_EQ(index.databasePath().empty(), f.inMemory);
            EXPECT_EQ(status.fault, f.fault);
        }
        // The next run finds the file sound: repaired once, not again.
        Concordance index(cache_, cats_);
        EXPECT_EQ(index.status().note, "");
        EXPECT_EQ(index.databasePath(), database);
        index.update(cats_);
        EXPECT_EQ(index.find("zmodem").total, 41);
        EXPECT_EQ(index.status().note, "");
    }
}

TEST_F(Faults, AFolderThatCannotBeListedLeavesTheIndexAsItWas) {
    namespace fs = std::filesystem;
    putMany(3);
    for (const fs::path& p : {root, root / "cats"}) fs::permissions(p, fs::perms::all);
    fs::create_directories(cache_);
    fs::permissions(cache_, fs::perms::all);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(cats_.c_str(), 65534, 65534), 0);
    }
    // Made by the user who then cannot list the folder.
    const std::string wrong = asChild(
        [&] {
            Concordance index(cache_);
            index.update(cats_);
            if (index.find("zmodem").total != 4) return std::string("the first pass missed catalogs");
            ::chmod(cats_.c_str(), 0);
            index.update(cats_);
            std::string wrong;
            const search::Status status = index.status();
            if (!status.folderUnreadable || !status.fault) wrong += "no fault said; ";
            if (status.note.find("cannot be read") == std::string::npos) wrong += "note: " + status.note + "; ";
            if (index.find("zmodem").total != 4) wrong += "the index lost the folder's catalogs; ";
            ::chmod(cats_.c_str(), 0755);
            index.update(cats_);
            if (index.status().fault || index.status().note != "") wrong += "the fault outlived its cause; ";
            return wrong;
        },
        true);
    fs::permissions(cats_, fs::perms::owner_all);
    EXPECT_EQ(wrong, "");
}

TEST_F(Faults, APassWaitsItsTurnAndSaysSo) {
    putMany(5);
    Concordance index(cache_, cats_);
    search::TurnLock other(index.databasePath() + ".lock");
    ASSERT_TRUE(other.tryTake(search::TurnLock::Turn::Pass));
    index.updateInBackground(cats_);
    bool sawWaiting = false;
    for (int i = 0; i < 200 && !sawWaiting; ++i) {
        sawWaiting = index.status().waiting;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(sawWaiting);
    EXPECT_EQ(index.find("zmodem").total, 0) << "the pass did not wait";
    other.release(search::TurnLock::Turn::Pass);
    index.waitForUpdate();
    EXPECT_FALSE(index.status().waiting);
    EXPECT_EQ(index.find("zmodem").total, 6);
}

// Processes that index one folder at once, on a cache none has made yet:
// each ends with the complete index in the file, none in memory.
TEST_F(Faults, ProcessesIndexingAtOnceAllEndComplete) {
    putMany(30);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::filesystem::remove_all(cache_);
        std::vector<pid_t> children;
        for (int n = 0; n < 3; ++n) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Concordance index(cache_);
                index.update(cats_);
                const bool whole = index.find("zmodem").total == 31 && !index.databasePath().empty() &&
                                   index.status().note.empty() && !index.status().fault;
                _exit(whole ? 0 : 1);
            }
            children.push_back(child);
        }
        for (const pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
}

}  // namespace

// A re-check of an unchanged folder only reads: another program writing to
// the file meanwhile (an SQLite tool's open write) neither holds it up nor
// sends its search to memory.
TEST_F(Faults, AnUnchangedFolderIsReCheckedWhileAnotherProgramWrites) {
    std::string database;
    {
        Concordance index(cache_);
        index.update(cats_);
        database = index.databasePath();
    }
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        Concordance index(cache_, cats_);
        index.update(cats_);
        EXPECT_EQ(index.status().note, "");
        EXPECT_EQ(index.databasePath(), database);
        EXPECT_FALSE(index.status().fault);
        EXPECT_EQ(filesOf(index.find("zmodem")), (Files{"ZMODEM.ARC"}));
    }
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}
