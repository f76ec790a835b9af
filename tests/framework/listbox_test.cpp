// List boxes: their order, their selection, their bytes and what they show,
// and the input they take.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "LayerHarness.h"
#include "tests/lines/LineFixture.h"

namespace {

using namespace layertest;

std::vector<std::string> linesOf(TListBox& list) {
    std::vector<std::string> lines;
    char buffer[512];
    for (int i = 0; i < list.GetCount(); ++i) {
        EXPECT_GE(list.GetString(i, buffer, sizeof buffer), 0);
        lines.emplace_back(buffer);
    }
    return lines;
}

TEST_F(Layer, SortedListsIgnoreLetterCaseAndBreakTiesByTheBytes) {
    struct Case {
        const char* what;
        std::vector<std::string> added;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"case ignored, ties by bytes", {"beta", "alpha", "ALPHA", "Alpha", "Beta"},
         {"ALPHA", "Alpha", "alpha", "Beta", "beta"}},
        {"prefix first", {"abc", "ab", "a", "ABC"}, {"a", "ab", "ABC", "abc"}},
        {"punctuation before letters", {"b", "[x]", "_z", "a"}, {"[x]", "_z", "a", "b"}},
        {"high bytes after ASCII, compared unsigned", {"\xe9t\xe9", "zebra", "caf\xc3\xa9", "caf\xe9"},
         {"caf\xc3\xa9", "caf\xe9", "zebra", "\xe9t\xe9"}},
        {"equal lines kept", {"same", "Same", "same"}, {"Same", "same", "same"}},
        {"empty line first", {"x", "", "A"}, {"", "A", "x"}},
    };
    Frame* frame = makeFrame();
    for (const Case& c : cases) {
        auto* window = make<ListWindow>(journal, frame);
        for (const std::string& line : c.added) window->list->AddString(line.c_str());
        EXPECT_EQ(window->list->GetCount(), int(c.shown.size())) << c.what;
        EXPECT_EQ(linesOf(*window->list), c.shown) << c.what;
    }
}

TEST_F(Layer, SortedListsAgreeWithAPlainByteByByteOrder) {
    Frame* frame = makeFrame();
    // A long list is sorted in ranges side by side: its order must be the
    // same, equal lines and lines of one long prefix among them.
    for (const int count : {4000, 60000}) {
        // Lines of every length around the key's words and past the key.
        const std::vector<std::string> lines = linetest::mixedLines(std::size_t(count));
        auto* window = make<ListWindow>(journal, frame);
        for (const std::string& line : lines) window->list->AddString(line.c_str());
        const std::vector<std::string> expected = linetest::plainlySorted(lines);
        EXPECT_EQ(linesOf(*window->list), expected) << count;
        // The same lines borrowed in one batch, their keys taken as they come,
        // and in one put in order in runs while it was gathered.
        for (const LineBatch::Order order : {LineBatch::Order::AsAdded, LineBatch::Order::Sorted}) {
            auto* borrowing = make<ListWindow>(journal, frame);
            LineBatch batch(order);
            for (const std::string& line : lines) batch.add(line);
            EXPECT_EQ(borrowing->list->AddLines(batch), count);
            // What is shown first, while the rest of a batch sorted ahead may
            // still be merging, is already in its place.
            for (const int line : {0, 1, 2, count / 2, count - 1})
                EXPECT_EQ(seams::shownLine(borrowing->list->HWindow, line), seams::shownLine(window->list->HWindow, line))
                    << count << ", line " << line;
            EXPECT_EQ(linesOf(*borrowing->list), expected) << count << ", borrowed, sorted ahead " << batch.inOrder();
        }
        // Cleared, or gone, while a batch sorted ahead may still be merging into it.
        for (const bool destroy : {false, true}) {
            auto* left = make<ListWindow>(journal, frame);
            LineBatch batch(LineBatch::Order::Sorted);
            for (const std::string& line : lines) batch.add(line);
            left->list->AddLines(batch);
            if (destroy) {
                DestroyWindow(left->HWindow);
                continue;
            }
            left->list->ClearList();
            EXPECT_EQ(left->list->GetCount(), 0);
            left->list->AddString("after");
            EXPECT_EQ(linesOf(*left->list), std::vector<std::string>{"after"});
        }
    }
}

