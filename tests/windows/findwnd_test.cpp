// The Find window: results as the user types, the status line, the order by
// a column, the keys, and the road from a result to the right entry's detail
// window, also when its catalog changed after it was indexed.
#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "WindowsHarness.h"
#include "framework/testing/AccessibilitySeams.h"
#include "framework/testing/ControlSeams.h"
#include "framework/testing/MenuSeams.h"
#include "search/Concordance.h"
#include "search/TurnLock.h"
#include "windows/TFindWnd.h"

namespace {

using harness::catalogText;
namespace fs = std::filesystem;

harness::EntryText entryOf(const std::string& title, const std::string& file, const std::string& words) {
    harness::EntryText e = harness::entry(title, {words});
    e.file = file;
    return e;
}

class FindWndTest : public harness::WindowsTest {
protected:
    void TearDown() override {
        // The window goes before the index it reads, the index before its folder.
        if (find && IsWindow(find->HWindow)) DestroyWindow(find->HWindow);
        seams::runPending();
        concordance.reset();
        harness::WindowsTest::TearDown();
    }

    // Opens the Find window on an index of its own and lets it finish the
    // indexing it starts.
    void openFind(const fs::path& cache = {}) {
        concordance = std::make_unique<search::Concordance>((cache.empty() ? root / "cache" : cache).string());
        find = new TFindWnd(frame, *concordance, frame->index);
        ASSERT_NE(app->MakeWindow(find), nullptr);
        settle();
    }

    // The index's pass ends; the window's next poll sees it.
    void settle() {
        concordance->waitForUpdate();
        SendMessage(find->HWindow, WM_TIMER, TFindWnd::pollTimer);
        seams::runPending();
    }

    // Three results of two catalogs, in no column's order at first.
    void findThreeTools() {
        write("A.CAT", catalogText("Alpha catalog", {entryOf("Beta tool", "BB.ZIP", "common"),
                                                     entryOf("Alpha tool", "CC.ZIP", "common")}));
        write("B.CAT", catalogText("Beta catalog", {entryOf("Gamma tool", "AA.ZIP", "common")}));
        start();
        openFind();
        type("common");
    }
    void type(const std::string& text) {
        SetFocus(find->query->HWindow);
        seams::typeText(find->query->HWindow, text);
        seams::runPending();
    }

    void replaceQuery(const std::string& text) {
        find->query->SetText("");
        type(text);
    }

    std::vector<std::string> column(int c) {
        std::vector<std::string> out;
        for (const auto& row : seams::shownRows(find->results->HWindow)) out.push_back(row[std::size_t(c)]);
        return out;
    }

    std::set<std::string> titles() {
        std::vector<std::string> all = column(0);
        return {all.begin(), all.end()};
    }

    std::vector<std::string> detailFiles() {
        std::vector<std::string> files;
        for (TDetailWnd* d : live<TDetailWnd>()) files.push_back(d->entry ? d->entry->filename() : "?");
        return files;
    }

