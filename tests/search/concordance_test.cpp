// The concordance: what it stores of each entry, and how it follows the catalogs
// folder as catalogs come, change and go.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "SearchFixture.h"
#include "bench/CatalogGenerator.h"

namespace {

using namespace searchtest;
using search::Order;
using search::Concordance;
using Files = std::vector<std::string>;

const std::vector<Entry> kUtilities = {
    {"70001,11", "GIFVU32.ZIP", "24576", "12", "03-Mar-93", "GIF viewer for Windows", "GIF VIEWER",
     "Shows pictures in a window."},
    {"70002,22", "ZMODEM.ARC", "1024", "300", "15-Jun-94", "Zmodem driver", "ZMODEM PROTOCOL",
     "Resumes broken transfers."},
};

TEST_F(SearchFolder, StoresEveryFieldOfAnEntryAsTheCatalogWindowReadsIt) {
    const std::string path = putCatalog("UTILS.CAT", "Handy Utilities", kUtilities);
    Concordance index(cache_);
    index.update(cats_);
    const search::Results r = index.find("zmodem");
    ASSERT_EQ(r.hits.size(), 1u);
    const search::Hit& hit = r.hits[0];
    EXPECT_EQ(hit.catalogPath, path);
    EXPECT_EQ(hit.catalogTitle, "Handy Utilities");
    EXPECT_EQ(hit.place, 1);
    EXPECT_EQ(hit.owner, "[70002,22]");
    EXPECT_EQ(hit.file, "ZMODEM.ARC");
    EXPECT_EQ(hit.title, "Zmodem driver");
    EXPECT_EQ(hit.keywords, "ZMODEM PROTOCOL");
    EXPECT_EQ(hit.date, "15-Jun-94");
    EXPECT_EQ(hit.downloads, "300");
    EXPECT_EQ(hit.bytes, "1024");
    EXPECT_EQ(hit.downloadCount, 300);
    EXPECT_EQ(hit.totalBytes, 1024);
    EXPECT_EQ(r.total, 1);
    EXPECT_EQ(r.catalogs, 1);
    EXPECT_EQ(index.databasePath(), databaseIn(cache_));
    EXPECT_TRUE(std::filesystem::exists(index.databasePath()));
    EXPECT_EQ(alertsShown(), 0);
}

TEST_F(SearchFolder, FollowsCatalogsThatComeChangeAndGo) {
    putCatalog("A.CAT", "First", {kUtilities[0]});
    Concordance index(cache_);
    index.update(cats_);
    EXPECT_EQ(filesOf(index.find("gif")), (Files{"GIFVU32.ZIP"}));

    // A new catalog.
    putCatalog("B.CAT", "Second", {kUtilities[1]});
    index.update(cats_);
    EXPECT_EQ(filesOf(index.find("zmodem")), (Files{"ZMODEM.ARC"}));

    // A changed catalog of the same size and time stamp but another inode
    // (written anew and renamed over the old one).
    Entry changed = kUtilities[0];
    changed.file = "GIFVU33.ZIP";
    const std::string fresh = root_ + "/fresh";
    {
        std::ofstream out(fresh, std::ios::binary);
        out << catalogText("First", {changed});
    }
    struct stat before {};
    ASSERT_EQ(stat((cats_ + "A.CAT").c_str(), &before), 0);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, fresh.c_str(), times, 0), 0);
    std::filesystem::rename(fresh, cats_ + "A.CAT");
    index.update(cats_);
    EXPECT_EQ(filesOf(index.find("gif")), (Files{"GIFVU33.ZIP"}));
    // What the index held of the old file is gone from the counts too.
    EXPECT_EQ(index.find("gif").total, 1);
    EXPECT_EQ(index.find("gifvu32").total, 0);

    // A catalog rewritten in place with another size.
    putCatalog("A.CAT", "First", {kUtilities[0], changed});
    index.update(cats_);
    EXPECT_EQ(filesOf(index.find("gif", Order::File)), (Files{"GIFVU32.ZIP", "GIFVU33.ZIP"}));

    // A removed catalog leaves the index; so does one no longer a catalog.
    std::filesystem::remove(cats_ + "B.CAT");
    index.update(cats_);
    EXPECT_TRUE(index.find("zmodem").hits.empty());
    put("A.CAT", "no header line here\r\n[1,2]\r\n");
    index.update(cats_);
    EXPECT_TRUE(index.find("gif").hits.empty());
    EXPECT_EQ(alertsShown(), 0);
}

