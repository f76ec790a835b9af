#pragma once
// Reading the values of a catalog's entry lines as text: the blanks around
// them, runs of digits, upload dates and grouped numbers.
#include <cstddef>
#include <optional>
#include <string_view>

namespace catalogvalue {

// The blanks a catalog's line texts are trimmed of: space, tab, CR and LF.
bool isBlank(char c);
std::string_view trimmed(std::string_view text);

// The value of a run of 1 to maxDigits decimal digits and nothing else.
std::optional<long long> digits(std::string_view text, std::size_t maxDigits);

// The sortable form of an upload date: yyyymmdd, or nothing when the text is
// no date. Two-digit years 70-99 are 19xx, 00-69 20xx.
std::optional<long> sortableDate(std::string_view text);

// The number a count or size text holds (blanks around it, digits grouped
// with ',' or '.' allowed), or nothing.
std::optional<long long> number(std::string_view text);

}  // namespace catalogvalue
