// Catalog files that nobody here wrote: old captures, cut transfers, junk and
// wrong encodings. Whatever the bytes, opening gives a defined result, the same
// one every time, and the file itself is never changed.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/CatalogDirectory.h"
#include "catalog/CatalogHeader.h"
#include "catalog/TCatalog.h"
#include "CatalogFixture.h"
#include "support/Alert.h"

namespace {

using namespace std::string_literals;

using catalogtest::Alert;
using catalogtest::alertsShown;
using catalogtest::kNoFirstEntry;

// An entry as the file gives it; every line ends with a line feed.
std::string entry(const std::string& owner, const std::string& title, const std::string& description) {
    // The title line keeps what follows its colon, so a title "One" reads back as " One\n", space
    // and line end included. The description goes in last and as given: it must bring its own line
    // ends, and an empty one leaves the entry with no description at all.
    return owner + "\nF.ZIP/Binary  Bytes: 10, Count: 2, 03-Mar-93\nTitle: " + title +
           "\nKeywords: K\n" + description;
}

// None of these three lines starts with a bracket, so entries begin only with what a test appends.
const std::string kHead = "Captured listing\nLIB 1  \"Test\"\n\n";

// Only the texts that differ between the entries of a test. The file name, the counts and the date
// are the same in everything entry() writes, so comparing them would add nothing.
struct Seen {
    std::string owner, title, description;
    bool operator==(const Seen&) const = default;
};

// PrintToString quotes the texts and escapes control bytes, so a NUL, a lone carriage return or a
// missing line end can be told apart in a failure message.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{" << testing::PrintToString(s.owner) << ", " << testing::PrintToString(s.title)
               << ", " << testing::PrintToString(s.description) << "}";
}

class BadInput : public catalogtest::CatalogFiles {
protected:
    // The entries in list order, as the catalog window shows them.
    static std::vector<Seen> seen(TCatalog& cat) {
        // The texts are copied into strings of their own, since callers compare them after close()
        // has discarded the entries they came from.
        std::vector<Seen> out;
        auto& list = cat.entries();
        // The walk moves the list's own cursor and leaves it off the right end. It starts with
        // tofirst(), so it can be repeated, and it yields nothing for an empty list.
        for (list.tofirst(); !list.offright(); list.toright()) {
            const CatalogEntry* e = list.item();
            out.push_back({e->owner(), e->title(), e->description().text()});
        }
        return out;
    }
};

// The file is a std::string and not a C string because several rows hold NUL bytes, which count as
// part of the contents.
struct Row {
    const char* name;
    std::string file;
    bool opens;                  // what open() reports
    std::vector<Seen> entries;   // in list order: the file's last entry first
};

