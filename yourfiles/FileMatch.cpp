/*
 * Matches files with catalog entries by name, then by size. nameKey and byteCount bring both sides
 * into a comparable form; presence places one entry among many files, and describe finds the
 * entries of many files at once. Results refer to files and entries by index, so they hold only
 * while the given vectors keep their order.
 */
#include "yourfiles/FileMatch.h"

#include <unordered_map>

namespace yourfiles {

namespace {

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Folds as sameName does, so that describe and presence agree on which names are equal.
std::string FileMatch::nameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = folded(c);
    return key;
}

std::optional<std::uint64_t> FileMatch::byteCount(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before the multiplication, which would wrap. After 1844674407370955161 a digit 5
        // gives exactly UINT64_MAX, while a 6 returns nullopt.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

Presence FileMatch::presence(const EntryFacts& entry, const std::vector<FileFacts>& files,
                             std::size_t* copy) {
    const std::optional<std::uint64_t> bytes = byteCount(entry.totalBytes);
    Presence found = Presence::none;
    std::size_t where = kNoFile;
    // Stops at the first file of the right size. Until then the first file of that name is
    // remembered, and later ones of another size do not replace it.
    for (std::size_t i = 0; i < files.size() && found != Presence::same; ++i) {
        if (!sameName(files[i].name, entry.fileName)) continue;
        if (bytes && files[i].size == *bytes) {
            found = Presence::same;
            where = i;
        } else if (found == Presence::none) {
            found = Presence::anotherSize;
            where = i;
        }
    }
    if (copy) *copy = where;
    return found;
}

std::vector<std::vector<Mention>> FileMatch::describe(const std::vector<FileFacts>& files,
                                                      const std::vector<EntryFacts>& entries) {
    // The table saves comparing every file with every entry; adding indexes in rising order keeps
    // the entries' order within a name.
    std::unordered_map<std::string, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < entries.size(); ++i) byName[nameKey(entries[i].fileName)].push_back(i);
    std::vector<std::vector<Mention>> mentions(files.size());
    for (std::size_t f = 0; f < files.size(); ++f) {
        const auto it = byName.find(nameKey(files[f].name));
        if (it == byName.end()) continue;
        for (std::size_t e : it->second) {
            const std::optional<std::uint64_t> bytes = byteCount(entries[e].totalBytes);
            // An entry whose total bytes are no number is still mentioned, as anotherSize.
            mentions[f].push_back({e, bytes && *bytes == files[f].size ? Presence::same : Presence::anotherSize});
        }
    }
    return mentions;
}

}  // namespace yourfiles
