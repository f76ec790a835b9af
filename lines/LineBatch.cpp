#include "lines/LineBatch.h"
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include "lines/LineOrder.h"
#include "lines/ThreadStart.h"

namespace {

// Lines a thread puts in order at a time: the last run, sorted once the
// gathering is over, stays short, and a run's lines fit a core's cache.
constexpr std::size_t kRunLines = 4096;

}  // namespace

// A run of a batch sorted ahead: where its lines' bytes lie as gathered, then
// the keyed lines in order, made by whoever sorts the run, in memory of its own.
struct LineBatch::Run {
    Views views;
    Lines lines;

    // The room given is used when it is large enough; the views are left
    // empty, with their room, for the next run.
    void arrange(Lines room = {}) {
        // The titles lie far apart and were written on another core: each is
        // asked for a while before it is keyed, so that the reads overlap.
        constexpr std::size_t kAhead = 16;
        const std::size_t n = views.size();
        lines = std::move(room);
        lines.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) {
                __builtin_prefetch(views[i + kAhead].bytes);
                __builtin_prefetch(views[i + kAhead].bytes + Line::kKeyBytes - 1);
            }
            lines[i] = Line::of(views[i].bytes, views[i].length);
        }
        views.clear();
        LineOrder::sort(lines.data(), lines.data() + lines.size());
    }
};

// One thread sorts the runs as they come, one after another: a run is sorted
// well before the next one is full, and a thread started for each run would
// cost the gatherer more than the sorting saves it. Between runs it merges
// the sorted ones two by two, as a binary counter carries, so that a batch
// of n lines is left in about log2(n / kRunLines) runs, and what is merged
// after the gathering is one pass over few of them. The room of the runs
// merged is kept for the runs to come, and the room of the views sorted goes
// back to the gatherer: fresh memory costs a fault for every page.
struct LineBatch::Sorter {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Run*> waiting;     // guarded by lock
    bool done = false;             // guarded by lock: no more runs come
    std::vector<Views> spareViews;   // guarded by lock
    // Set once the gathering is over: the runs are merged after it all at
    // once, and a merge of two of them then only holds that up.
    std::atomic<bool> gathered{false};
    std::thread thread;
    // The sorting thread's own until finish() has returned: the sorted runs,
    // each longer than the next while the gathering goes on, and room for more.
    std::vector<Lines> sorted;
    std::vector<Lines> spareLines;

    void sortAsTheyCome() {
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            changed.wait(held, [this] { return done || !waiting.empty(); });
            if (waiting.empty()) return;
            Run* run = waiting.front();
            waiting.erase(waiting.begin());
            held.unlock();
            run->arrange(room(run->views.size()));
            Views emptied;
            emptied.swap(run->views);
            keep(std::move(run->lines));
            held.lock();
            spareViews.push_back(std::move(emptied));
        }
    }
    // Returns once every run handed over is sorted.
    void finish() {
        gathered = true;
        {
            std::lock_guard<std::mutex> held(lock);
            done = true;
        }
        changed.notify_one();
        if (thread.joinable()) thread.join();
    }
    // Room for the gatherer's next run, if a sorted one left some.
    Views viewRoom() {
        std::lock_guard<std::mutex> held(lock);
        if (spareViews.empty()) return {};
        Views taken = std::move(spareViews.back());
        spareViews.pop_back();
        return taken;
    }

private:
    // The room kept: a few runs' worth, for the small merges that come often;
    // a large merge's room is asked for seldom, and would only add to the peak.
    static constexpr std::size_t kSpares = 4;
    static constexpr std::size_t kLargestSpare = 8 * kRunLines;

    Lines room(std::size_t lines) {
        auto fits = spareLines.end();
        for (auto it = spareLines.begin(); it != spareLines.end(); ++it)
            if (it->capacity() >= lines && (fits == spareLines.end() || it->capacity() < fits->capacity())) fits = it;
        if (fits == spareLines.end()) return {};
        Lines taken = std::move(*fits);
        spareLines.erase(fits);
        return taken;
    }
    void giveBack(Lines&& lines) {
        if (lines.capacity() > kLargestSpare) {
            Lines().swap(lines);
            return;
        }
        lines.clear();
        spareLines.push_back(std::move(lines));
        if (spareLines.size() <= kSpares) return;
        // The largest room is the least likely to be asked for again.
        auto largest = std::max_element(spareLines.begin(), spareLines.end(),
                                        [](const Lines& a, const Lines& b) { return a.capacity() < b.capacity(); });
        spareLines.erase(largest);
    }
    void keep(Lines&& run) {
        sorted.push_back(std::move(run));
        while (!gathered && sorted.size() >= 2 && sorted[sorted.size() - 2].size() <= sorted.back().size()) {
            Lines& first = sorted[sorted.size() - 2];
            Lines& second = sorted.back();
            Lines both = room(first.size() + second.size());
            both.resize(first.size() + second.size());
            std::merge(first.begin(), first.end(), second.begin(), second.end(), both.begin(),
                       [](const Line& a, const Line& b) { return LineOrder::before(a, b); });
            giveBack(std::move(first));
            giveBack(std::move(second));
            sorted.pop_back();
            sorted.back() = std::move(both);
        }
    }
};

