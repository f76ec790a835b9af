// Batches of lines: what they give, taken at once or filled in on a thread,
// and the same when no thread is to be had for the sorting or the merging.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <system_error>
#include <vector>

#include "lines/LineBatch.h"
#include "lines/ThreadStart.h"
#include "tests/lines/LineFixture.h"

namespace {

using namespace linetest;

// Around the runs a batch sorted ahead hands to its thread (4 096 lines),
// and past the count from which a merge is shared among threads.
const std::size_t kCounts[] = {0, 1, 4095, 4096, 4097, 3 * 4096 + 5, 40000};

Lines filled(LineBatch& batch, bool& onAThread) {
    Lines into;
    std::unique_ptr<LineBatch::Filling> filling = batch.fill(into);
    onAThread = filling != nullptr;
    if (filling) {
        filling->waitFor(0);   // the first line comes before the rest
        filling->finish();
    }
    return into;
}

TEST(LineBatch, GivesItsLinesInItsOrderTakenOrFilled) {
    for (const std::size_t count : kCounts) {
        const std::vector<std::string> texts = mixedLines(count, unsigned(count) + 11);
        for (const LineBatch::Order order : {LineBatch::Order::AsAdded, LineBatch::Order::Sorted}) {
            const bool sorted = order == LineBatch::Order::Sorted;
            const std::vector<std::string> expected = sorted ? plainlySorted(texts) : texts;
            for (const bool take : {true, false}) {
                LineBatch batch(order);
                for (const std::string& text : texts) batch.add(text);
                EXPECT_EQ(batch.size(), count);
                bool onAThread = false;
                const Lines lines = take ? batch.take() : filled(batch, onAThread);
                EXPECT_EQ(textsOf(lines), expected) << count << (sorted ? " sorted" : " as added") << (take ? ", taken" : ", filled");
                EXPECT_EQ(batch.size(), 0u) << count;
                // Only runs handed to the sorting thread are worth a merging thread.
                if (!take) {
                    EXPECT_EQ(onAThread, sorted && count >= 4096) << count;
                }
            }
        }
    }
}

// Which starts of a thread fail, counted from 0 across the whole batch.
std::atomic<int> starts{0};
bool (*failing)(int start) = nullptr;

std::thread startUnlessFailing(std::function<void()> work) {
    if (failing(starts++)) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(work));
}

class NoThread : public ::testing::Test {
protected:
    void SetUp() override {
        starts = 0;
        ThreadStart::use(startUnlessFailing);
    }
    void TearDown() override { ThreadStart::use(nullptr); }
};

TEST_F(NoThread, TheCallingThreadDoesTheWorkOfEveryThreadThatCouldNotStart) {
    struct Case {
        const char* what;
        bool (*fails)(int start);
        bool filledOnAThread;
    };
    // In a batch of this size the first start is the sorting thread's, the
    // next the merging thread's when it is filled; the merge shares its
    // work among more.
    const Case cases[] = {
        {"none fails", [](int) { return false; }, true},
        {"every start fails", [](int) { return true; }, false},
        {"the sorting thread's fails, the next run's starts", [](int n) { return n == 0; }, true},
        {"the merging thread's fails", [](int n) { return n == 1; }, false},
        {"the merge's helpers fail", [](int n) { return n >= 2; }, true},
        {"every other fails", [](int n) { return n % 2 == 1; }, false},
    };
    const std::vector<std::string> texts = mixedLines(40000, 5);
    const std::vector<std::string> expected = plainlySorted(texts);
    for (const Case& c : cases) {
        failing = c.fails;
        for (const bool take : {true, false}) {
            starts = 0;
            LineBatch batch(LineBatch::Order::Sorted);
            for (const std::string& text : texts) batch.add(text);
            bool onAThread = false;
            const Lines lines = take ? batch.take() : filled(batch, onAThread);
            EXPECT_EQ(textsOf(lines), expected) << c.what << (take ? ", taken" : ", filled");
            EXPECT_GE(starts.load(), 1) << c.what;   // the starter was asked, so the case ran its path
            if (!take) {
                EXPECT_EQ(onAThread, c.filledOnAThread) << c.what;
            }
        }
    }
}

}  // namespace
