#include "support/Alert.h"
#include "support/WindowLink.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(alert::show(nullptr, nullptr, alert::kOk), alert::kIdOk);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), ": \n");
}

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
