#include "catalog/CatalogDirectory.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace catalogdir {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool hasCatalogExtension(const std::string& name) {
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
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec) return names;
    // The error-code forms throughout: a directory that vanishes or turns
    // unreadable halfway gives the names found so far.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !hasCatalogExtension(name)) continue;
        // The entry's own type (from the directory listing, no call of its
        // own) decides, except for a link: that one is followed, so a link to
        // a catalog counts and a dangling one does not. FIFOs and devices are
        // never opened by the scan.
        std::error_code statusError;
        if (!it->is_regular_file(statusError) || statusError) continue;
        names.push_back(name);
    }
    // std::string compares as unsigned bytes, which is the order wanted.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace catalogdir
