// The first results of a query searched on the concordance's own thread:
// the same as those searched at once, only the newest request ever
// finished, beside a pass that writes, after damage, and at the end.
#include <chrono>
#include <fstream>
#include <thread>

#include "SearchFixture.h"
#include "bench/CatalogGenerator.h"

namespace {

using namespace searchtest;
using search::Concordance;
using search::Order;

// Each test starts from the same three generated catalogs, GEN0.CAT to GEN2.CAT. Later tests rely
// on that number, so another catalog here changes what they expect.
class ResultsApart : public SearchFolder {
protected:
    void SetUp() override {
        SearchFolder::SetUp();
        for (std::uint64_t i = 0; i < 3; ++i) put("GEN" + std::to_string(i) + ".CAT", CatalogGenerator::text(2000, 70 + i));
    }
    // Looks in the cache folder on each call, so it names a real file only once a Concordance has
    // made its database there; before that the path ends in "/none".
    std::string database() const { return databaseIn(cache_); }
};

TEST_F(ResultsApart, AreThoseOfTheSearchAtOnceInAFileAndInMemory) {
    writeFile(root / "file", "x");
    // The second cache path runs through a regular file, so no folder can be made there and the
    // index stays in memory, with an empty databasePath().
    for (const std::string& cache : {cache_, root_ + "/file/morlevix"}) {
        Concordance index(cache);
        SCOPED_TRACE(index.databasePath().empty() ? "in memory" : "in a file");
        index.update(cats_);
        const struct {
            const char* query;
            Order order;
            bool reverse;
        } cases[] = {
            {"update", Order::Relevance, false},          // more matches than are ranked: counted apart
            {"co", Order::Relevance, true},               // a prefix of many words
            {"terminal editor font", Order::Relevance, false},   // few: counted with them
            {"bytes>1000", Order::Size, true},            // filters alone
            {"nosuchword", Order::Title, false},
            {" - ", Order::Relevance, false},             // selects nothing
            {"count>many", Order::Relevance, false},      // a malformed filter
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.query);
            // Both searches take the same limit of 500 and the same order, so the two lists can be
            // compared place by place.
            const search::Results atOnce = index.firstResults(c.query, c.order, c.reverse, 500);
            const std::optional<search::Results> apart =
                waitForResults(index, index.firstResultsInBackground(c.query, c.order, c.reverse, 500));
            ASSERT_TRUE(apart.has_value());
            EXPECT_EQ(shortlyEach(*apart), shortlyEach(atOnce));
            EXPECT_EQ(apart->counted, atOnce.counted);
            EXPECT_EQ(apart->total, atOnce.total);
            EXPECT_EQ(apart->catalogs, atOnce.catalogs);
            EXPECT_EQ(apart->queryError, atOnce.queryError);
            // A malformed filter is told in queryError, compared above; error stays empty even for
            // that query.
            EXPECT_EQ(apart->error, "");
        }
    }
    EXPECT_EQ(alertsShown(), 0);
}

TEST_F(ResultsApart, OnlyTheNewestRequestIsEverFinished) {
    Concordance index(cache_);
    index.update(cats_);
    const std::vector<std::string> editors = shortlyEach(index.firstResults("editor", Order::Title));
    // Asked for faster than they are searched: each one interrupts the last.
    std::vector<std::uint64_t> tickets;
    // The last round has i = 39, which is odd, so the newest ticket asks for "editor" and must
    // match the list taken above.
    for (int i = 0; i < 40; ++i)
        tickets.push_back(index.firstResultsInBackground(i % 2 ? "editor" : "terminal", Order::Title));
    const std::optional<search::Results> last = waitForResults(index, tickets.back());
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(shortlyEach(*last), editors);
    // Checked after the newest has come in, so an older ticket is not merely late. The bound i + 1
    // leaves the newest one out.
    for (std::size_t i = 0; i + 1 < tickets.size(); ++i) EXPECT_FALSE(index.finishedResults(tickets[i])) << i;

    // Finished results stay there until the next request; cancelled ones never come.
    EXPECT_TRUE(index.finishedResults(tickets.back()));
    const std::uint64_t cancelled = index.firstResultsInBackground("terminal");
    // No wait before this: asking again is enough to withdraw the results that were ready.
    EXPECT_FALSE(index.finishedResults(tickets.back()));
    index.cancelResults();
    // That something never comes can't be waited for, so a search that outran the cancelling gets
    // 50 ms to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(index.finishedResults(cancelled));
    EXPECT_FALSE(index.finishedResults(0));
    // Cancelling drops the request but leaves the thread able to serve the next one.
    ASSERT_TRUE(waitForResults(index, index.firstResultsInBackground("terminal")).has_value());
}

