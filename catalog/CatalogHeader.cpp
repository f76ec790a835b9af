#include "catalog/CatalogHeader.h"

#include <cstring>

namespace catalogheader {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isTrimmed(char c) { return isBlank(c) || c == '\n' || c == '\r'; }

// A header without a quote: "LIB", optional blanks, the library number, then
// the name up to the line end.
std::string unquotedTitle(const char* line) {
    const char* p = line;
    if (std::strncmp(p, "LIB", 3) == 0) p += 3;
    while (isBlank(*p)) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    while (isTrimmed(*p)) ++p;
    const char* end = p + std::strlen(p);
    while (end > p && isTrimmed(end[-1])) --end;
    return std::string(p, end);
}

}  // namespace

bool isHeaderLine(const char* line) { return line && std::strncmp(line, "LIB", 3) == 0; }

std::string titleOf(const char* line) {
    if (!line) return std::string();
    const char* quote = std::strchr(line, '"');
    if (!quote) return unquotedTitle(line);
    const char* rest = quote + 1;
    // The last two characters are normally the closing quote and the line end.
    const std::size_t following = std::strlen(rest);
    if (following < 3) return std::string();
    return std::string(rest, following - 2);
}

std::optional<std::string> readTitle(FileOf<char>& file, const std::string& fileName) {
    const char* line;
    do {
        line = file.readline();
    } while (!isHeaderLine(line) && !file.eof());
    if (file.eof()) return std::nullopt;
    std::string title = titleOf(line);
    if (title.empty() && !std::strchr(line, '"')) title = fileName;
    return title;
}

}  // namespace catalogheader
