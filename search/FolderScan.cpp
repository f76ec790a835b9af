// A folder's catalogs listed and stamped by whichever thread comes to them first.
#include "search/FolderScan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "catalog/CatalogDirectory.h"

namespace search {

namespace {

// Names stamped at a time: few enough that the caller waits little for a
// helper's last share, enough that taking a share costs nothing beside it.
constexpr std::size_t kNamesPerShare = 64;
// A folder of more names than this is stamped on several helpers: at two
// thousand catalogs the stamps were half of a `--find` on an unchanged
// folder on one thread.
constexpr std::size_t kNamesPerHelper = 500;
constexpr std::size_t kMostHelpers = 4;
// A folder's own size grows by about this much or less for each name on the
// usual file systems: its size over this is a guess at its names, known
// before it is listed.
constexpr long long kFolderBytesPerName = 32;
// Past any folder's names: a scan given up has no share left.
constexpr std::size_t kGivenUp = std::numeric_limits<std::size_t>::max() / 2;

}  // namespace

struct FolderScan::State {
    explicit State(std::string d) : directory(std::move(d)) {}
    ~State() {
        if (folder >= 0) ::close(folder);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    const std::string directory;
    std::atomic<bool> listingTaken{false};
    // Written by the thread that lists before it sets listed, read by the
    // others after they saw it set.
    std::vector<std::string> names;
    std::vector<std::optional<Stamp>> stamps;
    std::size_t count = 0;
    int folder = -1;
    std::atomic<std::size_t> next{0};   // the first name of the next share
    std::atomic<std::size_t> helpers{0};
    std::mutex mutex;
    std::condition_variable changed;
    bool listed = false;       // under mutex
    std::size_t stamped = 0;   // under mutex
};

namespace {

using State = FolderScan::State;

void help(const std::shared_ptr<State>& state);

// A helper that the system cannot start leaves its part to the others.
void startHelper(const std::shared_ptr<State>& state) {
    try {
        std::thread([state] { help(state); }).detach();
    } catch (const std::system_error&) {
    }
}

std::size_t helpersFor(long long names) {
    return std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0LL, names)) / kNamesPerHelper, 1, kMostHelpers);
}

// Starts helpers until the scan has want of them.
void startHelpers(const std::shared_ptr<State>& state, std::size_t want) {
    std::size_t have = state->helpers.load();
    while (have < want) {
        if (state->helpers.compare_exchange_weak(have, have + 1)) {
            startHelper(state);
            ++have;
        }
    }
}

// Lists the folder unless another thread took it; then the stamps are
// open to everyone.
void list(const std::shared_ptr<State>& state) {
    State& s = *state;
    if (s.listingTaken.exchange(true)) {
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return s.listed; });
        return;
    }
    s.names = catalogdir::candidates(s.directory);
    s.count = s.names.size();
    s.stamps.resize(s.count);
    // Each name looked up in the open folder, not its whole path walked.
    s.folder = ::open(s.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    {
        std::lock_guard lock(s.mutex);
        s.listed = true;
    }
    s.changed.notify_all();
    startHelpers(state, helpersFor(static_cast<long long>(s.count)));
}

void stampShares(State& s) {
    for (;;) {
        const std::size_t begin = s.next.fetch_add(kNamesPerShare);
        if (begin >= s.count) return;
        const std::size_t end = std::min(s.count, begin + kNamesPerShare);
        for (std::size_t n = begin; n < end; ++n)
            s.stamps[n] = s.folder >= 0 ? stampAt(s.folder, s.names[n]) : stampOf(s.directory + s.names[n]);
        std::lock_guard lock(s.mutex);
        s.stamped += end - begin;
        if (s.stamped == s.count) s.changed.notify_all();
    }
}

void help(const std::shared_ptr<State>& state) {
    list(state);
    stampShares(*state);
}

}  // namespace

FolderScan::FolderScan(const std::string& directory) : state_(std::make_shared<State>(directory)) {
    // As many as the folder's size suggests, started before it is listed:
    // each is running by the time the stamps are open, where one started
    // after the listing often began only when they were done.
    struct stat st;
    const long long guess = ::stat(directory.c_str(), &st) == 0 ? st.st_size / kFolderBytesPerName : 0;
    startHelpers(state_, helpersFor(guess));
}

FolderScan::~FolderScan() { giveUp(); }

FolderScan& FolderScan::operator=(FolderScan&& other) noexcept {
    if (this != &other) {
        giveUp();
        state_ = std::move(other.state_);
    }
    return *this;
}

void FolderScan::giveUp() {
    if (state_) state_->next = kGivenUp;
    state_.reset();
}

FolderListing FolderScan::get() {
    const std::shared_ptr<State> state = std::move(state_);
    State& s = *state;
    help(state);
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return s.stamped == s.count; });
    // A helper that comes later finds no share left and leaves these alone.
    return {std::move(s.names), std::move(s.stamps)};
}

}  // namespace search
