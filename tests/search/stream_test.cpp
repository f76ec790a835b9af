// Every match handed on one hit at a time: the same hits in the same order
// as the lookup of every match, for each order; a stop from the callback; a
// malformed filter; and no list of hits behind it.
#include "SearchFixture.h"

#include <sqlite3.h>

#include <set>

#include "search/HitStream.h"

namespace {

using namespace searchtest;
using search::Hit;
using search::Order;

// Entries whose values differ in every column the orders read, some of
// them equal so that ties show, and every other one holding "modem".
std::vector<Entry> manyEntries(int catalog, int n) {
    std::vector<Entry> entries;
    for (int i = 0; i < n; ++i) {
        const int k = catalog * 1000 + i;
        Entry e;
        e.owner = "7000" + std::to_string(catalog) + "," + std::to_string(i);
        e.file = "F" + std::to_string((k * 37) % 101) + ".ZIP";
        e.bytes = std::to_string((k * 53) % 17 * 1000);
        e.count = i % 9 == 0 ? "N/A" : std::to_string((k * 29) % 13);
        e.date = std::to_string(10 + i % 18) + "-Mar-" + std::to_string(80 + k % 15);
        e.title = (i % 2 ? "Modem tool " : "Disk tool ") + std::to_string((k * 7) % 23);
        e.keywords = i % 3 ? "MODEM" : "DISK";
        e.description = i % 5 ? "Sends files." : "A modem modem driver.";
        entries.push_back(e);
    }
    return entries;
}

class Streaming : public SearchFolder {
protected:
    void SetUp() override {
        SearchFolder::SetUp();
        putCatalog("ONE.CAT", "Zeta things", manyEntries(1, 300));
        putCatalog("TWO.CAT", "Alpha things", manyEntries(2, 300));
        index_ = std::make_unique<search::Concordance>(cache_);
        index_->update(cats_);
    }

    std::vector<std::string> streamed(const std::string& query, Order order, bool reverse, long limit = -1) {
        std::vector<std::string> hits;
        const search::Streamed s = index_->each(query, order, reverse, limit, [&](const Hit& hit) {
            hits.push_back(shortly(hit) + " " + hit.title + " " + hit.date + " " + hit.downloads + " " + hit.bytes);
            return true;
        });
        EXPECT_EQ(s.hits, static_cast<long>(hits.size()));
        EXPECT_EQ(s.error, "");
        return hits;
    }
    std::vector<std::string> found(const std::string& query, Order order, bool reverse, long limit = -1) {
        std::vector<std::string> hits;
        for (const Hit& hit : index_->find(query, order, reverse, limit).hits)
            hits.push_back(shortly(hit) + " " + hit.title + " " + hit.date + " " + hit.downloads + " " + hit.bytes);
        return hits;
    }

    std::unique_ptr<search::Concordance> index_;
};

TEST_F(Streaming, HandsOnTheHitsOfEveryMatchInTheOrderAsked) {
    const struct {
        const char* query;
        Order order;
        bool reverse;
        long limit;
    } cases[] = {
        {"modem", Order::Relevance, false, -1},   {"modem", Order::Date, false, -1},
        {"modem", Order::Date, true, -1},         {"modem", Order::Downloads, false, -1},
        {"modem", Order::Downloads, true, -1},    {"modem", Order::Size, false, -1},
        {"modem", Order::Title, true, -1},        {"modem", Order::File, false, -1},
        {"modem", Order::Catalog, false, -1},     {"modem", Order::Catalog, true, -1},
        {"tool -disk mo", Order::Relevance, false, -1},
        {"count>5", Order::Relevance, false, -1}, {"count>5 bytes<9000", Order::Size, true, -1},
        {"file:F1", Order::Title, false, -1},     {"modem", Order::Date, false, 7},
        {"count>5", Order::Relevance, false, 3},  {"nothing", Order::Relevance, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " order " + std::to_string(int(c.order)) + (c.reverse ? " reversed" : ""));
        const std::vector<std::string> expected = found(c.query, c.order, c.reverse, c.limit);
        EXPECT_EQ(streamed(c.query, c.order, c.reverse, c.limit), expected);
        if (std::string(c.query) != "nothing") {
            EXPECT_FALSE(expected.empty());
        }
    }
}

TEST_F(Streaming, HoldsABatchOfHitsAtATimeAndStopsWhenTold) {
    // The same few hit objects, filled anew batch after batch: nothing
    // collects the hits.
    std::set<const Hit*> seen;
    long rows = 0;
    index_->each("modem", Order::Date, false, -1, [&](const Hit& hit) {
        seen.insert(&hit);
        ++rows;
        return true;
    });
    EXPECT_GT(rows, static_cast<long>(2 * search::kHitBatch));
    EXPECT_LE(seen.size(), search::kHitBatch);

    for (const Order order : {Order::Relevance, Order::Title}) {
        long calls = 0;
        const search::Streamed s = index_->each("tool", order, false, -1, [&](const Hit&) { return ++calls < 2; });
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(s.hits, 2);
    }
}

TEST_F(Streaming, AMalformedFilterRunsNothingAndSaysWhy) {
    long calls = 0;
    const search::Streamed s = index_->each("modem count>many", Order::Relevance, false, -1, [&](const Hit&) {
        ++calls;
        return true;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.queryError, "count>many needs a whole number of downloads, as in count>100");
    const search::Results r = index_->find("modem after:1994-13");
    EXPECT_TRUE(r.hits.empty());
    EXPECT_EQ(r.queryError, "after:1994-13 is not a date: write yyyy, yyyy-mm or yyyy-mm-dd");
}

// A match whose entry row is gone is damage, not a hit to leave out: found
// before the first hit went out, the index is built anew and every match
// handed on from it.
TEST_F(Streaming, AMatchWithoutItsEntryRebuildsTheIndexAndHandsOnEveryMatch) {
    const std::vector<std::string> whole = streamed("modem", Order::Title, false);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(index_->databasePath().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DELETE FROM entries WHERE title LIKE 'Modem tool 1%'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(streamed("modem", Order::Title, false), whole);
    EXPECT_NE(index_->status().note.find("set aside"), std::string::npos) << index_->status().note;
}

}  // namespace
