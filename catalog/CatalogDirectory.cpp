#include "catalog/CatalogDirectory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace catalogdir {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool hasCatalogExtension(std::string_view name) {
    static constexpr char kExtension[] = ".CAT";
    constexpr std::size_t n = sizeof kExtension - 1;
    if (name.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (upper(name[name.size() - n + i]) != kExtension[i]) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> candidates(const std::string& directory) {
    std::vector<std::string> names;
    // The listing itself, not std::filesystem's: it halves the time of
    // listing two thousand catalogs, which a search on the command line waits for.
    DIR* listing = ::opendir(directory.c_str());
    if (!listing) return names;
    const int folder = ::dirfd(listing);
    // A directory that vanishes or turns unreadable halfway gives the names
    // found so far.
    while (const dirent* entry = ::readdir(listing)) {
        const char* name = entry->d_name;
        const std::size_t length = std::strlen(name);
        if (length == 0 || name[0] == '.' || !hasCatalogExtension(std::string_view(name, length))) continue;
        // The entry's own type (from the directory listing, no call of its
        // own) decides, except for a link: that one is followed, so a link to
        // a catalog counts and a dangling one does not. FIFOs and devices are
        // never opened by the scan.
        if (entry->d_type != DT_REG) {
            if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
            struct stat st;
            if (::fstatat(folder, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        }
        names.emplace_back(name, length);
    }
    ::closedir(listing);
    // std::string compares as unsigned bytes, which is the order wanted.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace catalogdir
