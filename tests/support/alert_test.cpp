#include "support/Alert.h"
#include "support/WindowLink.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

int answerTwo(const char*, const char*, unsigned) { return 2; }

TEST(AlertTest, DefaultWritesOneLineToStandardError) {
    ::testing::internal::CaptureStderr();
    const int answer = alert::show("Something went wrong", "Open catalog", alert::kIconStop);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Open catalog: Something went wrong\n");
    EXPECT_EQ(answer, alert::kIdOk);
}

TEST(AlertTest, InstalledHandlerAnswersUntilReset) {
    alert::setHandler(&answerTwo);
    EXPECT_EQ(alert::handler(), &answerTwo);
    EXPECT_EQ(alert::show("t", "c", alert::kOk), 2);

    alert::setHandler(nullptr);
    ::testing::internal::CaptureStderr();
    // Null texts print as empty ones: only the colon, space and line end remain.
    EXPECT_EQ(alert::show(nullptr, nullptr, alert::kOk), alert::kIdOk);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), ": \n");
}

int answerThree(const char*, const char*, unsigned) { return 3; }
int answerFour(const char*, const char*, unsigned) { return 4; }

TEST(AlertTest, AThreadHandlerAnswersOnlyOnItsThreadWhileItLives) {
    alert::setHandler(&answerTwo);
    int onWorker = 0, onWorkerAfter = 0, nested = 0, onMain = 0;
    std::thread worker([&] {
        {
            alert::ThreadHandler quiet(&answerThree);
            {
                // Handlers nest: 4 answers in this block, 3 after it, and 2 once quiet is gone
                // too.
                alert::ThreadHandler inner(&answerFour);
                nested = alert::show("t", "c", alert::kOk);
            }
            onWorker = alert::show("t", "c", alert::kOk);
            // Meanwhile the main thread keeps the program-wide handler.
            std::thread([&] { onMain = alert::show("t", "c", alert::kOk); }).join();
        }
        onWorkerAfter = alert::show("t", "c", alert::kOk);
    });
    // Joined before the reset, since the worker still needs answerTwo for onMain and
    // onWorkerAfter.
    worker.join();
    alert::setHandler(nullptr);
    EXPECT_EQ(nested, 4);
    EXPECT_EQ(onWorker, 3);
    EXPECT_EQ(onMain, 2);
    EXPECT_EQ(onWorkerAfter, 2);
}

// At namespace scope because the destroyer lambda captures nothing.
std::vector<HWND> destroyed;

TEST(WindowLinkTest, DestroyerIsCalledOnceInstalled) {
    windowlink::destroy(7);   // nothing installed: nothing happens
    windowlink::setDestroyer([](HWND window) { destroyed.push_back(window); });
    windowlink::destroy(42);
    windowlink::setDestroyer(nullptr);
    windowlink::destroy(43);
    EXPECT_EQ(destroyed, std::vector<HWND>{42});
}

}  // namespace
