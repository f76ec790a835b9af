// The road of a search result to its entry: the catalog window opens or comes
// back, selects the entry's line and opens the entry that the result names,
// also among entries with equal titles and after the file has changed.
#include "WindowsHarness.h"
#include "windows/EntryRequest.h"

namespace {

using harness::catalogText;
namespace fs = std::filesystem;

harness::EntryText entryOf(const std::string& title, const std::string& file) {
    harness::EntryText e = harness::entry(title);
    e.file = file;
    return e;
}

// Two entries titled "Same" at places 0 and 2, told apart by their files.
const std::vector<harness::EntryText> kTwins = {entryOf("Same", "FIRST.ZIP"), entryOf("Other", "OTHER.ZIP"),
                                               entryOf("Same", "THIRD.ZIP")};

class EntryRoadTest : public harness::WindowsTest {
protected:
    TCatalog* catalogOf(const std::string& title) {
        OwnList<TCatalog>& all = index().catalogs;
        for (all.tofirst(); !all.offright(); all.toright())
            if (title == all.item()->title()) return all.item();
        return nullptr;
    }

    // What Find does with a result: the request, then the catalog's window.
    void request(const std::string& catalogTitle, const EntryRequest& wanted) {
        TCatalog* catalog = catalogOf(catalogTitle);
        ASSERT_NE(catalog, nullptr);
        ASSERT_TRUE(TCatalogWnd::showEntry(catalog, wanted));
        if (!TCatalogWnd::windowFor(catalog)) {
            ASSERT_TRUE(index().openCatalog(catalog));
        }
        seams::runPending();
    }

    std::vector<std::string> openFiles() {
        std::vector<std::string> files;
        for (TDetailWnd* d : live<TDetailWnd>()) files.push_back(d->entry ? d->entry->filename() : "?");
        return files;
    }
};

TEST_F(EntryRoadTest, EqualTitlesOpenTheEntryAtThePlaceAskedFor) {
    struct Case {
        const char* what;
        bool openFirst;   // the catalog window is open before the request
        long place;
        const char* file;
    };
    const Case cases[] = {
        {"first of two, window not open", false, 0, "FIRST.ZIP"},
        {"last of two, window not open", false, 2, "THIRD.ZIP"},
        {"first of two, window open", true, 0, "FIRST.ZIP"},
        {"last of two, window open", true, 2, "THIRD.ZIP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        write("TWINS.CAT", catalogText("Twins", kTwins));
        start();
        if (c.openFirst) {
            ASSERT_NE(openCatalog("Twins"), nullptr);
        }

        request("Twins", {c.place, "Same", c.file});
        TCatalogWnd* shown = catalogWindow("Twins");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(live<TCatalogWnd>().size(), 1u);
        EXPECT_EQ(openFiles(), (std::vector<std::string>{c.file}));
        // The catalog window shows a line of that title selected.
        char text[64] = {};
        ASSERT_GE(shown->list->GetSelString(text, sizeof text), 0);
        EXPECT_STREQ(text, " Same\n");
        EXPECT_TRUE(boxes().empty());
    }
}

TEST_F(EntryRoadTest, AnEntryWithAnOpenDetailWindowBringsItBackInsteadOfASecond) {
    write("TWINS.CAT", catalogText("Twins", kTwins));
    start();
    request("Twins", {2, "Same", "THIRD.ZIP"});
    request("Twins", {0, "Same", "FIRST.ZIP"});
    request("Twins", {2, "Same", "THIRD.ZIP"});
    EXPECT_EQ(frame->entryRequests, 2);
    std::vector<std::string> files = openFiles();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"FIRST.ZIP", "THIRD.ZIP"}));
}

TEST_F(EntryRoadTest, AfterTheFileChangedTheAgreeingEntryNearestThePlaceOpensOrNone) {
    // The window holds the entries of an older file than the result: the
    // result names THIRD.ZIP at place 3, the window has it at place 2.
    write("TWINS.CAT", catalogText("Twins", kTwins));
    start();
    ASSERT_NE(openCatalog("Twins"), nullptr);
    request("Twins", {3, "Same", "THIRD.ZIP"});
    EXPECT_EQ(openFiles(), (std::vector<std::string>{"THIRD.ZIP"}));

    // A result that agrees with no entry of the window opens nothing and says why.
    request("Twins", {1, "Gone", "GONE.ZIP"});
    EXPECT_EQ(live<TDetailWnd>().size(), 1u);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, "Find in all catalogs");
}

TEST_F(EntryRoadTest, ARequestWaitingForACatalogThatARescanDiscardsIsForgotten) {
    write("TWINS.CAT", catalogText("Twins", kTwins));
    start();
    TCatalog* catalog = catalogOf("Twins");
    ASSERT_TRUE(TCatalogWnd::showEntry(catalog, {0, "Same", "FIRST.ZIP"}));
    SendMessage(index().HWindow, WM_RESCAN);
    seams::runPending();
    // The catalog of the new scan opens as chosen, without the old request.
    ASSERT_NE(openCatalog("Twins"), nullptr);
    EXPECT_TRUE(live<TDetailWnd>().empty());
}

TEST(EntryRequestMatch, OnlyLettersAndDigitsOfTitleAndFileAreCompared) {
    CatalogEntry e(" Caf\xe9 Tools!\n", " K\n", "TOOLS.ZIP", " 1", " 2", " 3-Mar-93\n", "[1,2]", "");
    struct Case { const char* title; const char* file; bool agrees; };
    const Case cases[] = {
        {"Caf\xc3\xa9 Tools!", "TOOLS.ZIP", true},   // decoded and trimmed by the index
        {"caf tools", "tools.zip", true},
        {"Caf\xc3\xa9 Tools", "OTHER.ZIP", false},
        {"Cafe Tools", "TOOLS.ZIP", false},
        {"", "TOOLS.ZIP", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(agrees(e, {0, c.title, c.file}), c.agrees) << c.title << " / " << c.file;
}

}  // namespace
