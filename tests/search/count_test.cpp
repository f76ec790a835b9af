// The first results of a query apart from the count of all its matches: the
// same hits as a counted search, the count on the index's own thread, and
// only the newest count ever finished.
#include <algorithm>
#include <chrono>
#include <thread>

#include "SearchFixture.h"
#include "bench/CatalogGenerator.h"

namespace {

using namespace searchtest;
using search::Order;
using search::Concordance;

// Three catalogs of generated entries: their words are each in many of them.
class CountApart : public SearchFolder {
protected:
    void SetUp() override {
        SearchFolder::SetUp();
        for (std::uint64_t i = 0; i < 3; ++i) put("GEN" + std::to_string(i) + ".CAT", CatalogGenerator::text(4000, 40 + i));
        // More words beginning with "co" than are looked up one by one, beside
        // the generator's common ones ("compact", "converts"...); first in
        // catalog order, among the matches that are ranked.
        std::string many;
        for (int i = 0; i < 60; ++i) many += " co" + std::to_string(i) + "x cod" + std::to_string(i);
        putCatalog("AMANY.CAT", "Many", {{"70005,55", "MANY.ZIP", "10", "1", "01-Jan-95", "Many co words", "MANY", many},
                                         {"70005,56", "LONE.ZIP", "10", "1", "01-Jan-95", "co17x", "LONE", "Alone."}});
    }
};

TEST_F(CountApart, FirstResultsAreThoseOfACountedSearchAndTheCountComesApart) {
    Concordance index(cache_);
    index.update(cats_);
    const struct {
        const char* query;
        Order order;
        bool reverse;
        bool countedAtOnce;   // few enough matches to be counted with the first results
    } cases[] = {
        {"update", Order::Relevance, false, false},      // thousands of matches
        {"update", Order::Relevance, true, false},
        {"upd", Order::Relevance, false, false},         // a prefix
        {"up", Order::Relevance, false, false},          // the shortest prefix
        {"co", Order::Relevance, false, false},          // of many words, some of them common
        {"co", Order::Relevance, true, false},
        {"utility co", Order::Relevance, false, false},
        {"-compact co", Order::Relevance, false, false},
        // One letter after other words: of the most words and long lists.
        {"utility t", Order::Relevance, false, false},
        {"utility t", Order::Relevance, true, false},
        {"shareware title:t", Order::Relevance, false, true},
        {"utility -compact t", Order::Relevance, false, true},
        {"title:co", Order::Relevance, false, true},
        {"title:co many", Order::Relevance, false, true},
        {"shareware -calendar", Order::Relevance, false, false},
        {"terminal", Order::Date, false, false},         // more than the limit in another order
        {"bytes>1000", Order::Size, true, false},        // no words at all
        {"terminal editor font", Order::Relevance, false, true},
        {"title:terminal kw:editor", Order::Title, false, true},   // fewer than the limit
        {"nosuchword", Order::Relevance, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query + std::string(c.reverse ? " reversed" : "") + " order " + std::to_string(int(c.order)));
        const search::Results all = index.find(c.query, c.order, c.reverse, 500);
        const search::Results first = index.firstResults(c.query, c.order, c.reverse, 500);
        ASSERT_TRUE(all.error.empty() && first.error.empty()) << all.error << first.error;
        const std::vector<std::string> hits = shortlyEach(first);
        EXPECT_EQ(hits, shortlyEach(all));
        // A word of many beginning alike, ranked among the first.
        if (std::string(c.query) == "co" && !c.reverse) {
            EXPECT_NE(std::find(hits.begin(), hits.end(), "AMANY.CAT#1 LONE.ZIP"), hits.end());
        }
        EXPECT_EQ(first.counted, c.countedAtOnce) << all.total << " matches";
        if (first.counted) {
            EXPECT_EQ(first.total, all.total);
            EXPECT_EQ(first.catalogs, all.catalogs);
            continue;
        }
        EXPECT_EQ(first.total, 0);
        const std::optional<search::MatchCount> count = waitForCount(index, index.countInBackground(c.query));
        ASSERT_TRUE(count.has_value());
        EXPECT_EQ(count->total, all.total);
        EXPECT_EQ(count->catalogs, all.catalogs);
        EXPECT_GT(count->total, 500);
        EXPECT_TRUE(count->error.empty()) << count->error;
    }
    EXPECT_EQ(alertsShown(), 0);
}

TEST_F(CountApart, OnlyTheNewestCountIsEverFinished) {
    Concordance index(cache_);
    index.update(cats_);
    const long terminals = index.find("terminal").total, editors = index.find("editor").total;
    ASSERT_NE(terminals, editors);

    // Counts asked for faster than they are done: each one interrupts the last.
    std::vector<std::uint64_t> tickets;
    for (int i = 0; i < 40; ++i) tickets.push_back(index.countInBackground(i % 2 ? "editor" : "terminal"));
    const std::optional<search::MatchCount> last = waitForCount(index, tickets.back());
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->total, editors);
    for (std::size_t i = 0; i + 1 < tickets.size(); ++i) EXPECT_FALSE(index.finishedCount(tickets[i])) << i;