TEST_F(Layer, LinesAddedInOneBatchEndAsIfAddedOneByOne) {
    // Lines sharing their first 8 or 16 bytes, differing in case only there
    // or after, prefixes of each other, and a null text, which is an empty line.
    const std::vector<const char*> batch = {
        "Shareware spreadsheet", "shareware spreadsheet tools", "SHAREWARE SPREADSHEET", nullptr,
        "Shareware spreadsheeT", "Shareware", "sharewarE", "Small editor [v1.2]", "Small editor [v1.10]",
        "", "Shareware spreadsheet", "\xe9" "diteur", "Small editor",
    };
    struct Case {
        const char* what;
        DWORD styleOff;
        std::vector<const char*> before;   // merged before the batch comes
    };
    const std::vector<Case> cases = {
        {"sorted, into an empty list", 0, {}},
        {"sorted, among merged lines", 0, {"shareware", "Small", "zzz", "Shareware spreadsheet"}},
        {"unsorted", LBS_SORT, {"zeta", "alpha"}},
    };
    Frame* frame = makeFrame();
    for (const Case& c : cases) {
        auto* one = make<ListWindow>(journal, frame, c.styleOff);
        auto* all = make<ListWindow>(journal, frame, c.styleOff);
        auto* borrowing = make<ListWindow>(journal, frame, c.styleOff);
        for (const char* line : c.before) {
            one->list->AddString(line);
            all->list->AddString(line);
            borrowing->list->AddString(line);
        }
        seams::runPending();
        // A line picked before the batch stays picked after it.
        one->list->SetSelIndex(1);
        all->list->SetSelIndex(1);
        borrowing->list->SetSelIndex(1);
        for (const char* line : batch) one->list->AddString(line);
        EXPECT_EQ(all->list->AddStrings(batch.data(), int(batch.size())), int(c.before.size() + batch.size()))
            << c.what;
        EXPECT_EQ(all->list->AddStrings(batch.data(), 0), int(c.before.size() + batch.size())) << c.what;
        // Borrowed lines: views of the texts kept here, the null one as an empty line.
        LineBatch lines;
        for (const char* line : batch) lines.add(line ? std::string_view(line) : std::string_view());
        EXPECT_EQ(borrowing->list->AddLines(lines), int(c.before.size() + batch.size())) << c.what;
        EXPECT_EQ(lines.size(), 0u) << c.what;
        EXPECT_EQ(borrowing->list->AddLines(lines), int(c.before.size() + batch.size())) << c.what;
        EXPECT_EQ(linesOf(*all->list), linesOf(*one->list)) << c.what;
        EXPECT_EQ(linesOf(*borrowing->list), linesOf(*one->list)) << c.what;
        EXPECT_EQ(all->list->GetSelIndex(), one->list->GetSelIndex()) << c.what;
        EXPECT_EQ(borrowing->list->GetSelIndex(), one->list->GetSelIndex()) << c.what;
        if (c.styleOff) continue;
        // A batch put in order ahead meets the lines already merged as any other.
        auto* ahead = make<ListWindow>(journal, frame, c.styleOff);
        for (const char* line : c.before) ahead->list->AddString(line);
        seams::runPending();
        ahead->list->SetSelIndex(1);
        LineBatch sortedAhead(LineBatch::Order::Sorted);
        for (const char* line : batch) sortedAhead.add(line ? std::string_view(line) : std::string_view());
        ahead->list->AddLines(sortedAhead);
        EXPECT_EQ(linesOf(*ahead->list), linesOf(*one->list)) << c.what;
        EXPECT_EQ(ahead->list->GetSelIndex(), one->list->GetSelIndex()) << c.what;
    }
    // An unsorted list takes a batch put in order ahead in that order.
    auto* unsorted = make<ListWindow>(journal, frame, LBS_SORT);
    unsorted->list->AddString("zeta");
    LineBatch sortedAhead(LineBatch::Order::Sorted);
    for (const char* line : {"b", "a", "A"}) sortedAhead.add(line);
    unsorted->list->AddLines(sortedAhead);
    EXPECT_EQ(linesOf(*unsorted->list), (std::vector<std::string>{"zeta", "A", "a", "b"}));
}

TEST_F(Layer, UnsortedListsKeepTheOrderOfAdding) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame, LBS_SORT);
    for (const char* line : {"zeta", "Alpha", "", "beta"}) window->list->AddString(line);
    seams::runPending();
    window->list->AddString("aardvark");
    EXPECT_EQ(linesOf(*window->list), (std::vector<std::string>{"zeta", "Alpha", "", "beta", "aardvark"}));
}