// A pass reads catalogs ahead of writing them: in a folder of new,
// unchanged, changed, header-less and removed files side by side, each
// catalog's entries are stored under that catalog, each in its place.
TEST_F(SearchFolder, EveryCatalogOfAMixedFolderHoldsItsOwnEntries) {
    auto name = [](int i) { return "C" + std::to_string(100 + i) + ".CAT"; };
    // "w7x" is no prefix of another catalog's word.
    auto word = [](int i, const char* age) { return "w" + std::to_string(i) + age + "x"; };
    auto entriesOf = [](const std::string& w) {
        return std::vector<Entry>{{"70001,1", w + "A.ZIP", "10", "1", "01-Jan-93", "First " + w, "ONE", "One."},
                                  {"70001,2", w + "B.ZIP", "20", "2", "02-Jan-93", "Second " + w, "TWO", "Two."}};
    };
    auto matches = [](const search::Results& r) {
        std::vector<std::string> found;
        for (const search::Hit& hit : r.hits) found.push_back(shortly(hit));
        std::sort(found.begin(), found.end());
        return found;
    };
    constexpr int kCatalogs = 30;
    for (int i = 0; i < kCatalogs; ++i) putCatalog(name(i), "Catalog", entriesOf(word(i, "o")));
    Concordance index(cache_);
    index.update(cats_);

    enum Change { Kept, Changed, HeaderLost, Removed, Added };
    auto changeOf = [](int i) {
        if (i >= kCatalogs) return Added;
        return i % 3 == 0 ? Changed : i % 7 == 1 ? HeaderLost : i % 11 == 2 ? Removed : Kept;
    };
    for (int i = 0; i < kCatalogs + 4; ++i) {
        switch (changeOf(i)) {
            case Kept: break;
            case Changed:
            case Added: putCatalog(name(i), "Catalog", entriesOf(word(i, "n"))); break;
            case HeaderLost: put(name(i), "no header line here\r\n"); break;
            case Removed: std::filesystem::remove(cats_ + name(i)); break;
        }
    }
    index.update(cats_);
    long stored = 0;
    for (int i = 0; i < kCatalogs + 4; ++i) {
        const Change change = changeOf(i);
        const std::string fresh = change == Changed || change == Added ? word(i, "n") : word(i, "o");
        const std::vector<std::string> expected =
            change == HeaderLost || change == Removed
                ? std::vector<std::string>{}
                : std::vector<std::string>{name(i) + "#0 " + fresh + "A.ZIP", name(i) + "#1 " + fresh + "B.ZIP"};
        EXPECT_EQ(matches(index.find(fresh)), expected) << name(i);
        stored += static_cast<long>(expected.size());
        if (change != Kept && change != Added) {
            EXPECT_EQ(index.find(word(i, "o")).total, 0) << name(i);
        }
    }
    EXPECT_EQ(index.entries(), stored);
    EXPECT_EQ(alertsShown(), 0);
}

TEST_F(SearchFolder, ACatalogIndexedAgainAndAgainIsCountedOnce) {
    // Each new version leaves the old one's rows behind until they outweigh
    // the living ones; the counts never see them, before or after the clear-out.
    Concordance index(cache_);
    for (std::uint64_t version = 1; version <= 4; ++version) {
        std::vector<CatalogGenerator::Entry> entries;
        put("BIG.CAT", CatalogGenerator::text(12000, version, &entries));
        long withTerminal = 0;
        for (const CatalogGenerator::Entry& e : entries) {
            const std::string text = e.title + " " + e.keywords + " " + e.description;
            withTerminal += text.find("terminal") != std::string::npos;
        }
        index.update(cats_);
        EXPECT_EQ(index.entries(), 12000) << "version " << version;
        EXPECT_EQ(index.find("terminal", Order::Relevance, false, 0).total, withTerminal) << "version " << version;
        EXPECT_EQ(index.find("terminal", Order::Date, false, 0).total, withTerminal) << "version " << version;
    }
}

