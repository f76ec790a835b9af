// Timers, the clock and waits.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "LayerHarness.h"

namespace {

using namespace layertest;

// Drives timers and the tick clock, partly in real time with short sleeps and partly on a test
// clock. Ticks reach a window through the queue, so a sleep is followed by seams::runPending()
// before the journal is compared. One window's timers are followed here through refusal, ticking,
// killing and the window's destruction.
TEST_F(Layer, TimersTickAsWindowMessagesUntilKilledOrTheirWindowGoes) {
    Frame* frame = makeFrame();
    Window* window = make<Window>(journal, "w", frame, "W");
    // Used up by the first SetTimer(), so the same call succeeds the second time.
    seams::refuseTimers(1);
    EXPECT_EQ(SetTimer(window->HWindow, 0, 5), 0u);
    EXPECT_NE(SetTimer(window->HWindow, 0, 5), 0u);
    EXPECT_EQ(SetTimer(0xFFFFFF, 3, 5), 0u);   // no such window
    take();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    seams::runPending();
    // How many ticks fell in the wait depends on the machine's load.
    EXPECT_TRUE(sequenceIs(take(), {{"w timer 0", kRepeated}}));

    EXPECT_TRUE(KillTimer(window->HWindow, 0));
    EXPECT_FALSE(KillTimer(window->HWindow, 0));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    seams::runPending();
    EXPECT_TRUE(sequenceIs(take(), {}));

    // Not killed by hand: destroying the window must end it.
    SetTimer(window->HWindow, 4, 5);
    DestroyWindow(window->HWindow);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    seams::runPending();
    EXPECT_TRUE(sequenceIs(take(), {"w destroy", "w deleted"}));
}

TEST_F(Layer, TheTestClockMovesOnlyForwardToEachDeadline) {
    std::vector<DWORD> waits;
    // Starts 256 ticks before the 32-bit count wraps, so the deadline 0x100 lies 512 ticks ahead
    // although its number is smaller.
    seams::useTestClock(0xFFFFFF00u, [&](DWORD deadline) { waits.push_back(deadline); });
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
    WaitUntilTick(0x00000100u);   // past the wrap: still ahead
    EXPECT_EQ(GetTickCount(), 0x100u);
    WaitUntilTick(0xFFFFFFF0u);   // behind: the clock stays
    EXPECT_EQ(GetTickCount(), 0x100u);
    seams::advanceTestClock(50);
    EXPECT_EQ(GetTickCount(), 0x132u);
    // The callback hears of the second deadline too, though it lay 272 ticks behind.
    EXPECT_EQ(waits, (std::vector<DWORD>{0x100u, 0xFFFFFFF0u}));
}

TEST_F(Layer, ARealWaitSleepsToItsDeadlineHandlingNothing) {
    Frame* frame = makeFrame();
    take();
    PostMessage(frame->HWindow, WM_USER + 1);
    const DWORD start = GetTickCount();
    const auto before = std::chrono::steady_clock::now();
    WaitUntilTick(start + 40);
    // One millisecond less than asked, since the start tick is in whole milliseconds.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(39));
    // The unsigned difference holds across a wrap.
    EXPECT_GE(GetTickCount() - start, 40u);
    EXPECT_TRUE(sequenceIs(take(), {}));
    seams::runPending();
    EXPECT_TRUE(sequenceIs(take(), {"frame user 1"}));
}

}  // namespace