TEST_F(Layer, ASelectionStaysOnItsLineWhileLinesArrive) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    TListBox& list = *window->list;
    for (const char* line : {"m", "c", "x"}) list.AddString(line);
    EXPECT_EQ(list.GetSelIndex(), LB_ERR);   // nothing picked until someone picks
    EXPECT_EQ(list.SetSelIndex(1), 1);       // "m"
    for (const char* line : {"a", "b", "z", "m"}) list.AddString(line);
    char buffer[8];
    EXPECT_EQ(list.GetSelString(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "m");
    EXPECT_EQ(list.GetSelIndex(), 3);
    EXPECT_EQ(list.SetSelIndex(-1), 0);
    std::strcpy(buffer, "kept");
    EXPECT_LT(list.GetSelString(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(list.SetSelIndex(99), LB_ERR);
    list.ClearList();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelIndex(), LB_ERR);
}

TEST_F(Layer, ListLinesKeepTheirBytesAndShowDecoded) {
    struct Case {
        const char* bytes;
        const char* shown;   // UTF-8
    };
    const Case cases[] = {
        {"caf\xc3\xa9", "caf\xc3\xa9"},                           // valid UTF-8 as it is
        {"caf\xe9", "caf\xc3\xa9"},                               // otherwise Windows-1252
        {"\x93quoted\x94 \x80", "\xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x82\xac"},
        {"Keywords\n", "Keywords"},                               // control characters are not drawn
        {"tab\there\r", "tabhere"},
        {"\xc3", "\xc3\x83"},                                     // a cut sequence is not UTF-8
    };
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame, LBS_SORT);
    for (const Case& c : cases) window->list->AddString(c.bytes);
    char buffer[64];
    for (int i = 0; i < int(std::size(cases)); ++i) {
        window->list->SetSelIndex(i);
        ASSERT_EQ(window->list->GetSelString(buffer, sizeof buffer), int(std::strlen(cases[i].bytes)));
        EXPECT_STREQ(buffer, cases[i].bytes);
        EXPECT_EQ(window->list->GetStringLen(i), int(std::strlen(cases[i].bytes)));
        EXPECT_EQ(seams::shownLine(window->list->HWindow, i), cases[i].shown) << i;
    }
    // A short buffer takes what fits, and never half a character.
    window->list->SetSelIndex(0);
    EXPECT_EQ(window->list->GetSelString(buffer, 5), 3);
    EXPECT_STREQ(buffer, "caf");
    window->list->SetSelIndex(1);
    EXPECT_EQ(window->list->GetSelString(buffer, 4), 3);
    EXPECT_STREQ(buffer, "caf");
}

TEST_F(Layer, AHundredThousandLinesFillAndSortQuickly) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    const int n = 100000;
    std::vector<std::string> lines;
    unsigned seed = 12345;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        lines.push_back("Entry " + std::to_string(seed % 1000003u));
    }
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& line : lines) window->list->AddString(line.c_str());
    seams::runPending();   // painted and laid out too
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0);   // a copy or re-sort per line would take minutes
    ASSERT_EQ(window->list->GetCount(), n);
    std::sort(lines.begin(), lines.end());   // no letters differ in case here
    char buffer[32];
    for (int i : {0, 1, n / 2, n - 1}) {
        window->list->GetString(i, buffer, sizeof buffer);
        EXPECT_EQ(buffer, lines[std::size_t(i)]) << i;
    }
}

TEST_F(Layer, ADoubleClickSelectsTheLineAndNotifiesTheParent) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    for (const char* line : {"b", "a", "c"}) window->list->AddString(line);
    seams::doubleClickLine(window->list->HWindow, 1);
    ASSERT_EQ(window->notes.size(), 1u);
    EXPECT_EQ(window->notes[0], (std::pair<WPARAM, WORD>{8009, LBN_DBLCLK}));
    char buffer[4];
    window->list->GetSelString(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "b");

    // A disabled list takes no clicks; one without notification tells nobody.
    EnableWindow(window->list->HWindow, false);
    seams::doubleClickLine(window->list->HWindow, 2);
    EXPECT_EQ(window->notes.size(), 1u);
    auto* quiet = make<ListWindow>(journal, frame, LBS_NOTIFY);
    quiet->list->AddString("a");
    seams::doubleClickLine(quiet->list->HWindow, 0);
    EXPECT_TRUE(quiet->notes.empty());
    EXPECT_EQ(quiet->list->GetSelIndex(), 0);
}

