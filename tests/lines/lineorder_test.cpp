// The order of lines: from their keys as from their texts, and the same
// whether sorted here, in ranges side by side or merged from runs.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "lines/LineOrder.h"
#include "tests/lines/LineFixture.h"

namespace {

using namespace linetest;

TEST(LineOrder, KeysOrderEveryPairAsTheTexts) {
    // Around the edges of the key's words and of the key itself: a capital
    // against its small letter there, a line ending there, a zero byte
    // against the end of a line, and bytes above 127.
    const std::string k31(31, 'k'), k32(32, 'k'), k33(33, 'k');
    const std::vector<std::string> lines = {
        "", "a", "A", "b", "[", "_", "`", "{", "@", "Z", "z", std::string(1, '\0'), std::string("a\0", 2),
        "\x80", "\xc3\xa9", "\xe9", "\xff",
        "abcdefg", "abcdefgh", "abcdefghi", "ABCDEFGH", "abcdefgH", "abcdefgHi", "Abcdefgh",
        k31, k31 + "K", k31 + "k", k32, k32 + "a", k32 + "A", k33, "K" + k31, "K" + k32, "K" + k33,
        k31 + "Ka", k31 + "kA", k32 + std::string(1, '\0'), k32 + "\xff", k33 + "z", k33 + "Z",
        "Shareware spreadsheet tools for DOS and Windows", "SHAREWARE SPREADSHEET TOOLS FOR DOS AND WINDOWS",
        "Shareware spreadsheet tools for DOS and windows", "Shareware spreadsheet tools for DOS and",
    };
    for (const std::string& a : lines) {
        for (const std::string& b : lines) {
            const bool expected = plainBefore(a, b);
            EXPECT_EQ(LineOrder::lineBefore(a, b), expected) << '"' << a << "\" before \"" << b << '"';
            EXPECT_EQ(LineOrder::before(Line::of(a.data(), a.size()), Line::of(b.data(), b.size())), expected)
                << '"' << a << "\" before \"" << b << "\" by keys";
        }
    }
}

TEST(LineOrder, SortingAndMergingGiveThePlainOrder) {
    // Below and above the count from which the work is shared among threads.
    for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(500), std::size_t(40000)}) {
        const std::vector<std::string> texts = mixedLines(count, unsigned(count) + 3);
        const std::vector<std::string> expected = plainlySorted(texts);

        Lines here = keyed(texts);
        LineOrder::sort(here.data(), here.data() + here.size());
        EXPECT_EQ(textsOf(here), expected) << count << " sorted here";

        Lines shared = keyed(texts);
        LineOrder::sortSideBySide(shared);
        EXPECT_EQ(textsOf(shared), expected) << count << " sorted side by side";

        // Runs of uneven lengths, an empty one among them, each in order.
        std::vector<Lines> runs(4);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::size_t run = i % 7 < 4 ? 0 : i % 7 < 6 ? 1 : 3;
            runs[run].push_back(Line::of(texts[i].data(), texts[i].size()));
        }
        for (Lines& run : runs) LineOrder::sort(run.data(), run.data() + run.size());
        Lines merged(count);
        const bool severalRuns = !runs[1].empty();
        std::atomic<std::size_t> inPlace{0};
        LineOrder::mergeRuns(runs, merged.data(), &inPlace);
        EXPECT_EQ(textsOf(merged), expected) << count << " merged";
        EXPECT_TRUE(runs.empty()) << count;
        // Lines merged from several runs are told as they come in place.
        if (severalRuns) {
            EXPECT_GT(inPlace.load(), 0u) << count;
        }
    }
}

TEST(LineOrder, SideBySideRunsEveryPartOnce) {
    for (const std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(5)}) {
        std::vector<std::atomic<int>> runs(n);
        LineOrder::sideBySide(n, [&runs](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(runs[i].load(), 1) << n << ", part " << i;
    }
}

}  // namespace