// Each row: what opening shows (the message, the entries), that a second open
// shows the same, and that the file is left as it was.
TEST_F(BadInput, EachBadFileGivesItsDefinedResult) {
    const std::string tenMegabytes(10 * 1024 * 1024, 'w');
    std::string manyLines;
    for (int i = 0; i < 600; ++i) manyLines += std::string(79, char('a' + i % 26)) + "\n";   // 48 000 characters
    // A row's result and its entries are separate: entries without Keywords still open, with an
    // empty list, because a first bracket line was found. Literals with a NUL inside need the s
    // suffix, or they would end there. A NUL also hides its own line end: "Be\0fore" gives " Be"
    // without a line feed, and "start\0hidden" runs straight into the next line as "startnext".
    // The long description is cut in mid-line: its lines are 80 characters, so 32 766 holds 409
    // whole ones (32 720) and 46 characters of the next.
    const Row rows[] = {
        {"empty file", "", false, {}},
        {"only carriage returns", "\r\r\r\r\r\r\r\r", false, {}},
        {"Ctrl-Z as the first byte ends the file at once", "\x1a" + kHead + entry("[1,1]", "T", "D\n"), false, {}},
        {"Ctrl-Z inside an entry: the cut entry is not listed",
         kHead + entry("[1,1]", "One", "D1\n") + "[2,2]\nG.ZIP/x Bytes: 1, Count: 1, 1-1-93\nTit\x1ale: Two\nKeywords: K\n",
         true, {{"[1,1]", " One\n", "D1\n"}}},
        {"cut transfer: the file ends inside an entry", kHead + entry("[1,1]", "One", "D1\n") + "[2,2]\nG.ZIP/x Byt",
         true, {{"[1,1]", " One\n", "D1\n"}}},
        {"cut transfer: a last Keywords line without a line end still completes its entry",
         kHead + "[1,1]\nF.ZIP/x Bytes: 1, Count: 2, 3\nTitle: One\nKeywords: K", true, {{"[1,1]", " One\n", ""}}},
        {"a header line without a quote is no obstacle to the entries",
         "LIB 9 no quote at all\n" + entry("[1,1]", "One", "D\n"), true, {{"[1,1]", " One\n", "D\n"}}},
        {"NUL bytes in a title: its text ends there, the next entries are still parsed",
         kHead + entry("[1,1]", "Be\0fore"s, "D1\n") + entry("[2,2]", "Second", "D2\n"), true,
         {{"[2,2]", " Second\n", "D2\n"}, {"[1,1]", " Be", "D1\n"}}},
        {"NUL bytes in a description line: what follows up to its line end is not seen",
         kHead + entry("[1,1]", "T", "start\0hidden\nnext\n"s) + entry("[2,2]", "U", "E\n"), true,
         {{"[2,2]", " U\n", "E\n"}, {"[1,1]", " T\n", "startnext\n"}}},
        {"NUL padding after a cut transfer", kHead + entry("[1,1]", "T", "D\n") + std::string(5000, '\0'), true,
         {{"[1,1]", " T\n", "D\n"}}},
        {"a NUL before the bracket: no entry header", kHead + "\0[1,1]\nA\n"s, false, {}},
        {"a 10 MB line in a description is kept up to the string limit",
         kHead + entry("[1,1]", "Big", tenMegabytes + "\n") + entry("[2,2]", "After", "D\n"), true,
         {{"[2,2]", " After\n", "D\n"}, {"[1,1]", " Big\n", std::string(Str::maxLength, 'w')}}},
        {"a 10 MB leading line is skipped", tenMegabytes + "\n" + kHead + entry("[1,1]", "T", "D\n"), true,
         {{"[1,1]", " T\n", "D\n"}}},
        {"a file that is one 10 MB line has no first entry", tenMegabytes, false, {}},
        {"a description over 32 766 characters keeps its first 32 766",
         kHead + entry("[1,1]", "Long", manyLines) + entry("[2,2]", "After", "D\n"), true,
         {{"[2,2]", " After\n", "D\n"}, {"[1,1]", " Long\n", manyLines.substr(0, Str::maxLength)}}},
        {"Latin-1 and UTF-8 bytes are kept as they are, valid or not",
         kHead + entry("[1,1]", "Caf\xe9 \x81\x8d\x90", "\xff\xfe\n") + entry("[2,2]", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xc3", "\x80\n"),
         true, {{"[2,2]", " \xc3\xa9t\xc3\xa9 \xe2\x82\xac \xc3\n", "\x80\n"}, {"[1,1]", " Caf\xe9 \x81\x8d\x90\n", "\xff\xfe\n"}}},
        {"entries without Keywords are never completed", kHead + "[1,1]\nA/x\nTitle: T\n[2,2]\nB/x\n", true, {}},
        {"the only bracket line is the last one, without a line end", kHead + "text\n[1,1]", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row writes to the same name, so the bytes of the row before must be replaced
        // completely for the last check of the loop to hold.
        const std::string path = put("ROW.CAT", row.file);
        // The recorder lives as long as the test, not the row, so messages of earlier rows would
        // be counted against this one.
        alertsShown().clear();
        TCatalog cat("Row", path.c_str());
        EXPECT_EQ(cat.open(1, nullptr), row.opens);
        // The whole list is compared: a failed open shows exactly this one message, and a
        // successful one shows none.
        EXPECT_EQ(alertsShown(), row.opens ? std::vector<Alert>{} : std::vector<Alert>{kNoFirstEntry});
        const std::vector<Seen> first = seen(cat);
        EXPECT_EQ(first, row.entries);
        // Needed after a failed open too: a file without a first entry stays open after the
        // message until it is closed.
        cat.close();
        EXPECT_EQ(cat.entries().count(), 0);
        EXPECT_EQ(cat.open(2, nullptr), row.opens);
        EXPECT_EQ(seen(cat), first) << "a second open built other entries";
        cat.close();
        // Read back only after both opens, so a change made by either of them would show.
        EXPECT_EQ(bytesOf(path), row.file) << "the catalog file was changed";
    }
}

// Junk of every kind, including junk that looks like parts of entries: no
// crash, no hang, and the same result each time.
TEST_F(BadInput, RandomJunkBuildsTheSameEntriesEveryTime) {
    // The pieces are the marks the parser looks for, with line ends, an end mark and NUL among
    // them, so that the junk gets past the search for a first entry more often than plain random
    // bytes would.
    const char* const pieces[] = {"[", "]", "\n", "\r\n", "Title", "Keywords", ":", ",", "/", "\0", "\x1a",
                                  "LIB", "\"", "\xff", " "};
    // The seed is fixed and the numbers are taken with % instead of a distribution. The standard
    // fixes the sequence of mt19937 but not the results of its distributions, so a failing round
    // can be repeated with any library.
    std::mt19937 random(1993);
    for (int round = 0; round < 40; ++round) {
        std::string junk;
        // Between 1 and 20 000 bytes. The last piece may run over: one byte short of the size,
        // "Keywords" still goes in whole and makes the junk 7 bytes longer.
        const std::size_t size = 1 + random() % 20000;
        while (junk.size() < size) {
            if (random() % 3 == 0) {
                const char* p = pieces[random() % std::size(pieces)];
                // strlen gives 0 for the "\0" piece, so without the minimum of 1 it would add
                // nothing. The one byte then taken is the NUL itself.
                junk.append(p, std::max<std::size_t>(1, std::strlen(p)));
            } else {
                junk.push_back(char(random() % 256));
            }
        }
        SCOPED_TRACE(round);
        const std::string path = put("JUNK.CAT", junk);
        TCatalog cat("Junk", path.c_str());
        alertsShown().clear();
        const bool opened = cat.open(1, nullptr);
        EXPECT_EQ(alertsShown().size(), opened ? 0u : 1u);
        const std::vector<Seen> first = seen(cat);
        cat.close();
        EXPECT_EQ(cat.open(1, nullptr), opened);
        EXPECT_EQ(seen(cat), first);
    }
}

// What the index lists a catalog under; the scan falls back to the file name
// when a header without a quote leaves nothing.
TEST(BadHeader, TitlesOfOddHeaderLines) {
    // With a quote, the expected title is the text after it less its last two characters, normally
    // the closing quote and the line feed. They go whatever they are: "abc" leaves "a", "ab"
    // leaves nothing, and a line without the closing quote loses the last letter of its text.
    // Without a quote, the title is what follows the number, without the line end.
    const struct {
        const char* line;
        std::string title;
    } cases[] = {
        {"LIB 3  \"Sample Utilities\"\n", "Sample Utilities"},
        {"LIB 3 Sample Utilities\n", "Sample Utilities"},
        {"LIB 12\n", ""},
        {"LIB\n", ""},
        {"LIB", ""},
        {"LIB 1 \"\n", ""},
        {"LIB 1 \"ab", ""},
        {"LIB 1 \"abc", "a"},
        {"LIB 1 \"Caf\xe9 \xc3\xa9t\xc3\xa9\"\n", "Caf\xe9 \xc3\xa9t\xc3\xa9"},
        {"LIB 1 \"no closing quote\n", "no closing quot"},
    };
    for (const auto& c : cases) {
        // Wrapped in a std::string so that the trace shows the escaped text; a bare char pointer
        // would be printed with its address.
        SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
        EXPECT_TRUE(catalogheader::isHeaderLine(c.line));
        EXPECT_EQ(catalogheader::titleOf(c.line), c.title);
    }
    // The match is exact: capitals, from the first character, all three letters. As a C string
    // "\0LIB" is empty, so its letters are never seen.
    for (const char* notHeader : {"lib 1 \"x\"\n", " LIB 1 \"x\"\n", "LI", "", "\0LIB"}) EXPECT_FALSE(catalogheader::isHeaderLine(notHeader));
}

// Names in the catalogs directory that are not catalogs: skipped without being
// opened, so a FIFO can never block the scan.
TEST_F(BadInput, OnlyRegularCatalogFilesAreCandidates) {
    put("GOOD.CAT", kHead);
    put("lower.cat", kHead);
    put(".HIDDEN.CAT", kHead);
    put("README.TXT", kHead);
    // Opening a FIFO for reading waits until something opens it for writing, and here nothing
    // does, so a scan that opened it would hang the test.
    ASSERT_EQ(mkfifo((dir_ + "/PIPE.CAT").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir_ + "/FOLDER.CAT").c_str(), 0700), 0);
    ASSERT_EQ(symlink((dir_ + "/gone").c_str(), (dir_ + "/DANGLING.CAT").c_str()), 0);
    // A link counts as what it points to: this one leads to a regular file and is listed under its
    // own name, while the dangling one leads nowhere and is left out.
    ASSERT_EQ(symlink((dir_ + "/GOOD.CAT").c_str(), (dir_ + "/LINKED.CAT").c_str()), 0);
    EXPECT_EQ(catalogdir::candidates(dir_), (std::vector<std::string>{"GOOD.CAT", "LINKED.CAT", "lower.cat"}));
    EXPECT_TRUE(catalogdir::candidates(dir_ + "/missing").empty());
    EXPECT_TRUE(catalogdir::candidates(dir_ + "/GOOD.CAT").empty());
}

// The scan found the file, then it went away before the user opened it.
TEST_F(BadInput, AFileRemovedAfterTheScanFailsToOpenQuietlyAndCanBeRetried) {
    const std::string path = put("GONE.CAT", kHead + entry("[1,1]", "T", "D\n"));
    TCatalog cat("Gone", path.c_str());
    // The catalog already holds the path at this point, so the removal falls between construction
    // and open().
    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_FALSE(cat.open(5, nullptr));
    EXPECT_TRUE(alertsShown().empty()) << "the catalog window reports this, not the catalog";
    // A failed open still takes on the window number, though no file is open. The close() below
    // ends that attempt before the next open brings a new number.
    EXPECT_EQ(cat.window(), 5u);
    EXPECT_FALSE(cat.isOpen());
    cat.close();
    put("GONE.CAT", kHead + entry("[1,1]", "T", "D\n"));
    EXPECT_TRUE(cat.open(6, nullptr));
    EXPECT_EQ(cat.entries().count(), 1);
}

// A file replaced by a directory of the same name between scan and open.
TEST_F(BadInput, AFileReplacedByADirectoryFailsToOpen) {
    const std::string path = put("SWAP.CAT", kHead);
    TCatalog cat("Swap", path.c_str());
    ASSERT_EQ(unlink(path.c_str()), 0);
    // On Linux a directory can be opened for reading and fail only when it is read, so this case
    // differs from a missing file. Only the failed result and the empty list are fixed here, not
    // whether a message appears.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_FALSE(cat.open(1, nullptr));
    EXPECT_EQ(cat.entries().count(), 0);
    cat.close();
}

// The field is given with its colon and must start the line. strtol skips the blanks after it and
// stops at the unit, so "VmRSS:   1234 kB" gives 1234. A field that is not found gives -1.
long residentKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    return -1;
}

