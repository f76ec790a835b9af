// A list's lines: merged in order or as added, a kept row followed to where
// its line went, and lines borrowed from a batch among copied ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lines/LineList.h"
#include "tests/lines/LineFixture.h"

namespace {

using namespace linetest;

std::vector<std::string> mergedOf(const LineList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < int(list.merged()); ++i) lines.emplace_back(*list.line(i));
    return lines;
}

TEST(LineList, AMergeFollowsTheKeptRowToItsLine) {
    struct Case {
        const char* what;
        bool sorted;
        std::vector<std::string> before;   // merged first
        std::vector<std::string> added;
        int keep;
        std::vector<std::string> after;
        int kept;
    };
    const std::vector<Case> cases = {
        {"lines before it push it down", true, {"m", "x"}, {"b", "a", "z"}, 0, {"a", "b", "m", "x", "z"}, 2},
        {"equal lines go after it", true, {"m"}, {"m", "M", "n"}, 0, {"M", "m", "m", "n"}, 1},
        {"no row kept", true, {"b"}, {"a"}, -1, {"a", "b"}, -1},
        {"a row past the merged lines is left", true, {"b"}, {"a"}, 5, {"a", "b"}, 5},
        {"into an empty list", true, {}, {"b", "", "A"}, 0, {"", "A", "b"}, 0},
        {"unsorted: added at the end", false, {"z", "a"}, {"b", ""}, 1, {"z", "a", "b", ""}, 1},
    };
    for (const Case& c : cases) {
        LineList list(c.sorted);
        for (const std::string& line : c.before) list.add(line);
        list.merge();
        for (const std::string& line : c.added) list.add(line);
        EXPECT_EQ(list.count(), int(c.before.size() + c.added.size())) << c.what;
        EXPECT_EQ(list.merged(), c.before.size()) << c.what;   // the added lines wait for the merge
        EXPECT_EQ(list.merge(c.keep), c.kept) << c.what;
        EXPECT_EQ(mergedOf(list), c.after) << c.what;
        EXPECT_EQ(list.waiting(), 0u) << c.what;
        EXPECT_EQ(list.merge(c.kept), c.kept) << c.what;   // nothing waiting: nothing moves
    }
}

TEST(LineList, BorrowedCopiedAndSortedAheadLinesEndInOneOrder) {
    // Past a batch's run, so that one sorted ahead is still filling in when it is merged.
    const std::vector<std::string> texts = mixedLines(9000, 23);
    const std::vector<std::string> firstHalf(texts.begin(), texts.begin() + 4500);
    const std::vector<std::string> secondHalf(texts.begin() + 4500, texts.end());
    std::vector<const char*> pointers;
    for (const std::string& text : secondHalf) pointers.push_back(text.c_str());
    pointers.push_back(nullptr);   // an empty line

    std::vector<std::string> all = texts;
    all.emplace_back();
    const std::vector<std::string> expected = plainlySorted(all);
    for (const LineBatch::Order order : {LineBatch::Order::AsAdded, LineBatch::Order::Sorted}) {
        for (const bool mergedBetween : {false, true}) {
            LineList list(true);
            LineBatch batch(order);
            for (const std::string& text : firstHalf) batch.add(text);
            list.addBorrowed(batch);
            EXPECT_EQ(batch.size(), 0u);
            if (mergedBetween) list.merge();
            list.addAll(pointers.data(), pointers.size());
            list.merge();
            EXPECT_EQ(mergedOf(list), expected) << (order == LineBatch::Order::Sorted) << mergedBetween;
        }
    }
}

TEST(LineList, ClearedOrReadWhileABatchIsStillFillingIn) {
    const std::vector<std::string> texts = mixedLines(20000, 31);
    const std::vector<std::string> expected = plainlySorted(texts);
    for (const bool clear : {false, true}) {
        LineList list(true);
        LineBatch batch(LineBatch::Order::Sorted);
        for (const std::string& text : texts) batch.add(text);
        list.addBorrowed(batch);
        list.merge();
        EXPECT_EQ(list.merged(), texts.size());   // its number is known at once
        if (clear) {
            list.clear();
            EXPECT_EQ(list.count(), 0);
            EXPECT_FALSE(list.line(0).has_value());
            list.add("after");
            list.merge();
            EXPECT_EQ(mergedOf(list), std::vector<std::string>{"after"});
            continue;
        }
        // The first lines are shown as they come, the last once all are in place.
        for (const std::size_t at : {std::size_t(0), std::size_t(1), texts.size() - 1})
            EXPECT_EQ(std::string(list.shown(at)), expected[at]) << at;
        EXPECT_EQ(mergedOf(list), expected);
        EXPECT_FALSE(list.line(int(texts.size())).has_value());
        EXPECT_FALSE(list.line(-1).has_value());
    }
}

}  // namespace
