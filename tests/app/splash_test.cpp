#include "ShellProbe.h"
#include "app/Centring.h"
#include <optional>

#include "framework/testing/AccessibilitySeams.h"

namespace {

using probe::kClockStart;
using probe::Script;

std::vector<DWORD> seconds(std::initializer_list<int> list) {
    std::vector<DWORD> ticks;
    for (int s : list) ticks.push_back(kClockStart + DWORD(s) * 1000);
    return ticks;
}

class Splash : public probe::ShellTest {};

// A screen reader finds the greeting among the program's windows while it is
// up, named, with its picture and its button.
TEST_F(Splash, TheGreetingIsOneOfTheProgramsWindowsWhileItIsUp) {
    Script script;
    std::optional<seams::AccessibleNode> program;
    script.onWait = [&](DWORD, TMainFrame&) {
        if (!program) program = seams::applicationTree();
    };
    EXPECT_EQ(runProgram(script), 0);
    ASSERT_TRUE(program.has_value());
    const seams::AccessibleNode* greeting = program->find("dialog");
    ASSERT_NE(greeting, nullptr);
    EXPECT_FALSE(greeting->name.empty());
    EXPECT_NE(greeting->find("picture"), nullptr);
    EXPECT_NE(greeting->find("push button", "OK"), nullptr);
}

TEST_F(Splash, LeftAloneItWaitsFiveWholeSecondsThenCloses) {
    Script script;
    std::vector<bool> frameEnabled, splashShown;
    RECT splashRect{};
    script.onWait = [&](DWORD, TMainFrame& frame) {
        frameEnabled.push_back(IsWindowEnabled(frame.HWindow));
        splashShown.push_back(IsWindowVisible(frame.splashHandle()));
        GetWindowRect(frame.splashHandle(), &splashRect);
    };
    bool enabledAfter = false, shownAfter = false, splashAfter = true;
    script.afterSplash = [&](TMainFrame& frame) {
        enabledAfter = IsWindowEnabled(frame.HWindow);
        shownAfter = IsWindowVisible(frame.HWindow);
        splashAfter = IsWindow(frame.splashHandle());
    };
    EXPECT_EQ(runProgram(script), 0);

    EXPECT_EQ(probe::wholeSeconds(record.waits), seconds({1, 2, 3, 4, 5}));
    // One pump to paint, one after each wait of 50 ms up to the fifth second,
    // one more without a wait.
    std::vector<DWORD> every50, pumps{kClockStart};
    for (DWORD t = 50; t <= 5000; t += 50) {
        every50.push_back(kClockStart + t);
        pumps.push_back(kClockStart + t);
    }
    pumps.push_back(kClockStart + 5000);
    EXPECT_EQ(record.waits, every50);
    EXPECT_EQ(record.pumpTicks, pumps);
    EXPECT_EQ(frameEnabled, std::vector<bool>(every50.size(), false));
    EXPECT_EQ(splashShown, std::vector<bool>(every50.size(), true));
    const RECT centred = centredIn(splashRect, 1024, 768);
    EXPECT_EQ(splashRect.left, centred.left);
    EXPECT_EQ(splashRect.top, centred.top);
    EXPECT_FALSE(splashAfter);
    EXPECT_TRUE(enabledAfter);
    EXPECT_TRUE(shownAfter);
}

// What the user does on the splash 2.25 seconds after it came up.
struct UserCase {
    const char* what;
    int button;        // clicked, or 0
    WPARAM key;        // pressed, or 0
    DWORD endsAt;      // ms after the start: the last wait
};

class SplashInput : public probe::ShellTest, public ::testing::WithParamInterface<UserCase> {};

TEST_P(SplashInput, TakesEffectWithin50Milliseconds) {
    const UserCase& c = GetParam();
    Script script;
    DWORD pressedAt = 0;
    script.onWait = [&](DWORD deadline, TMainFrame& frame) {
        if (deadline != kClockStart + 2300) return;
        pressedAt = GetTickCount();
        if (c.button != 0) seams::clickButton(frame.splashHandle(), c.button);
        if (c.key != 0) seams::pressKey(frame.splashHandle(), c.key);
    };
    bool enabledAfter = false, splashAfter = true;
    script.afterSplash = [&](TMainFrame& frame) {
        enabledAfter = IsWindowEnabled(frame.HWindow);
        splashAfter = IsWindow(frame.splashHandle());
    };
    EXPECT_EQ(runProgram(script), 0);

    EXPECT_EQ(pressedAt, kClockStart + 2250);
    ASSERT_FALSE(record.waits.empty());
    EXPECT_EQ(record.waits.back(), kClockStart + c.endsAt);
    EXPECT_FALSE(splashAfter);
    EXPECT_TRUE(enabledAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplashInput,
    ::testing::Values(UserCase{"ok_button", IDOK, 0, 2300},
                      UserCase{"enter", 0, VK_RETURN, 2300},
                      UserCase{"escape", 0, VK_ESCAPE, 2300},
                      // the picture is no button: the splash stays its time
                      UserCase{"picture", 100, 0, 5000}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Splash, SlowPumpsDoNotMoveTheDeadlines) {
    Script script;
    script.onPump = [] { seams::advanceTestClock(300); };
    EXPECT_EQ(runProgram(script), 0);
    // The wait starts after the first (slow) pump; from there whole seconds.
    std::vector<DWORD> expected = seconds({1, 2, 3, 4, 5});
    for (DWORD& deadline : expected) deadline += 300;
    EXPECT_EQ(probe::wholeSeconds(record.waits, kClockStart + 300), expected);
}

TEST_F(Splash, WaitOfNoSecondsPumpsOnceWithoutWaiting) {
    Script script;
    std::size_t pumpsBefore = 0;
    script.afterSplash = [&](TMainFrame& frame) {
        record.waits.clear();
        pumpsBefore = record.pumpTicks.size();
        frame.WaitSplash(0);
    };
    EXPECT_EQ(runProgram(script), 0);
    EXPECT_TRUE(record.waits.empty());
    EXPECT_EQ(record.pumpTicks.size(), pumpsBefore + 1);
}

TEST_F(Splash, OneThatCannotBeMadeLeavesTheFrameEnabled) {
    Script script;
    script.failSplash = true;
    bool enabledAfter = false;
    script.afterSplash = [&](TMainFrame& frame) { enabledAfter = IsWindowEnabled(frame.HWindow); };
    // The layer's own box about the failed window: go on.
    boxAnswer = [](const seams::BoxRecord&) { return IDYES; };
    EXPECT_EQ(runProgram(script), 0);
    EXPECT_EQ(record.splash, 0u);
    EXPECT_TRUE(record.waits.empty());
    EXPECT_TRUE(record.pumpTicks.empty());
    EXPECT_TRUE(enabledAfter);
}

// A box or dialog of the first scan runs its own loop, which serves the queue
// while the frame is still being set up; the splash must not come up there.
struct ScanCase {
    const char* what;
    bool dialog;   // the scan's message dialog, else its message box
};

class SplashAfterScan : public probe::ShellTest,
                        public ::testing::WithParamInterface<ScanCase> {};

TEST_P(SplashAfterScan, ComesOnlyOnceSetUpIsOver) {
    if (GetParam().dialog) {
        const std::string folder = catalogFolder();
        std::ofstream(std::filesystem::path(folder) / "NOHEAD.CAT") << "lib 1 \"no header\"\n";
        useCatalogFolder(folder);
    }
    std::vector<std::size_t> waitsDuringScan;
    auto serveQueue = [&] {
        seams::runPending();
        seams::runPending();
        waitsDuringScan.push_back(record.waits.size());
    };
    seams::answerDialogs([&](TWindowsObject&) {
        serveQueue();
        return IDOK;
    });
    boxAnswer = [&](const seams::BoxRecord&) {
        serveQueue();
        return IDOK;
    };
    Script script;
    bool setupDoneAtFirstWait = false;
    script.onWait = [&](DWORD deadline, TMainFrame&) {
        if (deadline == kClockStart + 1000) setupDoneAtFirstWait = record.setupDone;
    };
    EXPECT_EQ(runProgram(script), 0);

    EXPECT_EQ(waitsDuringScan, std::vector<std::size_t>{0});
    EXPECT_TRUE(setupDoneAtFirstWait);
    EXPECT_EQ(probe::wholeSeconds(record.waits), seconds({1, 2, 3, 4, 5}));
}

INSTANTIATE_TEST_SUITE_P(Table, SplashAfterScan,
                         ::testing::Values(ScanCase{"message_dialog", true},
                                           ScanCase{"message_box", false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Splash, QuitDuringTheWaitEndsTheProgramAfterTheWait) {
    Script script;
    script.onWait = [&](DWORD deadline, TMainFrame&) {
        if (deadline == kClockStart + 2000) PostQuitMessage(0);
    };
    // Queued behind the held quit; had that been lost, this status would show.
    script.afterSplash = [&](TMainFrame&) { PostQuitMessage(9); };
    EXPECT_EQ(runProgram(script), 0);
    // The wait is not cut short.
    EXPECT_EQ(probe::wholeSeconds(record.waits), seconds({1, 2, 3, 4, 5}));
}

}  // namespace
