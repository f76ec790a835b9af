/*
 * Builds synthetic catalog text from a single 64-bit state. Random choices all come from next(),
 * so adding, dropping or reordering a draw changes the text that follows it. nextEntry() lays out
 * one entry and can also hand back the values a reader should get from it. text() and write() each
 * start a fresh generator from the seed, put leadingLines() first and closing() last, and differ
 * only in where the bytes go.
 */
#include "bench/CatalogGenerator.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kNouns[] = {
    "utility",  "editor",   "viewer",   "archive",  "driver",   "font",     "game",
    "library",  "compiler", "debugger", "menu",     "shell",    "printer",  "modem",
    "terminal", "database", "spreadsheet", "calendar", "clock",  "screen",   "mouse",
    "keyboard", "disk",     "directory", "file",    "memory",   "network",  "script",
    "macro",    "icon",     "bitmap",   "sound",    "patch",    "update",   "toolkit"};
const char* const kAdjectives[] = {
    "small",   "fast",    "simple",  "complete", "shareware", "freeware", "improved",
    "new",     "classic", "handy",   "portable", "graphical", "resident", "tiny",
    "powerful", "flexible", "public", "updated",  "compact",   "friendly"};
const char* const kVerbs[] = {
    "shows",  "lists",   "prints", "sorts",   "converts", "compresses", "checks",
    "finds",  "repairs", "edits",  "draws",   "plays",    "saves",      "loads",
    "replaces", "installs", "tests", "measures", "formats", "backs up"};
const char* const kFillers[] = {
    "the",  "a",     "your", "any",  "every", "with", "for",  "from",
    "into", "under", "and",  "or",   "of",    "on",   "all",  "its"};
const char* const kKeywords[] = {
    "DOS",    "WINDOWS", "UTILITY", "EDITOR", "GAME",    "FONT",   "PRINTER", "MODEM",
    "ZIP",    "ARC",     "TSR",     "MENU",   "SHELL",   "DISK",   "MEMORY",  "SOUND",
    "GRAPHICS", "TEXT",  "DATABASE", "SOURCE", "PASCAL", "C",      "BASIC",   "ASSEMBLER",
    "NETWORK", "BBS",    "COMM",    "VIRUS",  "BACKUP",  "TOOLS"};
// A repeated name acts as a weight: pick() is uniform over the slots, so ZIP comes up three times
// in eight and each other extension once.
const char* const kExtensions[] = {"ZIP", "ZIP", "ZIP", "ARC", "LZH", "EXE", "TXT", "GIF"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Takes the count from the array's type, so a table can grow without a number to update; a plain
// pointer does not compile here.
template <class T, int N>
constexpr int size(T (&)[N]) { return N; }

// The index build drops carriage returns; its values end in a bare line end.
const char* kLineEnd = "\r\n";

}  // namespace

CatalogGenerator::CatalogGenerator(std::uint64_t seed) : state_(seed) {}

// splitmix64: small, fast, and the same sequence on every platform.
std::uint64_t CatalogGenerator::next() {
    // Only this addition changes the state, wrapping modulo 2^64; the mixing below works on the
    // copy z and never feeds back.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string CatalogGenerator::leadingLines() const {
    std::string text;
    text += "Quorvane Information Service  -  library catalog capture";
    text += kLineEnd;
    text += "Forum GENERATED, all files of the library, newest first";
    text += kLineEnd;
    text += "LIB 7  \"";
    text += kTitle;
    text += "\"";
    text += kLineEnd;
    // The second line end leaves an empty line between the header line and the first entry.
    text += kLineEnd;
    return text;
}

// Words are drawn independently, so one can repeat within a result; a count of 0 gives an empty
// string and uses no draw.
std::string CatalogGenerator::words(const char* const* list, int n, int count, bool capitalise) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ' ';
        std::string word = pick(list, n);
        if (capitalise && !word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] -= 'a' - 'A';
        text += word;
    }
    return text;
}

// Running text of about the given width, in words, never beginning with "[".
std::string CatalogGenerator::descriptionLine(int width) {
    std::string line;
    // The length is tested before a word is added, so the width is a minimum: at width 45, a line
    // of 44 still gets a blank and "spreadsheet" and ends at 56.
    while (static_cast<int>(line.size()) < width) {
        if (!line.empty()) line += ' ';
        switch (below(4)) {
            case 0: line += pick(kAdjectives, size(kAdjectives)); break;
            case 1: line += pick(kVerbs, size(kVerbs)); break;
            case 2: line += pick(kFillers, size(kFillers)); break;
            default: line += pick(kNouns, size(kNouns)); break;
        }
    }
    line += below(3) == 0 ? "." : "";
    return line;
}

