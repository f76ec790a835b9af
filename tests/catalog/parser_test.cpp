// The index build: how the lines of a catalog file become its entries.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "CatalogFixture.h"

namespace {

using namespace std::string_literals;
using catalogtest::Alert;
using catalogtest::alertsShown;
using catalogtest::entriesOf;
using catalogtest::Fields;
using catalogtest::kNoFirstEntry;
using catalogtest::ProgressRecorder;

// Writes small catalog texts to disk, opens them and compares the entries, alerts and progress
// calls that come out. Most tests go through Parser::build, which copies the entries out as Fields
// and checks on the way that the listener heard of the same ones. The list runs against the file,
// the last entry standing first, so expected values are written in that order. The failing opens
// skip build, because they look at the catalog itself afterwards.
const std::string kHead = "Captured listing\nLIB 1  \"Test\"\n\n";

// A file line with every delimiter in place.
std::string fileLine(const std::string& name, const std::string& bytes, const std::string& count,
                     const std::string& date) {
    // Adds no blanks of its own after the delimiters, so callers pass them in the values: "A.ZIP",
    // " 1", " 2", " 3" give "A.ZIP/Binary   Bytes: 1, Count: 2, 3". Those blanks are expected back
    // in the fields, and the date also keeps the line end.
    return name + "/Binary   Bytes:" + bytes + ", Count:" + count + "," + date + "\n";
}

// Every entry the build tells of, with the title it gave.
class EntryRecorder : public EntryListener {
public:
    // Keeps the entry's address and a view of the title, not copies, so what was heard may be read
    // only while the catalog still holds its entries.
    void entryMade(const CatalogEntry& entry, std::string_view title) override { heard.push_back({&entry, title}); }
    struct Heard {
        const CatalogEntry* entry;
        std::string_view title;
    };
    std::vector<Heard> heard;
};

class Parser : public catalogtest::CatalogFiles {
protected:
    // The catalog is a local of build and gone when it returns, so tests get the result of open
    // and the entries' fields, never the entries themselves.
    struct Built {
        bool opened;
        std::vector<Fields> entries;   // in list order
    };

