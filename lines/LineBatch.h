#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>
#include "lines/Line.h"

// Lines gathered for a list before they go to it in one step (see
// LineList::addBorrowed). A batch keeps no bytes of its own: each line is a view
// of bytes its gatherer keeps, and the batch, then the list that takes it, go
// on reading them there.
//
// A batch gathered for a sorted list can be put in order while it is being
// gathered: every few thousand lines go to a thread, which takes their keys
// and sorts them while the gatherer goes on; the list that takes the batch
// then has only to merge these runs. Such a batch gives its lines
// in the list's order, to an unsorted list too. The viewed bytes must stay
// from add() until the batch is destroyed or taken (and then for as long as
// the list holds them).
class LineBatch {
public:
    enum class Order { AsAdded, Sorted };

    explicit LineBatch(Order order = Order::AsAdded);
    ~LineBatch();   // waits for the threads still sorting
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

    void add(std::string_view line);
    std::size_t size() const { return size_; }
    bool inOrder() const { return order_ == Order::Sorted; }

    // Every line, keyed, in the batch's order; the batch is empty after.
    Lines take();

    // The lines of a batch sorted ahead still being merged into their array.
    class Filling {
    public:
        ~Filling() { finish(); }
        void finish() {   // returns once every line is in place
            if (merger_.joinable()) merger_.join();
        }
        // Returns once the lines from the first up to `line` are in place,
        // and they may be read; the first lines come in place well before
        // the last, so that the top of a list is shown while the rest fills.
        void waitFor(std::size_t line) const {
            while (inPlace_.load(std::memory_order_acquire) <= line) std::this_thread::yield();
        }

    private:
        friend class LineBatch;
        Filling() = default;
        // The lines in place from the first on; all of them once it holds SIZE_MAX.
        std::atomic<std::size_t> inPlace_{0};
        std::thread merger_;
    };
    // Every line, in the batch's order, into the empty array `into`, sized
    // for them at once. The lines of a batch sorted ahead are merged into it
    // on threads after this returns, and are all in place once the filling
    // returned has finished; till then nothing but the array's size may be
    // read, and its storage must stay. Null when the lines are in place at
    // once. The batch is empty after.
    std::unique_ptr<Filling> fill(Lines& into);

private:
    struct Sorter;
    struct Gathered;
    void startRun();
    std::unique_ptr<Gathered> gathered();   // what the batch holds, taken from it

    Order order_;
    std::size_t size_ = 0;
    // Where a line's bytes lie: all that the gatherer writes of a line sorted
    // ahead, so that it touches a third of the memory the keyed line takes.
    struct View {
        const char* bytes;
        std::size_t length;
    };
    using Views = std::vector<View>;
    struct Run;

    Lines lines_;                              // as added
    Views views_;                              // the run being gathered
    std::vector<std::unique_ptr<Run>> runs_;   // handed to the sorter, in the order of adding
    std::unique_ptr<Sorter> sorter_;
};