// The fields are filled at the end from the strings already written, without a further draw, so
// the text is the same whether or not they are asked for.
std::string CatalogGenerator::nextEntry(Entry* fields) {
    char buffer[160];
    std::string text;

    std::snprintf(buffer, sizeof buffer, "[%d,%d]", 70000 + below(9000), 100 + below(9900));
    // Copied out at once, because the same buffer is formatted into again for the date, the file
    // line and the title's version.
    const std::string owner = buffer;
    text += owner + kLineEnd;

    std::string name;
    for (int i = 0, n = 3 + below(6); i < n; ++i) {
        const int c = below(36);
        // Values 0 to 25 give A to Z and 26 to 35 give the digits: 27 becomes '0' + 27 - 26, which
        // is '1'.
        name += static_cast<char>(c < 26 ? 'A' + c : '0' + c - 26);
    }
    const char* extension = pick(kExtensions, size(kExtensions));
    const std::string filename = name + "." + extension;
    const bool isText = std::strcmp(extension, "TXT") == 0;
    const long bytes = 512 + static_cast<long>(next() % 400000);
    // One entry in twenty draws from 0 to 1999, the others from 0 to 119, so large counts stay
    // uncommon.
    const int count = below(20) == 0 ? below(2000) : below(120);
    // Days stop at 28, so the date exists in every month; the years run from 88 to 93.
    std::snprintf(buffer, sizeof buffer, "%02d-%s-%02d", 1 + below(28), kMonths[below(12)],
                  88 + below(6));
    const std::string date = buffer;
    std::snprintf(buffer, sizeof buffer, "%s/%s    Bytes: %6ld, Count: %4d, %s", filename.c_str(),
                  isText ? "Text" : "Binary", bytes, count, date.c_str());
    const std::string fileLine = buffer;
    text += fileLine + kLineEnd;
    text += kLineEnd;

    // Some titles carry a version in square brackets, as real ones do.
    std::string title = words(kAdjectives, size(kAdjectives), 1, true) + " " +
                        words(kNouns, size(kNouns), 1 + below(3), false);
    if (below(10) == 0) {
        std::snprintf(buffer, sizeof buffer, " [v%d.%d]", 1 + below(5), below(10));
        title += buffer;
    }
    text += "    Title   : " + title + kLineEnd;
    const std::string keywords = words(kKeywords, size(kKeywords), 3 + below(4), false);
    text += "    Keywords: " + keywords + kLineEnd;
    text += kLineEnd;

    std::string description;
    // The break needs i > 0, so it can't double the empty line above the description. It goes into
    // the text only, not into the field.
    for (int i = 0, n = 3 + below(3); i < n; ++i) {
        // Now and then a paragraph break, an empty line that the build drops.
        if (i && below(8) == 0) text += kLineEnd;
        // Rarely a line longer than the reader's pieces.
        const int width = below(400) == 0 ? 300 + below(300) : 45 + below(30);
        const std::string line = "  " + descriptionLine(width);
        text += line + kLineEnd;
        // The two leading blanks belong to the value, but its lines end in a bare "\n" where the
        // text has CR LF.
        description += line + "\n";
    }
    text += kLineEnd;

    if (fields) {
        fields->owner = owner;
        fields->filename = filename;
        // The values run from after each delimiter: the field widths' blanks stay.
        const std::size_t colon1 = fileLine.find(':');
        // Each search starts at the delimiter found before it. With "Bytes:   5120, Count:   37,
        // 05-Mar-91" the values are "   5120", "   37" and " 05-Mar-91". The name holds only
        // letters, digits and a dot, so the first colon is the one after Bytes.
        const std::size_t comma1 = fileLine.find(',', colon1);
        fields->totalBytes = fileLine.substr(colon1 + 1, comma1 - colon1 - 1);
        const std::size_t colon2 = fileLine.find(':', comma1);
        const std::size_t comma2 = fileLine.find(',', colon2);
        fields->downloadCount = fileLine.substr(colon2 + 1, comma2 - colon2 - 1);
        // The date is last on its line and so takes the line end with it; the two numbers before
        // it stop at their commas and have none.
        fields->dateUploaded = fileLine.substr(comma2 + 1) + "\n";
        fields->title = " " + title + "\n";
        fields->keywords = " " + keywords + "\n";
        fields->description = description;
    }
    return text;
}

std::string CatalogGenerator::text(long entries, std::uint64_t seed, std::vector<Entry>* fields) {
    CatalogGenerator generator(seed);
    std::string text = generator.leadingLines();
    // Earlier contents are dropped, so element i belongs to entry i of this text.
    if (fields) fields->clear();
    for (long i = 0; i < entries; ++i) {
        Entry entry;
        text += generator.nextEntry(fields ? &entry : nullptr);
        if (fields) fields->push_back(std::move(entry));
    }
    return text + closing();
}

long long CatalogGenerator::write(const std::string& path, long entries, std::uint64_t seed) {
    // Binary mode keeps the CR LF pairs as they are on platforms that translate line ends.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return -1;
    CatalogGenerator generator(seed);
    long long written = 0;
    bool ok = true;
    // Written in pieces of about a megabyte, so a large catalog never sits whole in memory.
    std::string pending = generator.leadingLines();
    // The extra pass at i == entries adds the closing and forces out what is still pending, so
    // zero entries still give a complete file.
    for (long i = 0; i <= entries && ok; ++i) {
        if (i < entries) pending += generator.nextEntry();
        else pending += closing();
        if (pending.size() >= (1u << 20) || i == entries) {
            ok = std::fwrite(pending.data(), 1, pending.size(), out) == pending.size();
            written += static_cast<long long>(pending.size());
            pending.clear();
        }
    }
    // Closing flushes stdio's buffer, so a full disk may show up only here. It also runs after a
    // failed write, which leaves the partial file in place.
    if (std::fclose(out) != 0) ok = false;
    return ok ? written : -1;
}
