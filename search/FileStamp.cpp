// A catalog file's stamp: size, modification time and inode.
#include "search/FileStamp.h"

#include <sys/stat.h>

namespace search {

std::optional<Stamp> stampOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return Stamp{static_cast<long long>(st.st_size),
                 static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                 static_cast<long long>(st.st_ino)};
}

}  // namespace search
