#pragma once
// What the tests of lines compare with: the order of lines written out byte
// by byte, and lines made to stress it.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "lines/Line.h"

namespace linetest {

// Without regard to ASCII letter case, ties broken by the bytes (unsigned).
inline bool plainBefore(const std::string& a, const std::string& b) {
    const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : int(c); };
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int x = fold(static_cast<unsigned char>(a[i])), y = fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return false;
}

inline std::vector<std::string> plainlySorted(std::vector<std::string> lines) {
    std::stable_sort(lines.begin(), lines.end(), plainBefore);
    return lines;
}

// Lines of every length around the key's words and past the key, mixing
// capitals, small letters, the signs between them and bytes above 127; many
// share long beginnings, equal or differing in case only.
inline std::vector<std::string> mixedLines(std::size_t count, unsigned seed = 7) {
    const char alphabet[] = "aAbByYzZ@[_`{~ 09\x7f\x80\xc3\xa9\xff";
    const std::string prefixes[] = {"Shareware spreadsheet tools for DOS and ", "SHAREWARE SPREADSHEET TOOLS FOR DOS AND ",
                                    "Shareware spreadsheet tools for", "Shareware spreadsheet tools fOR DOS and w",
                                    "Shareware spreadsheet"};
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) {
        std::string line = i > 0 && next() % 2 ? lines[next() % lines.size()].substr(0, next() % 18) : "";
        for (unsigned n = next() % 20; n > 0; --n) line += alphabet[next() % (sizeof alphabet - 1)];
        if (next() % 3 == 0) line = prefixes[next() % std::size(prefixes)] + line;
        lines.push_back(line);
    }
    return lines;
}

inline Lines keyed(const std::vector<std::string>& texts) {
    Lines lines;
    for (const std::string& text : texts) lines.push_back(Line::of(text.data(), text.size()));
    return lines;
}

inline std::vector<std::string> textsOf(const Lines& lines) {
    std::vector<std::string> texts;
    for (const Line& line : lines) texts.emplace_back(line.text());
    return texts;
}

}  // namespace linetest
