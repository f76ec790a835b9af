// A catalog file's stamp: size, modification time and inode.
#include "search/FileStamp.h"

#include <sys/stat.h>
#include <unistd.h>

namespace search {

namespace {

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

std::optional<Stamp> stampAt(int folder, const std::string& name) {
    struct stat st;
    const int status = ::fstatat(folder, name.c_str(), &st, 0);
    return stampFrom(status, st);
}

}  // namespace search
