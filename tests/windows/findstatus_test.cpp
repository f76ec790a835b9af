// The Find window's status line as words: what the index is doing, the
// count of the matches or that it is still to come, and the notes behind
// it, the catalogs that could not be read among them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "windows/FindStatus.h"

namespace {

using Facts = FindStatus::Facts;
using Tally = FindStatus::Tally;

// Facts and tallies are made by hand and handed to FindStatus::lineOf, whose line is compared word
// for word; no window or index takes part. The helpers build on one another: a typed query with
// some rows shown is the base, to which a running pass, a catalog being written or a list of
// unreadable paths is added. Where the missing directory, the pass or the blank query settles the
// line, the tally stays empty.
Facts typed(std::size_t shown) {
    Facts f;
    f.blankQuery = false;
    f.shown = shown;
    return f;
}

// Three rows count as shown, yet the expected lines never mention them: while a pass runs, its
// progress takes the place of the matches.
Facts indexing(int done, int total) {
    Facts f = typed(3);
    f.index.indexing = true;
    f.index.done = done;
    f.index.total = total;
    return f;
}

// Indexing the first catalog, written so far of its entries.
Facts writing(long written, long entries) {
    // None of one catalog is done, hence "0 of 1 catalog" in the lines expected of this helper.
    Facts f = indexing(0, 1);
    f.index.reading = "/c/BIG.CAT";
    f.index.entriesWritten = written;
    f.index.entries = entries;
    return f;
}

// Only file names are expected in the line, so "/c/A.CAT" shows as A.CAT and "C.CAT" stays as it
// is. At most three are named: five paths give three names "and 2 more".
Facts unreadable(std::vector<std::string> paths) {
    Facts f = typed(1);
    f.index.unreadable = std::move(paths);
    return f;
}

TEST(FindStatusLine, SaysWhatTheConcordanceAndTheCountStandAt) {
    Facts noDirectory = typed(0);
    noDirectory.directorySet = false;
    // The index's note and the window's own are set together to fix their order: the index's comes
    // first, each after a dash.
    Facts noted = typed(2);
    noted.index.note = "The search index is kept in memory for this run.";
    noted.note = "The catalog window could not be opened";
    // Without the waiting flag the same facts, 0 of 0, read "Indexing catalogs…"; the flag must
    // win over the progress.
    Facts waiting = indexing(0, 0);
    waiting.index.waiting = true;
    // A tally lists matches, catalogs, whether counting has ended, the error that stopped it and
    // the complaint about a filter. With 500 rows shown, "(the first 500 shown)" is expected when
    // the count is larger, still running or failed. Entry figures appear for a catalog of 20000
    // but not for one of 500; the table leaves open where between them the change lies.
    const struct {
        const char* what;
        Facts facts;
        Tally tally;
        std::string line;
    } cases[] = {
        {"no directory", noDirectory, {}, "No catalog directory is defined yet"},
        {"indexing, not yet counted", indexing(0, 0), {}, "Indexing catalogs\u2026"},
        {"indexing", indexing(1234, 2000), {}, "Indexing 1 234 of 2 000 catalogs\u2026"},
        {"indexing one", indexing(0, 1), {}, "Indexing 0 of 1 catalog\u2026"},
        {"writing a large catalog", writing(420000, 1000000), {},
         "Indexing 0 of 1 catalog\u2026 (BIG.CAT: 420 000 of 1 000 000 entries)"},
        {"a large catalog begun", writing(0, 20000), {}, "Indexing 0 of 1 catalog\u2026 (BIG.CAT: 0 of 20 000 entries)"},
        {"a small catalog goes by too fast to follow", writing(100, 500), {}, "Indexing 0 of 1 catalog\u2026"},
        {"waiting for another viewer", waiting, {}, "Waiting for another viewer's pass over this folder\u2026"},
        {"nothing typed", Facts{}, {}, "Type words to find them in every catalog"},
        {"one match", typed(1), {1, 1, true, "", ""}, "1 match in 1 catalog"},
        {"no match", typed(0), {0, 0, true, "", ""}, "0 matches in 0 catalogs"},
        {"more than shown", typed(500), {1234567, 12, true, "", ""}, "1 234 567 matches in 12 catalogs (the first 500 shown)"},
        {"counting", typed(500), {0, 0, false, "", ""}, "Counting matches\u2026 (the first 500 shown)"},
        {"count failed", typed(500), {0, 0, true, "disk I/O error", ""}, "The matches could not be counted (the first 500 shown)"},
        {"malformed filter", typed(0), {0, 0, true, "", "count>abc needs a whole number of downloads, as in count>100"},
         "Nothing is listed: count>abc needs a whole number of downloads, as in count>100"},
        {"notes", noted, {2, 1, true, "", ""},
         "2 matches in 1 catalog \u2014 The search index is kept in memory for this run. \u2014 The catalog window could not be opened"},
        {"one unreadable", unreadable({"/c/A.CAT"}), {1, 1, true, "", ""}, "1 match in 1 catalog \u2014 Could not read: A.CAT"},
        {"three unreadable", unreadable({"/c/A.CAT", "/c/B.CAT", "C.CAT"}), {1, 1, true, "", ""},
         "1 match in 1 catalog \u2014 Could not read: A.CAT, B.CAT, C.CAT"},
        {"more unreadable than named", unreadable({"/c/A.CAT", "/c/B.CAT", "/c/C.CAT", "/c/D.CAT", "/c/E.CAT"}),
         {1, 1, true, "", ""}, "1 match in 1 catalog \u2014 Could not read: A.CAT, B.CAT, C.CAT and 2 more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindStatus::lineOf(c.facts, c.tally), c.line);
    }
}

}  // namespace
