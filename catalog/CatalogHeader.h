#pragma once
// The catalog header line: which line names a catalog, the title it gives,
// and the title a catalog file is known by.
#include <optional>
#include <string>

#include "support/FileOf.h"

namespace catalogheader {

// True when the line is a catalog header line: it begins with "LIB".
bool isHeaderLine(const char* line);

// The title a header line names: from after its first double quote to the end
// of the line less the line's last two characters; empty when fewer than three
// characters follow the quote. A header without any quote is named by its text
// after "LIB" and the library number, trimmed; empty when nothing is left.
std::string titleOf(const char* line);

// Reads an open file up to its header line and gives the title the catalog is
// known by, in the list of catalogs and in the search alike: the header's,
// or the file's name for a header without a quote and without words after
// its number (a line that could not be told from any other). Nothing when
// the file holds no header line.
std::optional<std::string> readTitle(FileOf<char>& file, const std::string& fileName);

}  // namespace catalogheader