TEST_F(Layer, KeysReachTheListsResponseBeforeItsOwnHandling) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    TListBox& list = *window->list;
    for (const char* line : {"one", "two", "three"}) list.AddString(line);
    SetFocus(list.HWindow);
    take();

    // The response passes the key on: the list moves its selection.
    seams::pressKey(list.HWindow, VK_DOWN);
    EXPECT_EQ(list.GetSelIndex(), 0);
    seams::pressKey(list.HWindow, VK_DOWN);
    EXPECT_EQ(list.GetSelIndex(), 1);
    seams::pressKey(list.HWindow, VK_RETURN);
    seams::pressKey(list.HWindow, 'T');   // type-ahead
    char buffer[8];
    list.GetSelString(buffer, sizeof buffer);
    EXPECT_EQ(buffer[0], 't');
    // The response keeps the key: nothing moves.
    window->list->passKeys = false;
    const int before = list.GetSelIndex();
    seams::pressKey(list.HWindow, VK_UP);
    EXPECT_EQ(list.GetSelIndex(), before);
    // F1 in the list is the list's; it does not reach the frame.
    window->list->passKeys = true;
    seams::pressKey(list.HWindow, VK_F1);
    EXPECT_TRUE(sequenceIs(take(), {"list key 40", "list key 40", "list key 13", "list key 84", "list key 38",
                                    "list key 112"}));
    // At the frame itself it does.
    seams::pressKey(frame->HWindow, VK_F1);
    EXPECT_TRUE(sequenceIs(take(), {"frame key 112"}));
    EXPECT_TRUE(frame->commands.empty());   // "\tF1" is only the menu's shortcut text
}

TEST_F(Layer, PagesAndEndsMoveTheSelectionAndKeepItInView) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    TListBox& list = *window->list;
    constexpr int kLines = 100;
    for (int i = 0; i < kLines; ++i) {
        char line[8];
        std::snprintf(line, sizeof line, "L%03d", i);
        list.AddString(line);
    }
    SetFocus(list.HWindow);
    const HWND handle = list.HWindow;
    const int page = seams::linesShown(handle);
    ASSERT_GE(page, 3);
    struct Case {
        int from;
        WPARAM key;
        int to;
    };
    // A page moves by the lines shown less one, as far as the list goes.
    const Case cases[] = {
        {0, VK_NEXT, page - 1},  {kLines - 3, VK_NEXT, kLines - 1}, {50, VK_PRIOR, 50 - page + 1},
        {3, VK_PRIOR, 0},        {0, VK_END, kLines - 1},           {60, VK_HOME, 0},
        {kLines - 1, VK_DOWN, kLines - 1}, {0, VK_UP, 0},           {40, VK_DOWN, 41},
        {40, VK_RIGHT, 40},      {40, VK_LEFT, 40},
    };
    for (const Case& c : cases) {
        list.SetSelIndex(c.from);
        seams::pressKey(handle, c.key);
        EXPECT_EQ(list.GetSelIndex(), c.to) << c.from << " key " << c.key;
        const int top = seams::topLine(handle);
        EXPECT_LE(top, c.to) << c.from << " key " << c.key;
        EXPECT_LT(c.to, top + page) << c.from << " key " << c.key;
    }
    // At the end the last line is at the bottom; a click there takes the line under it.
    list.SetSelIndex(0);
    seams::pressKey(handle, VK_END);
    EXPECT_EQ(seams::topLine(handle), kLines - page);
    seams::doubleClickLine(handle, kLines - 2);
    EXPECT_EQ(list.GetSelIndex(), kLines - 2);
    char buffer[8];
    list.GetSelString(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "L098");
}

TEST_F(Layer, TheHorizontalExtentSetsTheScrollRangeOfListsWithTheBar) {
    Frame* frame = makeFrame();
    auto* scrolling = make<ListWindow>(journal, frame, 0, WS_HSCROLL);
    auto* plain = make<ListWindow>(journal, frame);
    for (ListWindow* w : {scrolling, plain}) {
        w->list->AddString("a line");
        EXPECT_EQ(SendMessage(w->list->HWindow, LB_SETHORIZONTALEXTENT, 1000, 0), 0);
        EXPECT_EQ(SendMessage(w->list->HWindow, LB_GETHORIZONTALEXTENT), 1000);
    }
    seams::runPending();
    RECT client;
    GetClientRect(scrolling->list->HWindow, &client);
    EXPECT_EQ(seams::horizontalScrollRange(scrolling->list->HWindow), 1000 - client.right);
    EXPECT_TRUE(seams::horizontalScrollBarShown(scrolling->list->HWindow));
    EXPECT_FALSE(seams::horizontalScrollBarShown(plain->list->HWindow));
    // An extent narrower than the list needs no scrolling.
    SendMessage(scrolling->list->HWindow, LB_SETHORIZONTALEXTENT, 20, 0);
    EXPECT_EQ(seams::horizontalScrollRange(scrolling->list->HWindow), 0);
}

}  // namespace
