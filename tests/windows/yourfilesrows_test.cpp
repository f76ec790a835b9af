// What the Your files window and the detail window make of the files and
// entries the concordance gives: the rows, and the line of the user's copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/OwnCopyLine.h"
#include "windows/YourFilesRows.h"

namespace {

using Have = search::Hit::Have;

// The functions under test work on plain values, with no window and no real file: yourFilesRows
// makes rows from files and their entries, shownFolder shortens a folder, and ownCopyLine picks
// the text for one entry. entry() and file() build the input and keep name, date and folder fixed,
// so that each table varies only what matters to it. An entry's bytes are text, which may hold
// blanks or no number at all, while a file's size is a number.
search::Hit entry(const std::string& catalog, const std::string& title, const std::string& bytes, Have have = Have::None,
                  const std::string& ownPath = "") {
    search::Hit hit;
    hit.catalogPath = "/cats/" + catalog + ".CAT";
    hit.catalogTitle = catalog;
    hit.title = title;
    hit.file = "FF21.LZH";
    hit.bytes = bytes;
    hit.date = "25-Dec-93";
    hit.have = have;
    hit.ownPath = ownPath;
    return hit;
}

// The path is put together once, here; a test that changes the folder afterwards leaves the path
// as it was.
search::OwnFileEntries file(const std::string& name, long long size, std::vector<search::Hit> entries) {
    search::OwnFileEntries known;
    known.file.folder = "/home/u/files";
    known.file.name = name;
    known.file.path = known.file.folder + "/" + name;
    known.file.size = size;
    known.entries = std::move(entries);
    return known;
}

// The cells are file name, folder, size, entry title, catalog title and date. Blanks before the
// bytes do not matter, so "   806" equals 806. Bytes that are no number never equal a size: "n/a"
// is not read as 0, and a file of 0 bytes still gets the note about another size.
TEST(YourFilesRows, ARowForEachEntryOfAFileAndOneForAFileNoCatalogKnows) {
    struct Case {
        const char* what;
        search::OwnFileEntries file;
        std::vector<std::vector<std::string>> cells;
        std::vector<bool> opens;
    };
    const std::vector<Case> cases = {
        {"unknown", file("MYNOTES.TXT", 120, {}),
         {{"MYNOTES.TXT", "/home/u/files", "120", kNoCatalogKnowsIt, "", ""}}, {false}},
        {"the same size", file("ff21.lzh", 806, {entry("DOSUTIL", "Network-aware file finder", "   806")}),
         {{"ff21.lzh", "/home/u/files", "806", "Network-aware file finder", "DOSUTIL", "25-Dec-93"}}, {true}},
        {"another size", file("FF21.LZH", 1000, {entry("DOSUTIL", "Network-aware file finder", "806")}),
         {{"FF21.LZH", "/home/u/files", "1000", "Network-aware file finder (another size: 806 bytes)", "DOSUTIL",
           "25-Dec-93"}},
         {true}},
        {"two catalogs, one of each size",
         file("FF21.LZH", 806, {entry("DOSUTIL", "File finder", "806"), entry("UTILS", "Finder", "78359")}),
         {{"FF21.LZH", "/home/u/files", "806", "File finder", "DOSUTIL", "25-Dec-93"},
          {"FF21.LZH", "/home/u/files", "806", "Finder (another size: 78359 bytes)", "UTILS", "25-Dec-93"}},
         {true, true}},
        {"bytes that are no number", file("FF21.LZH", 0, {entry("DOSUTIL", "Finder", "n/a")}),
         {{"FF21.LZH", "/home/u/files", "0", "Finder (another size: n/a bytes)", "DOSUTIL", "25-Dec-93"}}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<YourFilesRow> rows = yourFilesRows({c.file});
        ASSERT_EQ(rows.size(), c.cells.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].cells, c.cells[i]);
            // A row carries an entry only where a catalog knows the file; the row of an unknown
            // file has nothing to open.
            EXPECT_EQ(rows[i].entry.has_value(), c.opens[i]);
            if (rows[i].entry) {
                // Each call gets a single file, so row i belongs to entry i.
                EXPECT_EQ(rows[i].entry->catalogTitle, c.file.entries[i].catalogTitle);
            }
        }
    }
}

// The home folder must match up to a whole folder name: /home/ann is not a parent of /home/anna. A
// slash at its end makes no difference, and a home of "/" or "" shortens nothing.
TEST(YourFilesRows, AFolderBelowTheHomeFolderIsShownFromTilde) {
    struct Case {
        const char* folder;
        const char* home;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/ann/files/disk2", "/home/ann", "~/files/disk2"},
        {"/home/ann/files", "/home/ann/", "~/files"},
        {"/home/ann", "/home/ann", "~"},
        {"/home/anna/files", "/home/ann", "/home/anna/files"},
        {"/srv/files", "/home/ann", "/srv/files"},
        {"/srv/files", "/", "/srv/files"},
        {"/srv/files", "", "/srv/files"},
    };
    for (const Case& c : cases) EXPECT_EQ(shownFolder(c.folder, c.home), c.shown) << c.folder << " " << c.home;
    search::OwnFileEntries known = file("MYNOTES.TXT", 1, {});
    known.file.folder = "/home/ann/files";
    // Without the second argument, as in the test above, the folder is shown in full.
    EXPECT_EQ(yourFilesRows({known}, "/home/ann")[0].cells[1], "~/files");
}

TEST(OwnCopyLine, TellsThePathOfTheCopyOfTheEntrysSizeAndHowItStands) {
    // Two entries share one copy on disk. Its path is the same for both, and have decides the
    // words after it.
    const std::vector<search::Hit> named = {
        entry("DOSUTIL", "Network-aware file finder", "   806", Have::Same, "/home/u/files/ff21.lzh"),
        entry("DOSUTIL", "Simple file finder", "78359", Have::OtherSize, "/home/u/files/ff21.lzh"),
        entry("UTILS", "Finder", "5000", Have::None),
    };
    struct Case {
        const char* totalBytes;
        const char* line;
    };
    const Case cases[] = {
        {"806", "Your copy: /home/u/files/ff21.lzh (same size)"},
        {" 78359", "Your copy: /home/u/files/ff21.lzh (another size)"},
        {"5000", ""},    // no copy of that name as the concordance has it
        {"12345", ""},   // an entry the concordance does not hold (yet)
    };
    // The entry is found by its size, with blanks ignored on either side: "806" finds "   806",
    // and " 78359" finds "78359".
    for (const Case& c : cases) EXPECT_EQ(ownCopyLine(named, c.totalBytes), c.line) << c.totalBytes;
    EXPECT_EQ(ownCopyLine({}, "806"), "");
}

}  // namespace