TEST_F(SearchFolder, TheConcordanceOutlivesTheProgramAndIsOnlyACache) {
    putCatalog("A.CAT", "First", kUtilities);
    {
        Concordance index(cache_);
        index.update(cats_);
    }
    {
        Concordance index(cache_, cats_);
        // Without an update: what the last run stored.
        EXPECT_EQ(filesOf(index.find("zmodem")), (Files{"ZMODEM.ARC"}));
    }
    std::filesystem::remove_all(cache_);
    Concordance index(cache_);
    EXPECT_TRUE(index.find("zmodem").hits.empty());
    index.update(cats_);
    EXPECT_EQ(filesOf(index.find("zmodem")), (Files{"ZMODEM.ARC"}));
}

TEST_F(SearchFolder, AResultIsCheckedAgainstItsCatalogBeforeItIsOpened) {
    const std::string path = putCatalog("A.CAT", "First", kUtilities);
    Concordance index(cache_);
    index.update(cats_);
    EXPECT_TRUE(index.refreshCatalog(path));

    // The catalog changed since: re-indexed, the entry at its new place.
    putCatalog("A.CAT", "First", {kUtilities[1], kUtilities[0], kUtilities[0]});
    EXPECT_TRUE(index.refreshCatalog(path));
    const search::Results r = index.find("zmodem");
    ASSERT_EQ(r.hits.size(), 1u);
    EXPECT_EQ(r.hits[0].place, 0);

    std::filesystem::remove(path);
    EXPECT_FALSE(index.refreshCatalog(path));
    EXPECT_TRUE(index.find("zmodem").hits.empty());
}

TEST_F(SearchFolder, AResultIsConfirmedOnlyWhileItsCatalogHoldsThatEntryThere) {
    const std::string path = putCatalog("A.CAT", "First", kUtilities);
    Concordance index(cache_);
    index.update(cats_);
    const search::Hit zmodem = index.find("zmodem").hits.at(0);
    EXPECT_EQ(zmodem.place, 1);
    const struct {
        const char* what;
        std::vector<Entry> entries;   // the catalog anew; none: removed
        bool confirmed;
    } cases[] = {
        {"written again as it was", kUtilities, true},
        {"changed behind it", {kUtilities[0], kUtilities[1], kUtilities[0]}, true},
        {"moved to another place", {kUtilities[1], kUtilities[0]}, false},
        {"another entry in its place", {kUtilities[0], kUtilities[0]}, false},
        {"the catalog removed", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.entries.empty()) std::filesystem::remove(path);
        else putCatalog("A.CAT", "First", c.entries);
        EXPECT_EQ(index.confirm(zmodem), c.confirmed);
        search::Hit wrongPlace = zmodem;
        wrongPlace.place = -1;
        EXPECT_FALSE(index.confirm(wrongPlace));
    }
}

TEST_F(SearchFolder, IndexesOnAWorkerWhileSearchesGoOn) {
    for (int i = 0; i < 40; ++i) putCatalog("C" + std::to_string(i) + ".CAT", "Catalog " + std::to_string(i), kUtilities);
    Concordance index(cache_);
    index.updateInBackground(cats_);
    // Searches answer meanwhile, from whatever is indexed so far.
    while (index.indexing()) {
        EXPECT_TRUE(index.find("zmodem").error.empty());
        const search::Status status = index.status();
        EXPECT_LE(status.done, status.total);
        std::this_thread::yield();
    }
    index.waitForUpdate();
    const search::Status status = index.status();
    EXPECT_FALSE(status.indexing);
    EXPECT_EQ(status.done, 40);
    EXPECT_EQ(status.total, 40);
    EXPECT_EQ(index.find("zmodem").total, 40);
    EXPECT_EQ(index.find("zmodem").catalogs, 40);
    EXPECT_EQ(alertsShown(), 0);
}