    Built build(const std::string& bytes) {
        const std::string path = put("TEST.CAT", bytes);
        TCatalog catalog("Test", path.c_str());
        // Without this, a second build in one test would append to the calls of the first. The
        // alerts are not cleared here: a test that expects one must clear them itself.
        progress_.calls.clear();
        Built built;
        EntryRecorder recorder;
        built.opened = catalog.open(1, &progress_, &recorder);
        built.entries = entriesOf(catalog);
        // Whatever the file holds, the listener hears of every entry once,
        // with the title where the entry keeps it, measured as it reads.
        std::vector<const CatalogEntry*> made, listed;
        for (const EntryRecorder::Heard& h : recorder.heard) {
            made.push_back(h.entry);
            // Compares addresses, not text: an equal title kept anywhere but in the entry fails
            // here. The length must then match up to the terminating zero.
            EXPECT_EQ(h.title.data(), h.entry->title());
            EXPECT_EQ(h.title.size(), std::strlen(h.entry->title()));
        }
        // The walk moves the list's own cursor, so it has to begin with tofirst(). An empty list
        // is off the right end at once and leaves nothing to compare.
        OwnList<CatalogEntry>& entries = catalog.entries();
        for (entries.tofirst(); !entries.offright(); entries.toright()) listed.push_back(entries.item());
        // Sorting by address takes the order out of the comparison but keeps duplicates, so an
        // entry told of twice, or not at all, still makes the two lists differ.
        std::sort(made.begin(), made.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(made, listed);
        return built;
    }

    ProgressRecorder progress_;
};

std::string worked(const char* lineEnd) {
    const char* const lines[] = {
        "Sample library, captured for this example",
        "LIB 3  \"Sample Utilities\"",
        "Member uploads, newest first",
        "",
        "[12345,678]",
        "SAMPLE.ZIP/archive   Bytes: 24576, Count: 12, 03-Mar-93",
        "Title: Sample utility for testing",
        "",
        "Keywords: SAMPLE UTILITY TEST",
        "A small program that shows how entries",
        "are laid out.",
        "",
        "",
        "[12345,679]",
        "OTHER.TXT/text   Bytes: 1024, Count: 3, 04-Mar-93",
        "Title:",
        "Keywords: OTHER",
        "One line of description.",
    };
    std::string text;
    // The last line gets its line end too, so text appended to the result begins a new line. The
    // Ctrl-Z of the DOS variant depends on that.
    for (const char* line : lines) text += std::string(line) + lineEnd;
    return text;
}

// Every field of both entries, blanks after the delimiters and line ends
// included, and the file's last entry first in the list.
TEST_F(Parser, WorkedExampleGivesBothEntriesFieldByFieldInReverseOrder) {
    // One expectation serves both files, so CR LF has to arrive as a single line feed. The empty
    // "Title:" of OTHER.TXT gives the file name, without a line end, while a title read from its
    // line keeps one.
    const std::vector<Fields> expected = {
        {"[12345,679]", "OTHER.TXT", " 1024", " 3", " 04-Mar-93\n", "OTHER.TXT", " OTHER\n",
         "One line of description.\n"},
        {"[12345,678]", "SAMPLE.ZIP", " 24576", " 12", " 03-Mar-93\n",
         " Sample utility for testing\n", " SAMPLE UTILITY TEST\n",
         "A small program that shows how entries\nare laid out.\n"},
    };
    // Line feeds alone, and as a DOS capture: CR LF and a Ctrl-Z, after which
    // nothing is read.
    const std::string dos = worked("\r\n") + "\x1a[9,9]\nX.ZIP/x Bytes: 1, Count: 1, 1\nKeywords: X\n";
    // The text after the Ctrl-Z is a complete entry with a Keywords line. Reading past the mark
    // would therefore show up as an additional entry at the front of the list.
    for (const std::string& file : {worked("\n"), dos}) {
        // The two files begin alike, so the trace shows the last 30 characters, where their line
        // ends and the Ctrl-Z tell them apart. The subtraction needs a file of at least 30
        // characters.
        SCOPED_TRACE(testing::PrintToString(file.substr(file.size() - 30)));
        const Built built = build(file);
        EXPECT_TRUE(built.opened);
        EXPECT_EQ(built.entries, expected);
        EXPECT_TRUE(alertsShown().empty());
    }
}

struct Case {
    const char* name;
    std::string body;                // follows kHead
    std::vector<Fields> entries;     // in list order
};

TEST_F(Parser, EdgeCasesOfTheLayout) {
    const std::string kFile1 = fileLine("A.ZIP", " 1", " 2", " 01-Jan-90");
    const std::string kFile2 = fileLine("B.ZIP", " 3", " 4", " 02-Jan-90");
    // Longer than two of the reader's 255-character pieces: 255 + 255 + 90, the line end coming
    // with the third. A line end added at each piece would split the description.
    const std::string x600(600, 'x');
    // Each field falls back on its own when its delimiter is missing. In "A.ZIP/b Bytes: 10,
    // Count: 2" the size ends at the first comma and is whole; the count finds no comma after its
    // colon and shrinks to the one character there, a blank; the date becomes " Count: 2" with the
    // line end. With no delimiter at all, name, size and count are each the line's first
    // character, and the date is "N/A".
    const Case cases[] = {
        {"an empty title value gives the file name; one blank is a title",
         "[1,1]\n" + kFile1 + "Title:\nKeywords: K\nD\n[2,2]\n" + kFile2 + "Title: \nKeywords: L\nE\n",
         {{"[2,2]", "B.ZIP", " 3", " 4", " 02-Jan-90\n", " \n", " L\n", "E\n"},
          {"[1,1]", "A.ZIP", " 1", " 2", " 01-Jan-90\n", "A.ZIP", " K\n", "D\n"}}},
        {"a description ends only at a line beginning with [; empty lines go, blank lines stay",
         "[1,1]\n" + kFile1 + "Title: T\nKeywords: K\nsee [2,2] below\n\n   \n\nlast\n[2,2]\n" + kFile2 +
             "Title: U\nKeywords: L\n",
         {{"[2,2]", "B.ZIP", " 3", " 4", " 02-Jan-90\n", " U\n", " L\n", ""},
          {"[1,1]", "A.ZIP", " 1", " 2", " 01-Jan-90\n", " T\n", " K\n", "see [2,2] below\n   \nlast\n"}}},
        {"a file line without slash, colon or comma: first characters and N/A",
         "[1,1]\nNOSLASH Bytes 10 Count 2 01-Jan-90\nTitle: T\nKeywords: K\n",
         {{"[1,1]", "N", "N", "N", "N/A", " T\n", " K\n", ""}}},
        {"a count without a comma after it: the date is the text after the first comma",
         "[1,1]\nA.ZIP/b Bytes: 10, Count: 2\nTitle: T\nKeywords: K\n",
         {{"[1,1]", "A.ZIP", " 10", " ", " Count: 2\n", " T\n", " K\n", ""}}},
        {"an owner without a closing bracket is the bracket alone",
         "[1,1\n" + kFile1 + "Title: T\nKeywords: K\n",
         {{"[", "A.ZIP", " 1", " 2", " 01-Jan-90\n", " T\n", " K\n", ""}}},
        {"whatever follows a header is its file line, and is searched for the key words too",
         "[1,1]\nTitle: T\nKeywords: K\nD\n", {{"[1,1]", "T", " ", " ", "N/A", " T\n", " K\n", "D\n"}}},
        {"Title and Keywords on one line: the title runs on, then the entry completes",
         "[1,1]\n" + kFile1 + "Title: X Keywords: Y\nD\n",
         {{"[1,1]", "A.ZIP", " 1", " 2", " 01-Jan-90\n", " X Keywords: Y\n", " Y\n", "D\n"}}},
        {"key words count only in their own letter case",
         "[1,1]\n" + kFile1 + "title: low\nKEYWORDS: high\nTitle: T\nKeywords: K\n",
         {{"[1,1]", "A.ZIP", " 1", " 2", " 01-Jan-90\n", " T\n", " K\n", ""}}},
        {"a title line without a colon: its value starts at the line's beginning",
         "[1,1]\n" + kFile1 + "The Title line\nKeywords: K\n",
         {{"[1,1]", "A.ZIP", " 1", " 2", " 01-Jan-90\n", "The Title line\n", " K\n", ""}}},
        {"an entry without Keywords is taken over by the next, its title left in force",
         "[1,1]\n" + kFile1 + "Title: Left over\nD\n[2,2]\n" + kFile2 + "Keywords: K\nE\n",
         {{"[2,2]", "B.ZIP", " 3", " 4", " 02-Jan-90\n", " Left over\n", " K\n", "E\n"}}},
        {"lines before the first entry are never parsed",
         "Title: not an entry\nKeywords: none\n  [0,0] indented\n[1,1]\n" + kFile1 + "Keywords: K\n",
         {{"[1,1]", "A.ZIP", " 1", " 2", " 01-Jan-90\n", "", " K\n", ""}}},
        {"a 600-character description line arrives in pieces and joins whole",
         "[1,1]\n" + kFile1 + "Title: T\nKeywords: K\n" + x600 + "\nend\n",
         {{"[1,1]", "A.ZIP", " 1", " 2", " 01-Jan-90\n", " T\n", " K\n", x600 + "\nend\n"}}},
        {"a file whose first entry header is its last line, with a line end, opens with no entries",
         "[1,1]\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // kHead ends with an empty line, so the body starts at the beginning of a line, the only
        // place where a bracket opens an entry.
        const Built built = build(kHead + c.body);
        EXPECT_TRUE(built.opened);
        EXPECT_EQ(built.entries, c.entries);
        // The alerts are not cleared between cases, so one raised early also fails the cases after
        // it; the first trace that fails names the cause.
        EXPECT_TRUE(alertsShown().empty());
    }
}

// Cases where the file's plain meaning wins over the width limits, the line
// arithmetic and the piece boundaries of the reader.
TEST_F(Parser, ValuesLongerThanTheUsualWidthsAreKeptWhole) {
    const std::string title(120, 't'), keywords(100, 'K');
    // The date has a comma of its own: everything after the comma that ends the count belongs to
    // it, up to the line end. Title and keywords lines stay below 255 characters, so this tests
    // the width of the values and not the joining of pieces.
    const Built built = build(kHead + "[1234567890123,1234567890]\n" +
                              fileLine("AVERYLONGNAME.ARCHIVE", " 12345678901234567890", " 123456789012345",
                                       " Tuesday 03-Mar-1993 at noon, more") +
                              "Title: " + title + "\nKeywords: " + keywords + "\n");
    EXPECT_EQ(built.entries,
              (std::vector<Fields>{{"[1234567890123,1234567890]", "AVERYLONGNAME.ARCHIVE",
                                    " 12345678901234567890", " 123456789012345",
                                    " Tuesday 03-Mar-1993 at noon, more\n", " " + title + "\n",
                                    " " + keywords + "\n", ""}}));
}

TEST_F(Parser, KeyWordsInsideTheLineGiveTheRestOfTheLine) {
    // The value starts right after the colon, wherever the key word stands: the blanks before
    // "Title" and before its colon are dropped, the one after the colon stays.
    const Built built = build(kHead + "[1,1]\n" + fileLine("A.ZIP", " 1", " 2", " 3") +
                              "    Title   : Indented title\n      Keywords: DEEP INDENT\n");
    // An assertion, not an expectation: with no entry, entries[0] below would read outside the
    // vector.
    ASSERT_EQ(built.entries.size(), 1u);
    EXPECT_EQ(built.entries[0].title, " Indented title\n");
    EXPECT_EQ(built.entries[0].keywords, " DEEP INDENT\n");
}

TEST_F(Parser, ABracketInsideATitleOrAnotherLineStartsNoEntry) {
    // "Uploaded for [7,7]" stands between the file line and the title, where lines are only
    // searched for key words, so it must leave no trace in any field.
    const Built built = build(kHead + "[1,1]\n" + fileLine("A.ZIP", " 1", " 2", " 3") +
                              "Uploaded for [7,7]\nTitle: Tool [v2.1]\nKeywords: K\nD\n");
    EXPECT_EQ(built.entries, (std::vector<Fields>{{"[1,1]", "A.ZIP", " 1", " 2", " 3\n",
                                                   " Tool [v2.1]\n", " K\n", "D\n"}}));
}

TEST_F(Parser, TheLastLineCountsWithoutALineEnd) {
    // Stops after the title, so the entry is still incomplete and each tail has to bring the
    // Keywords line that completes it.
    const std::string entry = "[1,1]\n" + fileLine("A.ZIP", " 1", " 2", " 3") + "Title: T\n";
    const struct {
        const char* name;
        // The tail with a zero byte needs the s suffix: as a plain literal it would end at the
        // zero, and "junk" would never reach the file. A tail line of exactly 255 characters fills
        // a piece without showing that the file is over, which must not make it count twice.
        std::string tail;
        std::string keywords, description;
    } cases[] = {
        {"a last description line", "Keywords: K\nfirst\nlast", " K\n", "first\nlast"},
        {"a last description line before a Ctrl-Z", "Keywords: K\nfirst\nlast\x1a", " K\n", "first\nlast"},
        {"a Keywords line that ends the file", "Keywords: K", " K", ""},
        {"a Keywords line that ends the file at its colon: the cut clamps back onto it", "Keywords:", ":", ""},
        {"a last line longer than a piece", "Keywords: K\n" + std::string(300, 'p'), " K\n",
         std::string(300, 'p')},
        {"a last line cut short by a zero byte, read once", "Keywords: K\nfirst\nlast\0junk\n"s, " K\n",
         "first\nlast"},
        {"a last line of exactly one piece, read once", "Keywords: K\n" + std::string(255, 'p'), " K\n",
         std::string(255, 'p')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Built built = build(kHead + entry + c.tail);
        ASSERT_EQ(built.entries.size(), 1u);
        EXPECT_EQ(built.entries[0].keywords, c.keywords);
        EXPECT_EQ(built.entries[0].description, c.description);
    }
}

// A line that fills whole 255-character pieces arrives with its line end as
// a piece of its own; only a line end after a finished line is an empty line.
TEST_F(Parser, ALineEndArrivingAloneStillClosesItsDescriptionLine) {
    const std::string head = kHead + "[1,1]\n" + fileLine("A.ZIP", " 1", " 2", " 3") + "Title: T\n";
    // 255 characters fill one piece and 510 fill two, leaving the line end to arrive alone. The
    // first line feed after them closes the line, the second is an empty line and is dropped.
    // "Keywords:" has 9 characters, so 246 more make 255 there; its lone line end must not open
    // the description.
    const std::string a255(255, 'a'), b510(510, 'b');
    const struct {
        const char* name;
        std::string tail;
        std::string keywords, description;
    } cases[] = {
        {"one whole piece", "Keywords: K\n" + a255 + "\n\nnext\n", " K\n", a255 + "\nnext\n"},
        {"two whole pieces", "Keywords: K\n" + b510 + "\n\nnext\n", " K\n", b510 + "\nnext\n"},
        {"a Keywords line of one whole piece ends no description line",
         "Keywords:" + std::string(246, 'k') + "\nD\n", std::string(246, 'k'), "D\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Built built = build(head + c.tail);
        ASSERT_EQ(built.entries.size(), 1u);
        EXPECT_EQ(built.entries[0].keywords, c.keywords);
        EXPECT_EQ(built.entries[0].description, c.description);
    }
}

TEST_F(Parser, FilesWithoutAFirstEntryFailWithTheStopMessage) {
    // A header needs its line end to count as the first entry. "[1,1]" at the very end of the file
    // fails, and so does "[1,1]" before a Ctrl-Z, since reading stops ahead of the line feed;
    // "[1,1]" with a line end opens with an empty list, as the layout cases show.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"an empty file", ""},
        {"leading lines only", kHead + "no entries today\n"},
        {"brackets, but never at the start of a line", kHead + " [1,1]\nx[2,2]\nTitle: [3,3]\n"},
        {"the only entry header is the last line, without a line end", kHead + "[1,1]"},
        {"the only entry header is cut by a Ctrl-Z", kHead + "[1,1]\x1a\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must raise exactly one alert, so the one from the case before has to go first.
        alertsShown().clear();
        const std::string path = put("NONE.CAT", c.file);
        TCatalog catalog("None", path.c_str());
        EXPECT_FALSE(catalog.open(7, &progress_));
        EXPECT_EQ(alertsShown(), std::vector<Alert>{kNoFirstEntry});
        EXPECT_EQ(catalog.entries().count(), 0);
        // Progress is shown only as an entry is about to join the list, so a build that finds no
        // first entry makes no call at all.
        EXPECT_TRUE(progress_.calls.empty());
        EXPECT_TRUE(catalog.isOpen()) << "a failed build leaves the file open until close()";
        EXPECT_EQ(catalog.window(), 7u);
    }
}

// Before each entry joins the list, the box shows how many are in it already.
TEST_F(Parser, ProgressShowsTheCountBeforeEachCompletedEntry) {
    std::string body;
    for (const char* owner : {"[1,1]", "[2,2]", "[3,3]"}) {
        body += std::string(owner) + "\n" + fileLine("A.ZIP", " 1", " 2", " 3") + "Keywords: K\nD\n";
        // After [2,2] comes an entry without a Keywords line, which the header of [3,3] takes
        // over. It must add neither a progress call nor an entry, so the counts still run 0, 1, 2.
        if (owner[1] == '2') body += "[2,9]\nNO.ZIP/x Bytes: 1, Count: 1, 1\nTitle: never completed\n";
    }
    const Built built = build(kHead + body);
    // The number is read before the entry is added: three entries show 0, 1 and 2, and the final 3
    // never appears. Each number is followed by its own repaint.
    EXPECT_EQ(progress_.calls, (std::vector<std::string>{"8019=0", "repaint", "8019=1", "repaint",
                                                         "8019=2", "repaint"}));
    std::vector<std::string> owners;
    for (const Fields& f : built.entries) owners.push_back(f.owner);
    EXPECT_EQ(owners, (std::vector<std::string>{"[3,3]", "[2,2]", "[1,1]"}));
}

}  // namespace