// A million entries: opens, keeps every entry, and its memory stays within
// 1.5 times the file's size above what the process held before. Long-running:
// only with MORLEVIX_SLOW_TESTS=1.
TEST_F(BadInput, AMillionEntryCatalogOpensWithinItsMemoryBudget) {
    const char* slow = std::getenv("MORLEVIX_SLOW_TESTS");
    if (!slow || std::string(slow) != "1") GTEST_SKIP() << "set MORLEVIX_SLOW_TESTS=1 to run";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "memory figures mean nothing under AddressSanitizer";
#endif
    constexpr long kEntries = 1000000;
    const std::string path = dir_ + "/MILLION.CAT";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("Captured listing\r\nLIB 7  \"A Million\"\r\n\r\n", f);
        for (long i = 0; i < kEntries; ++i) {
            // The owner is built from the running number: entry 999 999 gets "[7", then 9999, then
            // ",999999]", which makes "[79999,999999]". Writing entry by entry keeps the whole
            // text out of this process, where it would blur the memory baseline.
            std::fprintf(f,
                         "[7%04ld,%ld]\r\nN%07ld.ZIP/Binary    Bytes:  %ld, Count: %ld, 03-Mar-93\r\n"
                         "    Title   : Entry number %ld of the big catalog\r\n"
                         "    Keywords: BIG TEST ENTRY\r\n"
                         "  First line of the description of this entry.\r\n"
                         "  Second line, a little longer than the first one was.\r\n\r\n",
                         i % 10000, i, i, 1000 + i % 90000, i % 500, i);
        }
        std::fputc(0x1a, f);
        std::fclose(f);
    }
    struct stat info{};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    const double fileMb = double(info.st_size) / (1024.0 * 1024.0);

    // Reset the peak so it measures only the open.
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    // Taken before the catalog exists, so its own storage counts toward the budget.
    const long before = residentKilobytes("VmRSS:");
    TCatalog cat("A Million", path.c_str());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(cat.open(1, nullptr));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The highest resident size since the reset, not the present one, so buffers that open() has
    // already given back count as well. It is read before the checks below can add to it.
    const long peak = residentKilobytes("VmHWM:");
    EXPECT_EQ(cat.entries().count(), kEntries);
    // The list runs from the file's last entry to its first, so the first item is the one written
    // last.
    cat.entries().tofirst();
    EXPECT_STREQ(cat.entries().item()->owner(), "[79999,999999]");

    const double aboveMb = double(peak - before) / 1024.0;
    std::cout << "million-entry catalog: " << fileMb << " MB file, " << aboveMb << " MB above baseline ("
              << aboveMb / fileMb << "x), opened in " << seconds << " s\n";
    RecordProperty("file_mb", std::to_string(fileMb));
    RecordProperty("memory_above_baseline_mb", std::to_string(aboveMb));
    // Both figures are in units of 1024 * 1024 bytes: a file of 200 MB may add up to 300 MB. The
    // time is only reported and has no limit.
    EXPECT_LE(aboveMb, 1.5 * fileMb);
    cat.close();
}

}  // namespace