TEST_F(ResultsApart, BesideAPassThatWritesTheyNeverFailAndAfterItTheyAreWhole) {
    // Numbering goes on from 3, so the fixture's catalogs stay and the pass has 40 to index.
    for (std::uint64_t i = 3; i < 40; ++i) put("GEN" + std::to_string(i) + ".CAT", CatalogGenerator::text(300, 70 + i));
    Concordance index(cache_);
    index.updateInBackground(cats_);
    int finished = 0;
    while (index.indexing()) {
        const std::optional<search::Results> found = waitForResults(index, index.firstResultsInBackground("utility"));
        ASSERT_TRUE(found.has_value());
        // The matches are not compared here, since how many catalogs are in the index depends on
        // how far the pass has come.
        EXPECT_EQ(found->error, "");
        ++finished;
    }
    index.waitForUpdate();
    // Zero would mean the pass had ended before the loop first looked, and nothing had been
    // searched beside it.
    EXPECT_GT(finished, 0);
    const std::optional<search::Results> after = waitForResults(index, index.firstResultsInBackground("utility"));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(shortlyEach(*after), shortlyEach(index.firstResults("utility")));
    // Without this, two empty lists would pass as equal.
    EXPECT_FALSE(after->hits.empty());
}

TEST_F(ResultsApart, DamageMetApartIsSetAsideAndTheIndexBuiltAnew) {
    // The first index lives only inside this lambda, so its database is closed before the next one
    // opens it.
    const std::vector<std::string> before = [&] {
        Concordance index(cache_, cats_);
        index.update(cats_);
        return shortlyEach(index.firstResults("terminal"));
    }();
    ASSERT_FALSE(before.empty());
    // Opened while the file is still whole, so the damage is met by the search and not on opening.
    Concordance index(cache_, cats_);
    {
        // Opening for both in and out keeps the contents, where out alone would empty the file.
        // The first 4096 bytes stay and the rest is overwritten at the same length: a file of
        // 40960 bytes gets 36864 of junk. The block's end closes the stream, so the junk is
        // written out before the search.
        std::fstream file(database(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(4096);
        const std::string junk(std::filesystem::file_size(database()) - 4096, '\x7f');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    const std::optional<search::Results> found = waitForResults(index, index.firstResultsInBackground("terminal"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->error, "");
    // No update is called after the damage, so this one request has to bring back the full list.
    EXPECT_EQ(shortlyEach(*found), before);
}

TEST_F(ResultsApart, TheConcordanceEndsWithASearchRunning) {
    for (int round = 0; round < 3; ++round) {
        Concordance index(cache_, cats_);
        index.update(cats_);
        // The ticket is dropped and nothing waits, so the index is destroyed at the end of the
        // round with the search possibly still running; in round 2 a pass may be running too.
        index.firstResultsInBackground("co", Order::Relevance, round % 2 == 1);
        if (round == 2) index.updateInBackground(cats_);
    }
    Concordance index(cache_, cats_);
    // No update on this index: the three catalogs must come from the database that the interrupted
    // rounds left behind.
    EXPECT_EQ(index.catalogs(), 3);
    EXPECT_EQ(index.status().note, "");
}

}  // namespace
