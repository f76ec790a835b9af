// What a typed query finds: a table of inputs and the file names they match
// on a small fixture of two catalogs, and the orders of the results.
#include "SearchFixture.h"

#include "search/Query.h"

namespace {

using namespace searchtest;
using search::Order;
using search::Concordance;
using Files = std::vector<std::string>;

const std::vector<Entry> kTools = {
    {"70001,11", "GIFVU32.ZIP", "24576", "12", "03-Mar-93", "GIF viewer for Windows", "GIF VIEWER GRAPHICS",
     "Shows pictures in a window, one after another."},
    {"70002,22", "ZMODEM.ARC", "1024", "300", "15-Jun-94", "Zmodem driver", "ZMODEM PROTOCOL",
     "Resumes broken transfers where they stopped."},
    {"70003,33", "CAFE.TXT", "50000", "101", "31-Jan-93", "Caf\xc3\xa9 menu maker", "MENU PRINTER",
     "Prints the menus of a small caf\xc3\xa9."},
    {"70004,44", "100%_OK.ZIP", "49999", "5", "N/A", "Disk checker [v1.2]", "DISK CHECK",
     "Checks a disk; writes nothing to it."},
};
const std::vector<Entry> kOld = {
    // Windows-1252 bytes: decoded as the display decodes them.
    {"72000,1", "OLDGIF.EXE", "999999", "2000", "01-Jan-75", "Old GIF viewer", "GIF",
     "Na\xefve viewer, \x93quoted\x94 words."},
    {"72000,2", "WINGIF.ZIP", "700", "0", "28-Feb-05", "Viewer of pictures", "PICTURES WINDOWS",
     "A gif viewer for the windows desktop."},
};

class Queries : public SearchFolder {
protected:
    void SetUp() override {
        SearchFolder::SetUp();
        putCatalog("TOOLS.CAT", "Tools", kTools);
        putCatalog("OLD.CAT", "Old Things", kOld);
        index_ = std::make_unique<Concordance>(cache_);
        index_->update(cats_);
    }
    std::unique_ptr<Concordance> index_;
};

struct Case {
    const char* query;
    Files files;   // in file-name order
};

TEST_F(Queries, FindWhatTheTableSays) {
    const Case cases[] = {
        // Words over title, keywords, file name, description and owner; every word must match.
        {"zmodem", {"ZMODEM.ARC"}},
        {"ZMODEM driver", {"ZMODEM.ARC"}},
        {"zmodem pictures", {}},
        {"resumes", {"ZMODEM.ARC"}},
        {"70003", {"CAFE.TXT"}},
        {"gifvu32", {"GIFVU32.ZIP"}},
        // The last word is a prefix: results follow the typing; earlier words are whole.
        {"zmo", {"ZMODEM.ARC"}},
        {"gif vie", {"GIFVU32.ZIP", "OLDGIF.EXE", "WINGIF.ZIP"}},
        {"vie gif", {}},
        {"vie windows", {}},
        // From its second letter on, or from its first after other words:
        // the first letter of a new word narrows; alone it is a whole word.
        {"zmodem dr", {"ZMODEM.ARC"}},
        {"zmodem d", {"ZMODEM.ARC"}},
        {"gif v", {"GIFVU32.ZIP", "OLDGIF.EXE", "WINGIF.ZIP"}},
        {"gif q", {"OLDGIF.EXE"}},
        {"title:gif f", {"GIFVU32.ZIP"}},
        {"zmodem x", {}},
        {"-gif v", {}},
        {"z", {}},
        // Letter case and accents do not matter, in the text or in the query.
        {"CAFE", {"CAFE.TXT"}},
        {"caf\xc3\xa9", {"CAFE.TXT"}},
        {"naive", {"OLDGIF.EXE"}},
        {"quoted", {"OLDGIF.EXE"}},
        // Phrases and exclusions.
        {"\"gif viewer\"", {"GIFVU32.ZIP", "OLDGIF.EXE", "WINGIF.ZIP"}},
        {"\"viewer gif\"", {}},
        {"\"gif viewer for\"", {"GIFVU32.ZIP", "WINGIF.ZIP"}},
        {"gif -old", {"GIFVU32.ZIP", "WINGIF.ZIP"}},
        {"gif -\"old gif\"", {"GIFVU32.ZIP", "WINGIF.ZIP"}},
        {"-gif", {"100%_OK.ZIP", "CAFE.TXT", "ZMODEM.ARC"}},
        // Field prefixes.
        {"title:gif", {"GIFVU32.ZIP", "OLDGIF.EXE"}},
        {"TITLE:gif", {"GIFVU32.ZIP", "OLDGIF.EXE"}},
        {"title:\"gif viewer for\"", {"GIFVU32.ZIP"}},
        {"kw:windows", {"WINGIF.ZIP"}},
        {"desc:windows", {"WINGIF.ZIP"}},
        {"desc:window", {"GIFVU32.ZIP", "WINGIF.ZIP"}},
        {"owner:72000", {"OLDGIF.EXE", "WINGIF.ZIP"}},
        {"gif -title:gif", {"WINGIF.ZIP"}},
        {"file:vu32", {"GIFVU32.ZIP"}},
        {"file:gif", {"GIFVU32.ZIP", "OLDGIF.EXE", "WINGIF.ZIP"}},
        {"file:.z", {"100%_OK.ZIP", "GIFVU32.ZIP", "WINGIF.ZIP"}},
        {"file:%", {"100%_OK.ZIP"}},
        {"file:_", {"100%_OK.ZIP"}},
        {"file:\"%_o\"", {"100%_OK.ZIP"}},
        {"gif -file:exe", {"GIFVU32.ZIP", "WINGIF.ZIP"}},
        {"gif -file:e", {"GIFVU32.ZIP", "WINGIF.ZIP"}},
        {"-file:zip", {"CAFE.TXT", "OLDGIF.EXE", "ZMODEM.ARC"}},
        {"file:ZIP file:gif", {"GIFVU32.ZIP", "WINGIF.ZIP"}},
        {"file:0%_o", {"100%_OK.ZIP"}},
        {"file:0_", {}},
        {"gif file:zmo", {}},
        {"zmodem file:zmo", {"ZMODEM.ARC"}},
        // Without words the names find the matches, the rest of the query beside.
        {"file:gif -old", {"GIFVU32.ZIP", "WINGIF.ZIP"}},
        {"file:gif -file:exe", {"GIFVU32.ZIP", "WINGIF.ZIP"}},
        {"file:zip count>10", {"GIFVU32.ZIP"}},
        {"file:gif catalog:old", {"OLDGIF.EXE", "WINGIF.ZIP"}},
        {"file:gif -catalog:old", {"GIFVU32.ZIP"}},
        // Date and number filters; a date that does not parse meets none.
        {"after:1993-01-31", {"GIFVU32.ZIP", "WINGIF.ZIP", "ZMODEM.ARC"}},
        {"after:1993-01-30", {"CAFE.TXT", "GIFVU32.ZIP", "WINGIF.ZIP", "ZMODEM.ARC"}},
        {"before:1994", {"CAFE.TXT", "GIFVU32.ZIP", "OLDGIF.EXE"}},
        {"after:1993 before:2000", {"ZMODEM.ARC"}},
        {"after:1994-06", {"WINGIF.ZIP"}},
        {"count>100", {"CAFE.TXT", "OLDGIF.EXE", "ZMODEM.ARC"}},
        {"count>=300 count<=300", {"ZMODEM.ARC"}},
        {"count=0", {"WINGIF.ZIP"}},
        {"bytes<50000", {"100%_OK.ZIP", "GIFVU32.ZIP", "WINGIF.ZIP", "ZMODEM.ARC"}},
        {"gif bytes<50000", {"GIFVU32.ZIP", "WINGIF.ZIP"}},
        // A filter that does not parse is no word: nothing is looked up.
        {"after:soon", {}},
        {"gif count>lots", {}},
        // Whatever is typed is safe: no match is the worst.
        {"", {}},
        {"   ", {}},
        {"-", {}},
        {"\"", {}},
        {"\"gif", {"GIFVU32.ZIP", "OLDGIF.EXE", "WINGIF.ZIP"}},
        {"title:", {}},
        {"gif AND", {}},
        {"gif OR zmodem", {}},
        {"NOT gif", {}},
        {"gif NEAR(", {}},
        {"* ^ : ( ) { } + \\ ' ;", {}},
        {"gif*", {"GIFVU32.ZIP", "OLDGIF.EXE", "WINGIF.ZIP"}},
        {"'; DROP TABLE entries; --", {}},
        // A query that is no UTF-8 is read as Windows-1252, as catalog texts are.
        {"caf\xe9", {"CAFE.TXT"}},
        {"\xe2\x80\x94 zmodem", {"ZMODEM.ARC"}},
    };
    for (const Case& c : cases) {
        const search::Results r = index_->find(c.query, Order::File);
        EXPECT_EQ(filesOf(r), c.files) << "query: " << c.query;
        EXPECT_EQ(r.total, static_cast<long>(c.files.size())) << "query: " << c.query;
        EXPECT_TRUE(r.error.empty()) << "query: " << c.query << ": " << r.error;
    }
    // Two queries that hold bytes a table of C texts cannot: a NUL, and a pasted page.
    EXPECT_EQ(filesOf(index_->find(std::string("zmodem\0gif", 10), Order::File)), Files{});
    EXPECT_EQ(filesOf(index_->find(std::string("zmo\0", 4), Order::File)), (Files{"ZMODEM.ARC"}));
    std::string page = "zmodem";
    while (page.size() < 100000) page += " driver\n-(\tprotocol";
    EXPECT_EQ(filesOf(index_->find(page, Order::File)), (Files{"ZMODEM.ARC"}));
}

TEST_F(Queries, OrdersAndTheirReverse) {
    struct OrderCase {
        Order order;
        Files forward;
    };
    const OrderCase cases[] = {
        // Newest first; a date that does not parse last.
        {Order::Date, {"WINGIF.ZIP", "ZMODEM.ARC", "GIFVU32.ZIP", "CAFE.TXT", "OLDGIF.EXE", "100%_OK.ZIP"}},
        {Order::Downloads, {"OLDGIF.EXE", "ZMODEM.ARC", "CAFE.TXT", "GIFVU32.ZIP", "100%_OK.ZIP", "WINGIF.ZIP"}},
        {Order::Size, {"OLDGIF.EXE", "CAFE.TXT", "100%_OK.ZIP", "GIFVU32.ZIP", "ZMODEM.ARC", "WINGIF.ZIP"}},
        // A to Z, letter case aside.
        {Order::Title, {"CAFE.TXT", "100%_OK.ZIP", "GIFVU32.ZIP", "OLDGIF.EXE", "WINGIF.ZIP", "ZMODEM.ARC"}},
        {Order::File, {"100%_OK.ZIP", "CAFE.TXT", "GIFVU32.ZIP", "OLDGIF.EXE", "WINGIF.ZIP", "ZMODEM.ARC"}},
        {Order::Catalog, {"OLDGIF.EXE", "WINGIF.ZIP", "GIFVU32.ZIP", "ZMODEM.ARC", "CAFE.TXT", "100%_OK.ZIP"}},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(filesOf(index_->find("-nothingatall", c.order)), c.forward) << int(c.order);
        Files reverse(c.forward.rbegin(), c.forward.rend());
        if (c.order == Order::Date) {   // the undated entry stays last
            reverse.erase(reverse.begin());
            reverse.push_back("100%_OK.ZIP");
        }
        EXPECT_EQ(filesOf(index_->find("-nothingatall", c.order, true)), reverse) << int(c.order);
    }
}

TEST_F(Queries, RelevanceRanksTitleMatchesFirstAndLimitsCount) {
    // "windows" is in a title, in a keyword and in a description.
    EXPECT_EQ(filesOf(index_->find("windows")), (Files{"GIFVU32.ZIP", "WINGIF.ZIP"}));
    EXPECT_EQ(filesOf(index_->find("windows", Order::Relevance, true)), (Files{"WINGIF.ZIP", "GIFVU32.ZIP"}));
    const search::Results limited = index_->find("gif", Order::File, false, 2);
    EXPECT_EQ(filesOf(limited), (Files{"GIFVU32.ZIP", "OLDGIF.EXE"}));
    EXPECT_EQ(limited.total, 3);
    EXPECT_EQ(limited.catalogs, 2);
    EXPECT_EQ(index_->find("gif", Order::File, false, -1).hits.size(), 3u);
}

}  // namespace