LineBatch::LineBatch(Order order) : order_(order) {}

LineBatch::~LineBatch() {
    if (sorter_) sorter_->finish();
}

void LineBatch::add(std::string_view line) {
    ++size_;
    if (order_ == Order::AsAdded) {
        lines_.push_back(Line::of(line.data(), line.size()));
        return;
    }
    // Where the bytes lie is all that is taken here; the run's thread keys them.
    if (views_.capacity() == 0) {
        if (sorter_) views_ = sorter_->viewRoom();
        views_.reserve(kRunLines);
    }
    views_.push_back({line.data(), line.size()});
    if (views_.size() == kRunLines) startRun();
}

void LineBatch::startRun() {
    runs_.push_back(std::make_unique<Run>());
    Run* run = runs_.back().get();
    run->views.swap(views_);
    if (!sorter_) {
        sorter_ = std::make_unique<Sorter>();
        try {
            Sorter* sorter = sorter_.get();
            sorter->thread = ThreadStart::start([sorter] { sorter->sortAsTheyCome(); });
        } catch (const std::system_error&) {
            sorter_.reset();   // no thread to be had: each run is sorted here
        }
    }
    if (!sorter_) {
        run->arrange();
        return;
    }
    {
        std::lock_guard<std::mutex> held(sorter_->lock);
        sorter_->waiting.push_back(run);
    }
    sorter_->changed.notify_one();
}

// What is left of a batch sorted ahead once its gathering is over: the runs
// handed to the sorter, the run still being gathered, and the sorter.
struct LineBatch::Gathered {
    std::vector<std::unique_ptr<Run>> runs;
    Run last;
    std::unique_ptr<Sorter> sorter;

    std::vector<Lines> sorted() {
        last.arrange();
        std::vector<Lines> all;
        if (sorter) {
            sorter->finish();
            all = std::move(sorter->sorted);
            sorter.reset();
        }
        // Runs sorted by the gatherer, when no thread was to be had for them.
        for (const std::unique_ptr<Run>& run : runs)
            if (!run->lines.empty()) all.push_back(std::move(run->lines));
        all.push_back(std::move(last.lines));
        runs.clear();
        return all;
    }
};

std::unique_ptr<LineBatch::Gathered> LineBatch::gathered() {
    auto all = std::make_unique<Gathered>();
    all->runs.swap(runs_);
    all->last.views.swap(views_);
    all->sorter = std::move(sorter_);
    size_ = 0;
    return all;
}

Lines LineBatch::take() {
    Lines taken;
    if (order_ == Order::AsAdded) {
        taken.swap(lines_);
        size_ = 0;
        return taken;
    }
    const std::size_t size = size_;
    std::vector<Lines> sorted = gathered()->sorted();
    if (sorted.size() == 1) return std::move(sorted[0]);
    taken.resize(size);
    LineOrder::mergeRuns(sorted, taken.data());
    return taken;
}

std::unique_ptr<LineBatch::Filling> LineBatch::fill(Lines& into) {
    // Only a batch with runs on the sorter is worth a thread of its own.
    if (order_ == Order::AsAdded || !sorter_) {
        into = take();
        return nullptr;
    }
    into.resize(size_);
    Line* const out = into.data();
    std::shared_ptr<Gathered> all(gathered());
    std::unique_ptr<Filling> filling(new Filling);
    try {
        Filling* progress = filling.get();
        filling->merger_ = ThreadStart::start([all, out, progress] {
            std::vector<Lines> sorted = all->sorted();
            LineOrder::mergeRuns(sorted, out, &progress->inPlace_);
            progress->inPlace_.store(SIZE_MAX, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        std::vector<Lines> sorted = all->sorted();   // no thread to be had: merged here
        LineOrder::mergeRuns(sorted, out);
        return nullptr;
    }
    return filling;
}