    // Another viewer's pass holds the folder's turn while a new catalog
    // waits to be written: the window's pass waits for it, the concordance
    // indexing all the while, until the lock goes.
    std::unique_ptr<search::TurnLock> passHeldByAnotherViewer(const std::string& catalog, const std::string& text) {
        auto other = std::make_unique<search::TurnLock>(concordance->databasePath() + ".lock");
        EXPECT_TRUE(other->tryTake(search::TurnLock::Turn::Pass));
        write(catalog, text);
        find->indexCatalogs();
        for (int i = 0; i < 30000 && !concordance->status().waiting; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(concordance->status().waiting);
        SendMessage(find->HWindow, WM_TIMER, TFindWnd::pollTimer);
        return other;
    }

    void writeUtilitiesAndGames() {
        write("UTIL.CAT", catalogText("Utilities", {entryOf("Zip fixer", "ZIPFIX.ZIP", "Repairs archives."),
                                                    entryOf("Mouse driver", "MOUSE.ZIP", "For serial mice.")}));
        write("GAMES.CAT", catalogText("Games", {entryOf("Archive of games", "GAMES.ZIP", "Many games."),
                                                 entryOf("Chess", "CHESS.ZIP", "A board game.")}));
    }

    // The query replaced by keys typed without serving the queue: no tick
    // of the window's timer comes between.
    void typeAnew(const std::string& text) {
        SetFocus(find->query->HWindow);
        find->query->SetText("");
        seams::typeText(find->query->HWindow, text);
    }

    // The awaited results, done on the concordance's thread; the tick of
    // the window's timer that takes them is the test's to send.
    void resultsDone(std::uint64_t ticket) {
        ASSERT_NE(ticket, 0u);
        for (int i = 0; i < 30000 && !concordance->finishedResults(ticket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(concordance->finishedResults(ticket));
    }

    std::unique_ptr<search::Concordance> concordance;
    TFindWnd* find = nullptr;
};

const char* const kWaitingLine = "Waiting for another viewer's pass over this folder\u2026";

TEST_F(FindWndTest, ResultsFollowTheTypingAndTheStatusLineCountsThem) {
    write("UTIL.CAT", catalogText("Utilities", {entryOf("Zip fixer", "ZIPFIX.ZIP", "Repairs archives."),
                                                entryOf("Mouse driver", "MOUSE.ZIP", "For serial mice.")}));
    write("GAMES.CAT", catalogText("Games", {entryOf("Archive of games", "GAMES.ZIP", "Many games."),
                                             entryOf("Chess", "CHESS.ZIP", "A board game.")}));
    start();
    openFind();
    EXPECT_EQ(seams::columnTitles(find->results->HWindow),
              (std::vector<std::string>{"Title", "File", "Catalog", "Date", "Downloads", "Size", "Yours"}));
    EXPECT_EQ(find->results->GetCount(), 0);
    EXPECT_EQ(find->statusText(), "Type words to find them in every catalog");

    struct Case {
        const char* query;
        std::set<std::string> titles;
        const char* status;
    };
    const Case cases[] = {
        {"mouse", {"Mouse driver"}, "1 match in 1 catalog"},
        {"game", {"Archive of games", "Chess"}, "2 matches in 1 catalog"},
        {"archive", {"Zip fixer", "Archive of games"}, "2 matches in 2 catalogs"},
        {"nothing-like-this", {}, "0 matches in 0 catalogs"},
        // The first letter of a new word narrows the words before it.
        {"game b", {"Chess"}, "1 match in 1 catalog"},
        {"game count>many", {}, "Nothing is listed: count>many needs a whole number of downloads, as in count>100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        replaceQuery(c.query);
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(find->statusText(), c.status);
    }

    // The row shows where the entry is and what its catalog says of it.
    replaceQuery("mouse");
    const std::vector<std::string> row = seams::shownRows(find->results->HWindow).at(0);
    EXPECT_EQ(row[0], "Mouse driver");
    EXPECT_EQ(row[1], "MOUSE.ZIP");
    EXPECT_EQ(row[2], "Utilities");
    EXPECT_NE(row[3].find("03-Mar-93"), std::string::npos) << row[3];
    EXPECT_NE(row[4].find("7"), std::string::npos) << row[4];
    EXPECT_NE(row[5].find("1024"), std::string::npos) << row[5];
}

TEST_F(FindWndTest, TheResultOpensTheRightEntryOfTwoWithTheSameTitle) {
    write("TWINS.CAT", catalogText("Twins", {entryOf("Same", "FIRST.ZIP", "alpha words"),
                                             entryOf("Other", "OTHER.ZIP", "beta words"),
                                             entryOf("Same", "THIRD.ZIP", "omega words")}));
    start();
    openFind();
    struct Case {
        const char* query;
        bool byEnter;
        const char* file;
    };
    const Case cases[] = {{"alpha", true, "FIRST.ZIP"}, {"omega", true, "THIRD.ZIP"},
                          {"alpha", false, "FIRST.ZIP"}, {"omega", false, "THIRD.ZIP"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.query) + (c.byEnter ? " by Enter" : " by double click"));
        for (TDetailWnd* d : live<TDetailWnd>()) DestroyWindow(d->HWindow);
        seams::runPending();
        replaceQuery(c.query);
        ASSERT_EQ(find->results->GetCount(), 1);
        if (c.byEnter) {
            seams::pressKey(find->query->HWindow, VK_DOWN);
            EXPECT_EQ(GetFocus(), find->results->HWindow);
            seams::pressKey(find->results->HWindow, VK_RETURN);
        } else {
            seams::doubleClickRow(find->results->HWindow, 0);
        }
        seams::runPending();
        EXPECT_EQ(detailFiles(), (std::vector<std::string>{c.file}));
        TCatalogWnd* shown = catalogWindow("Twins");
        ASSERT_NE(shown, nullptr);
        char text[64] = {};
        ASSERT_GE(shown->list->GetSelString(text, sizeof text), 0);
        EXPECT_STREQ(text, " Same\n");
    }
    EXPECT_EQ(live<TCatalogWnd>().size(), 1u);
    EXPECT_EQ(frame->catalogRequests, 1);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FindWndTest, DownEntersTheResultsEscapeGoesBackAndAnEmptyListKeepsTheFocus) {
    write("UTIL.CAT", catalogText("Utilities", {entryOf("Zip fixer", "ZIPFIX.ZIP", "Repairs archives."),
                                                entryOf("Zip maker", "ZIPMAKE.ZIP", "Makes archives.")}));
    start();
    openFind();
    type("nothing-like-this");
    seams::pressKey(find->query->HWindow, VK_DOWN);
    EXPECT_EQ(GetFocus(), find->query->HWindow);

    replaceQuery("archives");
    ASSERT_EQ(find->results->GetCount(), 2);
    seams::pressKey(find->query->HWindow, VK_DOWN);
    EXPECT_EQ(GetFocus(), find->results->HWindow);
    EXPECT_EQ(find->results->GetSelIndex(), 0);
    seams::pressKey(find->results->HWindow, VK_DOWN);
    EXPECT_EQ(find->results->GetSelIndex(), 1);
    seams::pressKey(find->results->HWindow, VK_ESCAPE);
    EXPECT_EQ(GetFocus(), find->query->HWindow);
    EXPECT_EQ(find->query->GetText(), "archives");   // Escape only moves the focus
    // Back in the results, the selection is where it was.
    seams::pressKey(find->query->HWindow, VK_DOWN);
    EXPECT_EQ(find->results->GetSelIndex(), 1);
    EXPECT_TRUE(live<TDetailWnd>().empty());
}

TEST_F(FindWndTest, AHeaderClickOrdersByItsColumnAndASecondClickReversesIt) {
    findThreeTools();
    ASSERT_EQ(find->results->GetCount(), 3);

    struct Case {
        int column;
        bool descending;
        std::vector<std::string> cells;   // of that column, top to bottom
    };
    const Case cases[] = {
        {0, false, {"Alpha tool", "Beta tool", "Gamma tool"}},
        {0, true, {"Gamma tool", "Beta tool", "Alpha tool"}},
        {1, false, {"AA.ZIP", "BB.ZIP", "CC.ZIP"}},
        {2, false, {"Alpha catalog", "Alpha catalog", "Beta catalog"}},
        {2, true, {"Beta catalog", "Alpha catalog", "Alpha catalog"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + (c.descending ? " descending" : " ascending"));
        seams::clickColumnHeader(find->results->HWindow, c.column);
        seams::runPending();
        EXPECT_EQ(column(c.column), c.cells);
        bool descending = !c.descending;
        EXPECT_EQ(seams::sortColumnShown(find->results->HWindow, &descending), c.column);
        EXPECT_EQ(descending, c.descending);
    }
    // A new query keeps the order chosen.
    replaceQuery("tool");
    EXPECT_EQ(column(2), (std::vector<std::string>{"Beta catalog", "Alpha catalog", "Alpha catalog"}));
}

// The keyboard reaches the same orders: the Menu key or Shift+F10 in the
// results offers each column's, and the order shown is checked.
TEST_F(FindWndTest, TheResultsAreOrderedFromTheKeyboardAsByTheirHeadings) {
    findThreeTools();
    ASSERT_EQ(find->results->GetCount(), 3);
    seams::pressKey(find->query->HWindow, VK_DOWN);
    seams::pressKey(find->results->HWindow, VK_APPS);
    std::vector<std::string> labels;
    for (const seams::MenuItemView& item : seams::popupMenu()) {
        labels.push_back(item.label);
        EXPECT_FALSE(item.checked) << item.label;   // the best matches first: no column's order
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Sort by &Title", "Sort by &File", "Sort by &Catalog", "Sort by &Date",
                                                "Sort by D&ownloads", "Sort by &Size", "Sort by &Yours"}));
    ASSERT_TRUE(seams::choosePopupItem("Sort by &File"));
    seams::runPending();
    EXPECT_EQ(column(1), (std::vector<std::string>{"AA.ZIP", "BB.ZIP", "CC.ZIP"}));

    seams::pressKey(find->results->HWindow, VK_F10, FSHIFT);
    const std::vector<seams::MenuItemView> again = seams::popupMenu();
    ASSERT_EQ(again.size(), 7u);
    EXPECT_TRUE(again[1].checked);
    // A screen reader is told of the order shown first, checked.
    const seams::AccessibleNode offer = seams::popupMenuAccessible();
    const seams::AccessibleNode* shown = offer.find("menu item", "Sort by File");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->has("checked"));
    EXPECT_TRUE(shown->has("focused"));
    const seams::AccessibleNode* other = offer.find("menu item", "Sort by Date");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->has("checkable"));
    EXPECT_FALSE(other->has("checked"));
    ASSERT_TRUE(seams::choosePopupItem("Sort by &File"));
    seams::runPending();
    EXPECT_EQ(column(1), (std::vector<std::string>{"CC.ZIP", "BB.ZIP", "AA.ZIP"}));
    bool descending = false;
    EXPECT_EQ(seams::sortColumnShown(find->results->HWindow, &descending), 1);
    EXPECT_TRUE(descending);
}

TEST_F(FindWndTest, AResultOfACatalogChangedSinceItWasIndexedNeverOpensAWrongEntry) {
    write("TWINS.CAT", catalogText("Twins", {entryOf("Same", "FIRST.ZIP", "alpha words"),
                                             entryOf("Same", "THIRD.ZIP", "omega words")}));
    start();
    openFind();
    type("omega");
    ASSERT_EQ(find->results->GetCount(), 1);
    const long indexedPlace = find->hits().at(0).place;
    EXPECT_EQ(indexedPlace, 1);

    // Two entries come in front of it; the file's size and time change.
    write("TWINS.CAT", catalogText("Twins", {entryOf("New", "NEW1.ZIP", "fresh"),
                                             entryOf("Newer", "NEW2.ZIP", "fresher"),
                                             entryOf("Same", "FIRST.ZIP", "alpha words"),
                                             entryOf("Same", "THIRD.ZIP", "omega words and more")}));
    fs::last_write_time(cats / "TWINS.CAT", fs::last_write_time(cats / "TWINS.CAT") + std::chrono::seconds(5));
    seams::pressKey(find->query->HWindow, VK_DOWN);
    seams::pressKey(find->results->HWindow, VK_RETURN);
    seams::runPending();
    // Read again first: the list now shows where the entry stands.
    ASSERT_EQ(find->hits().size(), 1u);
    EXPECT_EQ(find->hits()[0].place, 3);
    EXPECT_TRUE(live<TDetailWnd>().empty());
    EXPECT_NE(find->statusText().find("changed"), std::string::npos) << find->statusText();

    find->results->SetSelIndex(0);
    SetFocus(find->results->HWindow);
    seams::pressKey(find->results->HWindow, VK_RETURN);
    seams::runPending();
    EXPECT_EQ(detailFiles(), (std::vector<std::string>{"THIRD.ZIP"}));
}

TEST_F(FindWndTest, AResultWhoseCatalogIsNoLongerListedOpensNothingAndSaysSo) {
    write("UTIL.CAT", catalogText("Utilities", {entryOf("Zip fixer", "ZIPFIX.ZIP", "Repairs archives.")}));
    write("MORE.CAT", catalogText("More", {entryOf("Unzip", "UNZIP.ZIP", "Opens archives.")}));
    start();
    openFind();
    type("archives");
    ASSERT_EQ(find->results->GetCount(), 2);
    fs::remove(cats / "UTIL.CAT");
    SendMessage(index().HWindow, WM_RESCAN);   // this frame does not tell the Find window
    seams::runPending();
    int row = -1;
    for (std::size_t i = 0; i < find->hits().size(); ++i)
        if (find->hits()[i].file.find("ZIPFIX") != std::string::npos) row = int(i);
    ASSERT_GE(row, 0);
    find->openResult(row);
    seams::runPending();
    EXPECT_TRUE(live<TCatalogWnd>().empty());
    EXPECT_NE(find->statusText().find("no longer"), std::string::npos) << find->statusText();
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FindWndTest, TheStatusLineTellsOfTheConcordanceKeptInMemoryWithoutABox) {
    write("UTIL.CAT", catalogText("Utilities", {entryOf("Zip fixer", "ZIPFIX.ZIP", "Repairs archives.")}));
    start();
    // A cache folder that cannot be made: a file stands in its way.
    write("../blocker", "a file");
    openFind(root / "blocker" / "cache");
    const std::string note = concordance->status().note;
    ASSERT_FALSE(note.empty());
    type("archives");
    EXPECT_EQ(find->results->GetCount(), 1);
    EXPECT_NE(find->statusText().find(note), std::string::npos) << find->statusText();
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FindWndTest, WhileTheConcordanceIsBuiltTheStatusLineCountsTheCatalogs) {
    for (int i = 0; i < 30; ++i) {
        std::vector<harness::EntryText> entries;
        for (int j = 0; j < 40; ++j) entries.push_back(entryOf("Title " + std::to_string(j), "F.ZIP", "word"));
        write("C" + std::to_string(i) + ".CAT", catalogText("Catalog " + std::to_string(i), entries));
    }
    start();
    concordance = std::make_unique<search::Concordance>((root / "cache").string());
    find = new TFindWnd(frame, *concordance, frame->index);
    ASSERT_NE(app->MakeWindow(find), nullptr);
    // Each poll during the pass shows how far it is, in the form of the whole.
    const std::regex progress("Indexing (catalogs|[0-9]+ of 30 catalogs)\u2026");
    int polls = 0;
    while (concordance->indexing() && polls < 10000) {
        SendMessage(find->HWindow, WM_TIMER, TFindWnd::pollTimer);
        const std::string line = find->statusText();
        if (line.rfind("Indexing", 0) == 0) {
            EXPECT_TRUE(std::regex_match(line, progress)) << line;
        }
        ++polls;
    }
    settle();
    type("word");
    EXPECT_EQ(find->statusText(), "1 200 matches in 30 catalogs (the first 500 shown)");
    EXPECT_EQ(find->results->GetCount(), 500);
}

TEST_F(FindWndTest, WhileOneLargeCatalogIsWrittenTheStatusLineCountsItsEntries) {
    constexpr int kEntries = 30000;
    std::vector<harness::EntryText> entries;
    for (int j = 0; j < kEntries; ++j) entries.push_back(entryOf("Title " + std::to_string(j), "F.ZIP", "word"));
    write("BIG.CAT", catalogText("Big", entries));
    start();
    concordance = std::make_unique<search::Concordance>((root / "cache").string());
    find = new TFindWnd(frame, *concordance, frame->index);
    ASSERT_NE(app->MakeWindow(find), nullptr);
    const std::regex writing("Indexing 0 of 1 catalog\u2026 \\(BIG\\.CAT: ([0-9 ]+) of 30 000 entries\\)");
    std::vector<long> seen;
    while (concordance->indexing()) {
        SendMessage(find->HWindow, WM_TIMER, TFindWnd::pollTimer);
        std::smatch m;
        const std::string line = find->statusText();
        if (!std::regex_match(line, m, writing)) continue;
        std::string digits = m[1];
        digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
        const long written = std::stol(digits);
        if (seen.empty() || seen.back() != written) seen.push_back(written);
    }
    settle();
    // Some figure on the way was seen, and they only grew.
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](long n) { return n > 0 && n < kEntries; }))
        << seen.front() << " .. " << seen.back();
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(find->statusText(), "Type words to find them in every catalog");
}

