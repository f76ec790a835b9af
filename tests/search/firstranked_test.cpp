// The first matches of a prefix read as pieces, ranked from the search of its
// long lists and that of the rest: the same matches, in the same order, with
// the same relevance as the one search of all of them, however many are asked.
#include "SearchFixture.h"

#include "search/FirstRanked.h"
#include "search/Schema.h"
#include "search/Sqlite.h"

namespace {

using namespace searchtest;

const std::vector<Entry> kEntries = {
    {"70001,11", "GIFVU32.ZIP", "24576", "12", "03-Mar-93", "GIF viewer for Windows", "GIF VIEWER GRAPHICS",
     "Shows pictures in a window, one after another."},
    {"70002,22", "WINGIF.ZIP", "700", "0", "28-Feb-05", "Viewer of pictures", "PICTURES WINDOWS",
     "A gif viewer for the windows desktop."},
    {"70003,33", "GIFTOOL.ARC", "1024", "300", "15-Jun-94", "Gif tool", "GIF", "Converts a gif; no viewer."},
    {"70004,44", "OLDGIF.EXE", "999999", "2000", "01-Jan-75", "Old GIF viewer", "GIF", "Pictures, old ones."},
    {"70005,55", "GIFWIN.ZIP", "500", "5", "01-Jan-95", "Windows gif", "GIF WINDOWS", "Shows a gif in windows."},
};

TEST_F(SearchFolder, TwoSearchesRankTheirFirstMatchesAsOne) {
    putCatalog("GIFS.CAT", "Gifs", kEntries);
    search::Concordance index(cache_);
    index.update(cats_);
    int rc = 0;
    sqlite3* db = search::openConnection(index.databasePath(), rc);
    ASSERT_NE(db, nullptr);
    search::tuneConnection(db, false);
    const struct {
        const char* before;   // the words before the prefix
        int phrases;
        const char* longs;
        const char* rest;
    } cases[] = {
        {"\"gif\"", 1, "\"viewer\"", "\"windows\" OR \"pictures\" OR \"old\""},
        // The long lists' matches few, the rest's many: either side may end first.
        {"\"gif\"", 1, "\"old\"", "\"windows\" OR \"pictures\" OR \"viewer\""},
        {"\"gif\" AND \"shows\"", 2, "\"windows\"", "\"pictures\" OR \"gif\""},
        // A word both before the prefix and among its pieces, and no word before.
        {"\"gif\"", 1, "\"gif\"", "\"windows\""},
        {"", 0, "\"pictures\"", "\"viewer\" OR \"gif\""},
    };
    for (const auto& c : cases) {
        auto withBefore = [&](const std::string& either) {
            return std::string(c.before).empty() ? "(" + either + ")" : std::string(c.before) + " AND (" + either + ")";
        };
        search::Sql one;
        one.fullText = true;
        one.match = withBefore(std::string(c.longs) + " OR " + c.rest);
        search::Sql two = one;
        two.longMatch = withBefore(c.longs);
        two.shortMatch = withBefore(c.rest);
        two.phrasesBefore = c.phrases;
        for (long count = 1; count <= 6; ++count) {
            SCOPED_TRACE(one.match + ", the first " + std::to_string(count));
            const auto expected = search::firstRanked(db, one, count);
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(search::firstRanked(db, two, count), expected);
        }
    }
    search::closeConnection(db);
}

}  // namespace
