// A catalog file's stamp: size, modification time and inode.
#include "search/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <thread>

namespace search {

namespace {

// A folder of more names than this is asked on several threads: at ten
// thousand catalogs the stamps are half of a re-check on one.
constexpr std::size_t kNamesPerThread = 2500;
constexpr std::size_t kMostThreads = 4;

std::optional<Stamp> stampFrom(int status, const struct stat& st) {
    if (status != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return Stamp{static_cast<long long>(st.st_size),
                 static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                 static_cast<long long>(st.st_ino)};
}

}  // namespace

std::optional<Stamp> stampOf(const std::string& path) {
    struct stat st;
    const int status = ::stat(path.c_str(), &st);
    return stampFrom(status, st);
}

std::vector<std::optional<Stamp>> stampsIn(const std::string& directory, const std::vector<std::string>& names) {
    std::vector<std::optional<Stamp>> stamps(names.size());
    // Each name looked up in the open folder, not its whole path walked.
    const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    auto ask = [&](std::size_t begin, std::size_t end) {
        for (std::size_t n = begin; n < end; ++n) {
            if (folder < 0) {
                stamps[n] = stampOf(directory + names[n]);
                continue;
            }
            struct stat st;
            const int status = ::fstatat(folder, names[n].c_str(), &st, 0);
            stamps[n] = stampFrom(status, st);
        }
    };
    const std::size_t threads = std::min(kMostThreads, std::max<std::size_t>(1, names.size() / kNamesPerThread));
    std::vector<std::thread> helpers;
    const std::size_t share = (names.size() + threads - 1) / threads;
    for (std::size_t t = 1; t < threads; ++t) {
        const std::size_t begin = std::min(names.size(), t * share), end = std::min(names.size(), begin + share);
        try {
            helpers.emplace_back(ask, begin, end);
        } catch (const std::system_error&) {
            ask(begin, end);   // no thread to be had: asked here
        }
    }
    ask(0, std::min(names.size(), share));
    for (std::thread& h : helpers) h.join();
    if (folder >= 0) ::close(folder);
    return stamps;
}

}  // namespace search
