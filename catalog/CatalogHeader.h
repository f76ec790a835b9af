#pragma once
#include <string>

namespace catalogheader {

// True when the line is a catalog header line: it begins with "LIB".
bool isHeaderLine(const char* line);

// The title a header line names: from after its first double quote to the end
// of the line less the line's last two characters; empty when fewer than three
// characters follow the quote. A header without any quote is named by its text
// after "LIB" and the library number, trimmed; empty when nothing is left.
std::string titleOf(const char* line);

}  // namespace catalogheader