    // A finished count stays readable until the next is asked for.
    EXPECT_EQ(index.finishedCount(tickets.back())->total, editors);
    const std::uint64_t cancelled = index.countInBackground("terminal");
    EXPECT_FALSE(index.finishedCount(tickets.back()));
    index.cancelCount();
    const std::uint64_t after = index.countInBackground("editor");
    ASSERT_TRUE(waitForCount(index, after).has_value());
    EXPECT_FALSE(index.finishedCount(cancelled));
    EXPECT_FALSE(index.finishedCount(0));

    // A query that selects nothing is counted as none.
    const std::optional<search::MatchCount> none = waitForCount(index, index.countInBackground(" - "));
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->total, 0);
}

TEST_F(CountApart, InMemoryTheCountTakesTurnsWithTheSearches) {
    writeFile(root / "file", "x");
    Concordance index(root_ + "/file/morlevix");
    ASSERT_EQ(index.databasePath(), "");
    index.update(cats_);
    const search::Results all = index.find("terminal");
    const std::uint64_t ticket = index.countInBackground("terminal");
    // Searches go on meanwhile and find what they found before.
    std::optional<search::MatchCount> count;
    for (int i = 0; i < 20 && !(count = index.finishedCount(ticket)); ++i)
        EXPECT_EQ(shortlyEach(index.firstResults("terminal")), shortlyEach(all));
    count = waitForCount(index, ticket);
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(count->total, all.total);
    EXPECT_EQ(count->catalogs, all.catalogs);
}

TEST_F(CountApart, ACountAfterTheConcordanceChangedCountsWhatItHoldsNow) {
    Concordance index(cache_);
    index.update(cats_);
    const long before = index.find("terminal").total;
    ASSERT_TRUE(waitForCount(index, index.countInBackground("terminal")).has_value());
    std::filesystem::remove(cats_ + "GEN0.CAT");
    index.update(cats_);
    const std::optional<search::MatchCount> count = waitForCount(index, index.countInBackground("terminal"));
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(count->total, index.find("terminal").total);
    EXPECT_LT(count->total, before);
    EXPECT_EQ(count->catalogs, 2);
}


// Enough catalogs that a count is split into ranges of them, counted at once:
// each catalog in exactly one range, whatever the ids indexing again left.
class ManyCatalogs : public SearchFolder {
protected:
    void SetUp() override {
        SearchFolder::SetUp();
        for (std::uint64_t i = 0; i < kCatalogs; ++i) put(name(i), CatalogGenerator::text(3, 100 + i));
        std::string many;
        for (int i = 0; i < 60; ++i) many += " co" + std::to_string(i) + "x";
        putCatalog("AMANY.CAT", "Many", {{"70005,55", "MANY.ZIP", "10", "1", "01-Jan-95", "Many co words", "MANY", many}});
    }
    static std::string name(std::uint64_t i) { return "GEN" + std::to_string(10000 + i) + ".CAT"; }
    static constexpr std::uint64_t kCatalogs = 1200;
};

TEST_F(ManyCatalogs, ACountInRangesOfCatalogsIsThatOfTheWholeConcordance) {
    Concordance index(cache_);
    index.update(cats_);
    // Catalogs indexed again take new ids, past the others', and leave dead
    // rows behind; one gone leaves a gap.
    for (std::uint64_t i : {0, 299, 300, 301, 600, 1199}) put(name(i), CatalogGenerator::text(3, 7000 + i));
    std::filesystem::remove(cats_ + name(900));
    index.update(cats_);
    ASSERT_EQ(index.catalogs(), static_cast<long>(kCatalogs));
    for (const char* query : {"utility", "update", "co", "utility co", "-compact editor", "shareware -calendar",
                              "title:co", "file:zip", "bytes>1000", "nosuchword"}) {
        SCOPED_TRACE(query);
        const search::Results all = index.find(query, Order::Relevance, false, 0);
        ASSERT_TRUE(all.error.empty()) << all.error;
        const std::optional<search::MatchCount> count = waitForCount(index, index.countInBackground(query));
        ASSERT_TRUE(count.has_value());
        EXPECT_TRUE(count->error.empty()) << count->error;
        EXPECT_EQ(count->total, all.total);
        EXPECT_EQ(count->catalogs, all.catalogs);
    }
    EXPECT_GT(index.find("utility", Order::Relevance, false, 0).catalogs, 250);
}

}  // namespace
