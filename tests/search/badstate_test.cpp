// The bad states the index ends in a working search from, with a short note
// and no box: a cache folder that cannot be written, a damaged or foreign
// database or a folder in its place, a database a second viewer holds, and
// catalogs that cannot be read. The catalogs are never touched.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "SearchFixture.h"
#include "tests/common/AsChild.h"

namespace {

using namespace searchtest;
using search::Concordance;
using Files = std::vector<std::string>;

const std::vector<Entry> kEntries = {
    {"70001,11", "GIFVU32.ZIP", "24576", "12", "03-Mar-93", "GIF viewer", "GIF VIEWER", "Shows pictures."},
    {"70002,22", "ZMODEM.ARC", "1024", "300", "15-Jun-94", "Zmodem driver", "ZMODEM", "Resumes transfers."},
};

long long pragmaOf(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

class BadStates : public SearchFolder {
protected:
    void SetUp() override {
        SearchFolder::SetUp();
        catalog_ = putCatalog("TOOLS.CAT", "Tools", kEntries);
        bytes_ = bytesOf(catalog_);
    }
    void TearDown() override {
        // Whatever happened, the catalog is as it was.
        EXPECT_EQ(bytesOf(catalog_), bytes_);
        EXPECT_EQ(alertsShown(), 0);
        SearchFolder::TearDown();
    }
    std::string database() const { return databaseIn(cache_); }
    // A search works: what the catalog holds is found after an update.
    void expectWorkingSearch(Concordance& index) {
        index.update(cats_);
        const search::Results r = index.find("zmodem");
        EXPECT_EQ(filesOf(r), (Files{"ZMODEM.ARC"}));
        EXPECT_TRUE(r.error.empty()) << r.error;
    }

    std::string catalog_, bytes_;
};

TEST_F(BadStates, ACacheFolderThatCannotBeMadeKeepsTheConcordanceInMemory) {
    // A file where the cache's parent folder should be stops root too.
    writeFile(root / "file", "x");
    Concordance index(root_ + "/file/morlevix");
    EXPECT_EQ(index.databasePath(), "");
    EXPECT_NE(index.status().note.find("kept in memory"), std::string::npos) << index.status().note;
    expectWorkingSearch(index);
    // The worker works on the memory index too.
    putCatalog("MORE.CAT", "More", {kEntries[0]});
    index.updateInBackground(cats_);
    index.waitForUpdate();
    EXPECT_EQ(index.find("gif").total, 2);
    EXPECT_NE(index.status().note.find("kept in memory"), std::string::npos);
}

TEST_F(BadStates, ACacheFolderWithoutWriteRightsKeepsTheConcordanceInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "rights do not stop root; the test above covers the memory index";
    std::filesystem::create_directories(cache_);
    std::filesystem::permissions(cache_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Concordance index(cache_, cats_);
    EXPECT_EQ(index.databasePath(), "");
    EXPECT_NE(index.status().note.find("kept in memory"), std::string::npos);
    expectWorkingSearch(index);
}

TEST_F(BadStates, ADamagedOrForeignDatabaseIsSetAsideAndBuiltAnew) {
    const struct {
        const char* what;
        std::function<void(const std::string& path)> damage;
    } cases[] = {
        {"garbage", [](const std::string& path) { writeFile(path, std::string(5000, '\x5a')); }},
        {"empty-looking header",
         [](const std::string& path) { writeFile(path, std::string("SQLite format 3\0", 16) + std::string(200, '\0')); }},
        {"truncated",
         [](const std::string& path) {
             std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         }},
        {"foreign",
         [](const std::string& path) {
             std::filesystem::remove(path);
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE accounts(name TEXT); INSERT INTO accounts VALUES('x');", nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"folder",
         [](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_directories(path + "/inside");
             writeFile(path + "/inside/file", "x");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(cache_);
        {
            // A good index first, closed, then damaged.
            Concordance index(cache_, cats_);
            index.update(cats_);
        }
        c.damage(database());
        Concordance index(cache_, cats_);
        EXPECT_EQ(index.databasePath(), database());
        EXPECT_NE(index.status().note.find("set aside"), std::string::npos) << index.status().note;
        EXPECT_TRUE(std::filesystem::exists(database() + ".bad"));
        expectWorkingSearch(index);
    }
}

// An index of an older layout is only a cache: set aside and built anew,
// with nothing said, whatever the older one held.
TEST_F(BadStates, AConcordanceOfAnOlderLayoutIsSetAsideAndBuiltAnewWithoutAWord) {
    {
        Concordance index(cache_, cats_);
        index.update(cats_);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database().c_str(), &db), SQLITE_OK);
    // An older layout: its version below this one's, and an entry this
    // catalog never held, which must not be found.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA user_version = 1; INSERT INTO entries(id, file, title) "
                           "VALUES((SELECT max(id) FROM entries) + 1, 'STALE.ZIP', 'stale');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Concordance index(cache_, cats_);
    EXPECT_EQ(index.databasePath(), database());
    EXPECT_EQ(index.status().note, "");
    EXPECT_EQ(index.entries(), 0);   // nothing of the older one is read
    EXPECT_TRUE(std::filesystem::exists(database() + ".bad"));
    expectWorkingSearch(index);
    EXPECT_EQ(index.entries(), 2);
    EXPECT_EQ(index.status().note, "");
    sqlite3* again = nullptr;
    ASSERT_EQ(sqlite3_open(database().c_str(), &again), SQLITE_OK);
    EXPECT_GT(pragmaOf(again, "PRAGMA user_version"), 1);
    sqlite3_close(again);
}

TEST_F(BadStates, DamageFoundWhileSearchingIsSetAsideToo) {
    {
        Concordance index(cache_, cats_);
        index.update(cats_);
    }
    Concordance index(cache_, cats_);
    // Damaged behind the open index's back: its pages overwritten past the header.
    {
        std::fstream file(database(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(4096);
        const std::string junk(std::filesystem::file_size(database()) - 4096, '\x7f');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    index.find("zmodem");   // may fail once, quietly
    expectWorkingSearch(index);
}

TEST_F(BadStates, ASecondViewerHoldingTheDatabaseIsWaitedFor) {
    Concordance first(cache_, cats_);
    first.update(cats_);
    // The other viewer writes for a while.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(database().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM dead;", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    // Reading goes on meanwhile; writing waits its turn.
    EXPECT_EQ(filesOf(first.find("zmodem")), (Files{"ZMODEM.ARC"}));
    putCatalog("MORE.CAT", "More", {kEntries[0]});
    first.update(cats_);
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(first.find("gif").total, 2);
    EXPECT_EQ(first.status().note, "");

    // Two viewers indexing the same folder at once both end up right.
    for (int i = 0; i < 20; ++i) putCatalog("C" + std::to_string(i) + ".CAT", "C", kEntries);
    Concordance second(cache_, cats_);
    first.updateInBackground(cats_);
    second.updateInBackground(cats_);
    first.waitForUpdate();
    second.waitForUpdate();
    EXPECT_EQ(first.find("zmodem").total, 21);
    EXPECT_EQ(second.find("zmodem").total, 21);
    EXPECT_EQ(first.status().note, "");
    EXPECT_EQ(second.status().note, "");
}

// What a user who may not read one of the catalogs sees; a text of what
// went wrong, empty when all is well.
std::string unreadableCatalog(const std::string& cats, const std::string& cache, const std::string& locked) {
    std::string wrong;
    auto check = [&](bool ok, const char* what) {
        if (!ok) wrong += std::string(what) + "; ";
    };
    Concordance index(cache);
    index.update(cats);
    check(index.status().unreadable == std::vector<std::string>{locked}, "the catalog is not listed as unreadable");
    check(index.find("zmodem").total == 1, "the readable catalog is not found");
    check(index.status().note.empty(), "a note where none is due");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    index.update(cats);
    check(index.status().unreadable.empty(), "the catalog, readable again, is still listed");
    check(index.find("zmodem").total == 2, "the catalog, readable again, is not found");
    return wrong;
}

TEST_F(BadStates, CatalogsThatCannotBeReadAreSkippedAndListed) {
    // No header line and no first entry: catalogs or not, nothing to find, no box.
    put("NOHEAD.CAT", "just some text\r\n[1,1]\r\nX.ZIP/x Bytes: 1, Count: 1, 01-Jan-90\r\nKeywords: ZMODEM\r\n");
    put("NOENTRY.CAT", "LIB 1 \"Empty\"\r\nnothing here\r\n");
    put("EMPTY.CAT", "");
    {
        Concordance index(cache_, cats_);
        index.update(cats_);
        EXPECT_EQ(filesOf(index.find("zmodem")), (Files{"ZMODEM.ARC"}));
        EXPECT_TRUE(index.status().unreadable.empty());
    }
    std::filesystem::remove_all(cache_);

    const std::string locked = putCatalog("LOCKED.CAT", "Locked", kEntries);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (geteuid() != 0) {
        EXPECT_EQ(unreadableCatalog(cats_, cache_, locked), "");
        return;
    }
    // Rights do not stop root: the user is played by a child process that
    // is not, in folders it may use.
    namespace fs = std::filesystem;
    for (const fs::path& p : {root, root / "cats"}) fs::permissions(p, fs::perms::all);
    fs::create_directories(cache_);
    fs::permissions(cache_, fs::perms::all);
    fs::permissions(catalog_, fs::perms::owner_all | fs::perms::others_read);
    // The user's own file, that the user may not read until the user allows it.
    ASSERT_EQ(chown(locked.c_str(), 65534, 65534), 0);
    EXPECT_EQ(fixture::asChild([&] { return unreadableCatalog(cats_, cache_, locked); }, true), "");
}

}  // namespace