TEST_F(FindWndTest, TheStatusLineSaysItCountsUntilTheExactCountArrivesAndANewQueryDropsTheOldCount) {
    // More matches than are ranked at once: their count comes apart.
    for (int i = 0; i < 4; ++i) {
        std::vector<harness::EntryText> entries;
        for (int j = 0; j < 1000; ++j)
            entries.push_back(entryOf("Title " + std::to_string(j), "F.ZIP", j % 8 ? "common often" : "common"));
        write("C" + std::to_string(i) + ".CAT", catalogText("Catalog " + std::to_string(i), entries));
    }
    start();
    openFind();
    // The count's tick, as the window's timer gives it, once it is done
    // (unless the queue was served and a tick of the timer brought it already).
    auto countArrives = [&] {
        const std::uint64_t ticket = find->countAwaited();
        if (ticket == 0) return;
        for (int i = 0; i < 30000 && !concordance->finishedCount(ticket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        SendMessage(find->HWindow, WM_TIMER, TFindWnd::countTimer);
    };
    const std::string counting = "Counting matches\u2026 (the first 500 shown)";
    // Keys typed without serving the queue: no tick of the window's timer comes between.
    SetFocus(find->query->HWindow);
    seams::typeText(find->query->HWindow, "common");
    EXPECT_EQ(find->statusText(), counting);
    EXPECT_EQ(find->results->GetCount(), 500);
    ASSERT_NE(find->countAwaited(), 0u);
    countArrives();
    EXPECT_EQ(find->statusText(), "4 000 matches in 4 catalogs (the first 500 shown)");
    EXPECT_EQ(find->countAwaited(), 0u);

    // The count of "common" is done, not yet seen, when the query changes:
    // it never shows, whenever its tick comes.
    seams::typeText(find->query->HWindow, " of");
    const std::uint64_t stale = find->countAwaited();
    ASSERT_NE(stale, 0u);
    for (int i = 0; i < 30000 && !concordance->finishedCount(stale); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    seams::typeText(find->query->HWindow, "ten");
    EXPECT_FALSE(concordance->finishedCount(stale));
    SendMessage(find->HWindow, WM_TIMER, TFindWnd::countTimer);
    const std::string line = find->statusText();
    EXPECT_TRUE(line == counting || line == "3 500 matches in 4 catalogs (the first 500 shown)") << line;
    countArrives();
    EXPECT_EQ(find->statusText(), "3 500 matches in 4 catalogs (the first 500 shown)");

    // Few matches are counted with them; no count is waited for.
    replaceQuery("title:7 often");
    EXPECT_EQ(find->countAwaited(), 0u);
    EXPECT_EQ(find->statusText(), "4 matches in 4 catalogs");
    SendMessage(find->HWindow, WM_TIMER, TFindWnd::countTimer);
    EXPECT_EQ(find->statusText(), "4 matches in 4 catalogs");

    // Sorted by a column, more than the list shows is counted apart too.
    replaceQuery("common");
    seams::clickColumnHeader(find->results->HWindow, 0);
    seams::runPending();
    countArrives();
    EXPECT_EQ(find->statusText(), "4 000 matches in 4 catalogs (the first 500 shown)");
    EXPECT_EQ(column(0).front(), "Title 0");
}

// While a pass writes, the search runs on the concordance's thread and the
// window only asks and takes: the list fills once the results are in, and
// only ever with those of the query as it stands.
TEST_F(FindWndTest, WhileIndexingTheListFillsOnceTheResultsAreInAndNeverWithThoseOfAnOlderQuery) {
    writeUtilitiesAndGames();
    seams::useTestClock(100000);
    start();
    openFind();
    std::unique_ptr<search::TurnLock> other =
        passHeldByAnotherViewer("PADS.CAT", catalogText("Pads", {entryOf("Mouse pad", "PAD.ZIP", "Soft.")}));
    EXPECT_EQ(find->statusText(), kWaitingLine);

    typeAnew("game");
    const std::uint64_t games = find->resultsAwaited();
    resultsDone(games);
    EXPECT_EQ(find->results->GetCount(), 0);
    EXPECT_EQ(find->statusText(), kWaitingLine);
    // The results of "game" are in but not taken when the query changes: they never show.
    typeAnew("mouse");
    const std::uint64_t mice = find->resultsAwaited();
    ASSERT_NE(mice, games);
    EXPECT_FALSE(concordance->finishedResults(games));
    SendMessage(find->HWindow, WM_TIMER, TFindWnd::resultsTimer);
    EXPECT_NE(titles(), (std::set<std::string>{"Archive of games", "Chess"}));
    // The refill of the window's poll, long after, leaves the typed search be.
    seams::advanceTestClock(5000);
    SendMessage(find->HWindow, WM_TIMER, TFindWnd::pollTimer);
    EXPECT_EQ(find->resultsAwaited(), mice);
    resultsDone(mice);
    SendMessage(find->HWindow, WM_TIMER, TFindWnd::resultsTimer);
    EXPECT_EQ(titles(), (std::set<std::string>{"Mouse driver"}));
    EXPECT_EQ(find->resultsAwaited(), 0u);
    EXPECT_EQ(find->statusText(), kWaitingLine);

    // A column's order is asked for the same way.
    seams::clickColumnHeader(find->results->HWindow, 0);
    typeAnew("game");
    resultsDone(find->resultsAwaited());
    SendMessage(find->HWindow, WM_TIMER, TFindWnd::resultsTimer);
    EXPECT_EQ(column(0), (std::vector<std::string>{"Archive of games", "Chess"}));

    // Without a timer to poll with, the results are searched at once.
    typeAnew("");
    seams::refuseTimers(5);
    seams::typeText(find->query->HWindow, "mouse");
    EXPECT_EQ(find->resultsAwaited(), 0u);
    EXPECT_EQ(titles(), (std::set<std::string>{"Mouse driver"}));

    // Results still awaited when the pass ends give way to those searched
    // after it, counted as ever.
    typeAnew("mouse");
    ASSERT_NE(find->resultsAwaited(), 0u);
    other.reset();
    settle();
    EXPECT_EQ(find->resultsAwaited(), 0u);
    EXPECT_EQ(titles(), (std::set<std::string>{"Mouse driver", "Mouse pad"}));
    EXPECT_EQ(find->statusText(), "2 matches in 2 catalogs");
    SendMessage(find->HWindow, WM_TIMER, TFindWnd::resultsTimer);
    EXPECT_EQ(titles(), (std::set<std::string>{"Mouse driver", "Mouse pad"}));
    EXPECT_TRUE(boxes().empty());
}

// The concordance's thread never reaches into a window: a window closed
// while its search runs leaves it whole, and the next window is served.
TEST_F(FindWndTest, AWindowClosedWhileItsSearchRunsLeavesTheNextOneServed) {
    writeUtilitiesAndGames();
    start();
    openFind();
    std::unique_ptr<search::TurnLock> other =
        passHeldByAnotherViewer("PADS.CAT", catalogText("Pads", {entryOf("Mouse pad", "PAD.ZIP", "Soft.")}));
    typeAnew("game");
    const std::uint64_t ticket = find->resultsAwaited();
    ASSERT_NE(ticket, 0u);
    DestroyWindow(find->HWindow);
    seams::runPending();
    resultsDone(ticket);
    seams::runPending();

    find = new TFindWnd(frame, *concordance, frame->index);
    find->indexOnOpen = false;
    ASSERT_NE(app->MakeWindow(find), nullptr);
    typeAnew("mouse");
    resultsDone(find->resultsAwaited());
    SendMessage(find->HWindow, WM_TIMER, TFindWnd::resultsTimer);
    EXPECT_EQ(titles(), (std::set<std::string>{"Mouse driver"}));
    other.reset();
    settle();
    EXPECT_EQ(titles(), (std::set<std::string>{"Mouse driver", "Mouse pad"}));
}

// Each header the list of catalogs reads, and the title the search shows
// for a result of that catalog: one and the same, file-name fallback too.
TEST_F(FindWndTest, TheListOfCatalogsAndTheSearchGiveEveryCatalogTheSameTitle) {
    const std::string quoted = "LIB 4  \"Quoted title\"\r\n";
    const struct {
        const char* file;
        std::string header;
    } catalogs[] = {
        {"QUOTED.CAT", quoted},
        {"WORDS.CAT", "LIB 12  Games corner\r\n"},
        {"BARE.CAT", "LIB 12\r\n"},
        {"SHORT.CAT", "LIB 12 \"\r\n"},
        {"INNER.CAT", "LIB 9 \"Say \"hi\" twice\"\r\n"},
        {"LATE.CAT", "A preamble\r\nLIB 3 Found later\r\n"},
    };
    for (const auto& c : catalogs) {
        std::string text = catalogText("x", {entryOf("Entry", "FILE.ZIP", std::string("only") + c.file)});
        text.replace(text.find(quoted.substr(0, 4)), text.find("\r\n\r\n") + 2 - text.find(quoted.substr(0, 4)), c.header);
        write(c.file, text);
    }
    write("NOHEAD.CAT", "no header here\r\n");
    start();
    openFind();
    std::map<std::string, std::string> listed;   // title by file name
    OwnList<TCatalog>& list = index().catalogs;
    for (list.tofirst(); !list.offright(); list.toright())
        listed[fs::path(list.item()->fileName()).filename().string()] = list.item()->title();
    ASSERT_EQ(listed.size(), std::size(catalogs));
    for (const auto& c : catalogs) {
        SCOPED_TRACE(c.file);
        const search::Results r = concordance->find(std::string("only") + c.file);
        ASSERT_EQ(r.hits.size(), 1u);
        EXPECT_EQ(r.hits[0].catalogTitle, listed[c.file]);
    }
    EXPECT_EQ(listed["BARE.CAT"], "BARE.CAT");
    EXPECT_EQ(listed["WORDS.CAT"], "Games corner");
}

}  // namespace

// The Catalog column tells two catalogs of one title apart, keeps the end of
// a long title where generated titles differ, and gives the full path over
// the cell; numbers keep to the right; no heading hides under the sort arrow.
TEST_F(FindWndTest, TheColumnsTellCatalogsApartAndShowNumbersAsNumbers) {
    write("COMMS.CAT", catalogText("Modems & Telecom", {entryOf("Modem init strings", "INIT.ZIP", "modem")}));
    write("MODEMS.CAT", catalogText("Modems & Telecom", {entryOf("Modem tester", "MTEST.ZIP", "modem")}));
    write("UTIL.CAT", catalogText("Utilities", {entryOf("Modem mouse", "MMOUSE.ZIP", "modem")}));
    write("GEN0001.CAT", catalogText("Generated catalog of the shareware library, volume 0001",
                                     {entryOf("Volume one", "V1.ZIP", "volume")}));
    write("GEN0002.CAT", catalogText("Generated catalog of the shareware library, volume 0002",
                                     {entryOf("Volume two", "V2.ZIP", "volume")}));
    start();
    openFind();
    const HWND list = find->results->HWindow;
    const std::string directory = frame->index->directory();

    type("modem");
    std::map<std::string, std::pair<std::string, std::string>> catalogOfFile;   // label, tooltip
    for (int r = 0; r < find->results->GetCount(); ++r) {
        const seams::ShownCell cell = seams::shownCell(list, r, TFindWnd::catalogColumn);
        catalogOfFile[find->results->GetCell(r, 1)] = {find->results->GetCell(r, TFindWnd::catalogColumn), cell.toolTip};
    }
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"INIT.ZIP", {"Modems & Telecom (COMMS.CAT)", directory + "COMMS.CAT"}},
        {"MTEST.ZIP", {"Modems & Telecom (MODEMS.CAT)", directory + "MODEMS.CAT"}},
        {"MMOUSE.ZIP", {"Utilities", directory + "UTIL.CAT"}},
    };
    EXPECT_EQ(catalogOfFile, expected);

    // Too narrow for the whole title, the column still shows where they differ.
    replaceQuery("volume");
    ASSERT_EQ(find->results->GetCount(), 2);
    seams::setColumnWidth(list, TFindWnd::catalogColumn, 150);
    std::set<std::string> shown;
    for (int r = 0; r < 2; ++r) {
        const std::string text = seams::shownCell(list, r, TFindWnd::catalogColumn).text;
        EXPECT_NE(text, find->results->GetCell(r, TFindWnd::catalogColumn)) << "not cut at all";
        EXPECT_EQ(text.substr(text.size() - 4), find->results->GetCell(r, TFindWnd::catalogColumn).substr(
                                                    find->results->GetCell(r, TFindWnd::catalogColumn).size() - 4));
        shown.insert(text);
    }
    EXPECT_EQ(shown.size(), 2u) << *shown.begin();

    const struct {
        int column;
        bool rightAligned;
    } columns[] = {{0, false}, {1, false}, {TFindWnd::catalogColumn, false}, {3, false},
                   {TFindWnd::downloadsColumn, true}, {TFindWnd::sizeColumn, true}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(seams::shownCell(list, 0, c.column).rightAligned, c.rightAligned);
        EXPECT_TRUE(seams::headingFits(list, c.column));
    }

    // A screen reader reads the results by the window's name.
    const seams::AccessibleNode tree = seams::accessibleTree(find->HWindow);
    const seams::AccessibleNode* results = tree.find("tree");
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->name, "Find");
}