TEST_F(SearchFolder, DestroyedWhileIndexingStopsTheWorker) {
    for (int i = 0; i < 60; ++i) putCatalog("C" + std::to_string(i) + ".CAT", "Catalog", kUtilities);
    {
        Concordance index(cache_);
        index.updateInBackground(cats_);
    }
    // What was stored stays usable.
    Concordance index(cache_);
    index.update(cats_);
    EXPECT_EQ(index.find("zmodem").total, 60);
}

// A pass stopped in the middle of a large catalog ends there: the catalog is
// left out whole, not written to its end first, and the next pass writes it.
TEST_F(SearchFolder, DestroyedInTheMiddleOfALargeCatalogLeavesItOutWhole) {
    std::vector<Entry> many;
    for (int i = 0; i < 40000; ++i) {
        Entry e = kUtilities[i % 2];
        e.file = "F" + std::to_string(i) + ".ZIP";
        many.push_back(e);
    }
    putCatalog("BIG.CAT", "Big", many);
    {
        Concordance index(cache_);
        index.updateInBackground(cats_);
        while (index.indexing() && index.status().entriesWritten == 0) std::this_thread::yield();
        ASSERT_TRUE(index.indexing()) << "the pass ended before it could be stopped";
    }
    Concordance index(cache_);
    EXPECT_EQ(index.catalogs(), 0);
    EXPECT_EQ(index.entries(), 0);
    index.update(cats_);
    EXPECT_EQ(index.find("zmodem").total, 20000);
}

}  // namespace

namespace {

// The word being typed is looked up among the words the index holds: a word
// must be found however its catalog came into the index, whole folder at
// once, one changed catalog among many, one catalog refreshed, and also when
// more words begin with what is typed than are looked up one by one.
TEST_F(SearchFolder, TheWordBeingTypedFindsEntriesHoweverTheyCameIn) {
    for (int i = 0; i < 16; ++i) putCatalog("C" + std::to_string(i) + ".CAT", "Catalog", kUtilities);
    Concordance index(cache_);
    index.update(cats_);

    // One changed catalog among sixteen.
    putCatalog("C3.CAT", "Catalog", {kUtilities[0], {"70003,33", "QUIXOTE.ZIP", "10", "1", "01-Jan-95",
                                                     "Quixotic planner", "ZMODEMS", "Plans windmills."}});
    index.update(cats_);
    // One catalog refreshed before it is opened.
    const std::string refreshed =
        putCatalog("C5.CAT", "Catalog", {{"70004,44", "XYLO.ZIP", "10", "1", "01-Jan-95", "Xylograph",
                                          "WOODCUT", "Prints woodcuts over zmodemx."}});
    EXPECT_TRUE(index.refreshCatalog(refreshed));
    // More words with one beginning than are looked up one by one.
    std::string many;
    for (int i = 0; i < 60; ++i) many += " zqw" + std::to_string(i);
    putCatalog("C7.CAT", "Catalog", {{"70005,55", "MANY.ZIP", "10", "1", "01-Jan-95", "Many", "MANY", many}});
    index.update(cats_);

    // Words new to the index that begin with a word it held before.
    const Files zmodems = [] {
        Files files(13, "ZMODEM.ARC");   // in title and keywords: ranked first
        files.push_back("QUIXOTE.ZIP");
        files.push_back("XYLO.ZIP");
        return files;
    }();
    const struct {
        const char* typed;
        Files files;
        long total;
    } cases[] = {
        {"zmodem", zmodems, 15},
        {"zmode", zmodems, 15},
        {"quix", {"QUIXOTE.ZIP"}, 1},
        {"title:quixo", {"QUIXOTE.ZIP"}, 1},
        {"kw:quixo", {}, 0},
        {"planner quixot", {"QUIXOTE.ZIP"}, 1},
        {"xylog", {"XYLO.ZIP"}, 1},
        {"woodc", {"XYLO.ZIP"}, 1},
        {"zqw", {"MANY.ZIP"}, 1},
        {"zqw5", {"MANY.ZIP"}, 1},
        {"zmodem -quix", Files(13, "ZMODEM.ARC"), 13},
        {"nosuchwor", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const search::Results r = index.find(c.typed);
        EXPECT_EQ(filesOf(r), c.files);
        EXPECT_EQ(r.total, c.total);
        EXPECT_TRUE(r.error.empty()) << r.error;
    }
}

}  // namespace
