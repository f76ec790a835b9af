// What reaches the screen while a catalog's index is built: the build runs
// to its end without returning to the message loop, so only what is painted
// from inside it is ever seen.
#include <algorithm>

#include "WindowsHarness.h"

namespace {

using harness::catalogText;
using harness::entry;

class ProgressTest : public harness::WindowsTest {};

TEST_F(ProgressTest, TheWindowAndTheBoxAreDrawnBeforeTheFirstEntryAndTheCountMovesOnScreen) {
    constexpr int entries = 2000;
    std::vector<harness::EntryText> many;
    for (int i = 0; i < entries; ++i) many.push_back(entry("Entry " + std::to_string(i)));
    write("MANY.CAT", catalogText("Many", many));
    start();
    // Time passes as the build reads the clock: a millisecond for each reading.
    seams::useTestClock(5000);
    seams::advanceTestClockOnRead(1);
    seams::recordPaints(true);
    TCatalogWnd* shown = openCatalog("Many");
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->list->GetCount(), entries);
    const std::vector<seams::PaintRecord> paints = seams::paintsRecorded();
    seams::recordPaints(false);

    // The counts the box showed on the screen, in order, and where the
    // catalog window was first painted among them.
    std::vector<std::string> counts;
    std::size_t windowAt = paints.size(), firstCountAt = paints.size();
    for (std::size_t i = 0; i < paints.size(); ++i) {
        const seams::PaintRecord& p = paints[i];
        if ((p.window == shown->HWindow || p.window == shown->list->HWindow) && windowAt == paints.size())
            windowAt = i;
        if (p.controlId != 8019) continue;
        if (!p.text.empty() && firstCountAt == paints.size()) firstCountAt = i;
        if (counts.empty() || counts.back() != p.text) counts.push_back(p.text);
    }
    ASSERT_FALSE(counts.empty()) << "the box never reached the screen";
    EXPECT_EQ(counts.front(), "");   // drawn before the first entry
    EXPECT_LT(windowAt, firstCountAt);
    EXPECT_EQ(counts.back(), std::to_string(entries - 1));
    // The count moves while the build runs: many counts, each higher.
    EXPECT_GE(counts.size(), 20u);
    for (std::size_t i = 2; i < counts.size(); ++i)
        EXPECT_LT(std::stoi(counts[i - 1]), std::stoi(counts[i])) << i;
}

}  // namespace
