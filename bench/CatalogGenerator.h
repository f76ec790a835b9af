#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Makes catalogs of a realistic layout and any size, for benchmarks and tests:
// two leading lines, the header line `LIB 7  "Generated Library"`, then the
// entries, every line ended by CR LF, and a Ctrl-Z after the last one. The
// same seed always gives the same bytes.
class CatalogGenerator {
public:
    static constexpr std::uint64_t kDefaultSeed = 1993;
    static constexpr const char* kTitle = "Generated Library";

    // One entry's fields as the index build reads them back: the blanks after
    // the delimiters and the line ends that belong to a value included.
    struct Entry {
        std::string owner, filename, totalBytes, downloadCount, dateUploaded, title, keywords,
            description;
    };

    explicit CatalogGenerator(std::uint64_t seed = kDefaultSeed);

    // The lines before the first entry, the header line among them.
    std::string leadingLines() const;

    // The text of the next entry; its fields go to *fields when asked for.
    std::string nextEntry(Entry* fields = nullptr);

    // Where the file ends: the Ctrl-Z.
    static std::string closing() { return std::string(1, '\x1A'); }

    // A whole catalog in memory; the entries' fields in file order when asked for.
    static std::string text(long entries, std::uint64_t seed = kDefaultSeed,
                            std::vector<Entry>* fields = nullptr);

    // Writes a whole catalog; the number of bytes written, or -1 when the
    // file could not be written.
    static long long write(const std::string& path, long entries,
                           std::uint64_t seed = kDefaultSeed);

private:
    std::uint64_t next();
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    const char* pick(const char* const* words, int n) { return words[below(n)]; }
    std::string words(const char* const* list, int n, int count, bool capitalise);
    std::string descriptionLine(int width);

    std::uint64_t state_;
};