namespace search {
// A term as the test failure shows it.
void PrintTo(const Query::Term& t, std::ostream* out) {
    *out << "{\"" << t.text << "\" field " << static_cast<int>(t.field) << (t.phrase ? " phrase" : "")
         << (t.negated ? " negated" : "") << (t.prefix ? " prefix" : "") << "}";
}
}  // namespace search

namespace {

// What is typed, taken apart into terms: the word being typed is the
// prefix only when nothing but filters and file names follow it.
TEST(ParseQuery, TermsOfWhatIsTyped) {
    using Field = search::Query::Term::Field;
    using Term = search::Query::Term;
    const struct {
        const char* typed;
        std::vector<Term> terms;
    } cases[] = {
        {"gif viewer", {{"gif", Field::All}, {"viewer", Field::All, false, false, true}}},
        {"gif v", {{"gif", Field::All}, {"v", Field::All, false, false, true}}},
        {"\"gif viewer\" v", {{"gif viewer", Field::All, true}, {"v", Field::All, false, false, true}}},
        {"v", {{"v", Field::All}}},
        {"-gif v", {{"gif", Field::All, false, true}, {"v", Field::All}}},
        {"file:zm v", {{"zm", Field::File}, {"v", Field::All}}},
        {"\"gif viewer\"", {{"gif viewer", Field::All, true}}},
        {"\"gif viewer", {{"gif viewer", Field::All, true}}},   // an open quote runs to the end
        {"TITLE:zmodem -kw:\"old stuff\"",
         {{"zmodem", Field::Title}, {"old stuff", Field::Keywords, true, true}}},
        {"zmodem -old", {{"zmodem", Field::All}, {"old", Field::All, false, true}}},
        {"zmodem -!!", {{"zmodem", Field::All, false, false, true}}},   // no token: nothing excluded
        {"zmodem file:zm count>5 after:1993", {{"zmodem", Field::All, false, false, true}, {"zm", Field::File}}},
        {"-file:x%", {{"x%", Field::File, false, true}}},
        {"title: desc:", {{"title:", Field::All}, {"desc:", Field::All, false, false, true}}},
        {"- !! ...", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(search::parseQuery(c.typed).terms, c.terms);
    }
}

// A word that begins as a filter and goes on amiss is an error that names
// it, the first of them; words that only begin like a filter are words.
TEST(ParseQuery, MalformedFiltersSayWhatIsWrong) {
    const std::string notADate = " is not a date: write yyyy, yyyy-mm or yyyy-mm-dd";
    const std::string notACount = " needs a whole number of downloads, as in count>100";
    const std::string notASize = " needs a whole number of bytes, as in bytes<50000";
    const std::string notAChoice = " is none of have:yes, have:no and have:same";
    const struct {
        const char* typed;
        std::string error;
    } cases[] = {
        {"count>abc", "count>abc" + notACount},
        {"gif count>", "count>" + notACount},
        {"count=-5", "count=-5" + notACount},
        {"bytes<=1e3", "bytes<=1e3" + notASize},
        {"BYTES>99999999999999999999", "BYTES>99999999999999999999" + notASize},
        {"after:13-13", "after:13-13" + notADate},
        {"after:1993-13", "after:1993-13" + notADate},
        {"after:1993-01-32", "after:1993-01-32" + notADate},
        {"before:", "before:" + notADate},
        {"zmodem before:94 count>x", "before:94" + notADate},
        {"have:maybe", "have:maybe" + notAChoice},
        {"gif -have:YE", "have:YE" + notAChoice},
        // Filters and words that are well formed.
        {"count>=100 bytes<50000 after:1993-01 before:1994-06-30", ""},
        {"countdown bytesize count bytes", ""},
        {"count!5", ""},
        {"-after:13-13", ""},
        {"title:after:", ""},
        {"have:yes -have:same have:NO", ""},
        {"have:", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(search::parseQuery(c.typed).error, c.error);
    }
}

}  // namespace
