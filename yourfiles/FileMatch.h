#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yourfiles {

// How a catalog entry stands among the user's files.
enum class Presence : std::uint8_t {
    none,          // no file of its name
    anotherSize,   // a file of its name, none of its size (often another version)
    same,          // a file of its name and of its total bytes
};

// The two sides a match looks at: an entry's file name and total bytes as
// its catalog gives them, and a file's name and size.
struct EntryFacts {
    std::string_view fileName;
    std::string_view totalBytes;
};
struct FileFacts {
    std::string_view name;
    std::uint64_t size = 0;
};

// One entry that describes a file, by its place in the entries given.
struct Mention {
    std::size_t entry = 0;
    Presence presence = Presence::same;   // same or anotherSize
    bool operator==(const Mention&) const = default;
};

// Entries name files as DOS did, in any letter case: names match when they
// are equal with ASCII letters folded, every other byte as it is; a match is
// the same file when the size is the entry's total bytes too.
class FileMatch {
public:
    static constexpr std::size_t kNoFile = static_cast<std::size_t>(-1);

    // The form names are compared in (ASCII capitals made small), for a
    // table's column to look names up by.
    static std::string nameKey(std::string_view name);

    // The entry's total bytes as a number: decimal digits, blanks around
    // them allowed; anything else (or too large) is no number, and no size equals it.
    static std::optional<std::uint64_t> byteCount(std::string_view totalBytes);

    // The entry among the files; copy, when given, is where its best file
    // lies in them (one of the same size first), or kNoFile.
    static Presence presence(const EntryFacts& entry, const std::vector<FileFacts>& files,
                             std::size_t* copy = nullptr);

    // For each file, every entry of its name, in the entries' order; an empty
    // list for a file no catalog knows.
    static std::vector<std::vector<Mention>> describe(const std::vector<FileFacts>& files,
                                                      const std::vector<EntryFacts>& entries);
};

}  // namespace yourfiles
