/*
 * Turns the text fields of catalog entries into numbers that can be compared, answering with
 * nothing when a text does not fit. sortableDate trims its text, splits it into three views and
 * reads the numeric ones through digits. number trims too but runs its own digit loop, since it
 * has to step over grouping marks. No state is kept between calls, and views point into the
 * caller's text.
 */
#include "catalog/CatalogValues.h"

namespace catalogvalue {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                               "jul", "aug", "sep", "oct", "nov", "dec"};

int monthByName(std::string_view text) {
    // Guards the three reads below; letters after the third are ignored, so "March" gives 3 like
    // "mar".
    if (text.size() < 3) return 0;
    for (int m = 0; m < 12; ++m) {
        bool same = true;
        for (int i = 0; i < 3 && same; ++i) same = lower(text[static_cast<std::size_t>(i)]) == kMonths[m][i];
        if (same) return m + 1;
    }
    return 0;
}

}  // namespace

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// maxDigits is also the guard against overflow: up to 18 digits fit a long long.
std::optional<long long> digits(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<long> sortableDate(std::string_view text) {
    text = trimmed(text);
    // Three parts split by '-', '/', '.' or a blank.
    std::string_view parts[3];
    char separator = 0;
    std::size_t n = 0, start = 0;
    // Runs one step past the last character so that the end of the text closes the last part.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const char c = end ? 0 : text[i];
        if (end || c == '-' || c == '/' || c == '.' || c == ' ') {
            if (n == 3) return std::nullopt;
            parts[n++] = text.substr(start, i - start);
            if (!end && !separator) separator = c;
            start = i + 1;
        }
    }
    if (n != 3) return std::nullopt;
    // An unreadable month or day becomes -1, which the range check below refuses.
    auto part = [](std::string_view p) { return static_cast<long>(digits(p, 4).value_or(-1)); };
    long year, month, day;
    std::string_view yearText;
    if (parts[0].size() == 4) {   // 1993-03-24
        yearText = parts[0];
        month = part(parts[1]);
        day = part(parts[2]);
    } else if (const int named = monthByName(parts[1])) {   // 24-Mar-93
        day = part(parts[0]);
        month = named;
        yearText = parts[2];
    } else if (separator == '.') {   // 24.03.93
        day = part(parts[0]);
        month = part(parts[1]);
        yearText = parts[2];
    } else {   // 03/24/93, 03-24-93
        month = part(parts[0]);
        day = part(parts[1]);
        yearText = parts[2];
    }
    year = part(yearText);
    if (yearText.size() == 2) year += year >= 70 ? 1900 : 2000;
    else if (yearText.size() != 4) return std::nullopt;
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    // 24 March 1993 gives 19930000 + 300 + 24 = 19930324, so numeric order is date order.
    return year * 10000 + month * 100 + day;
}

std::optional<long long> number(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    long long value = 0;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            // Counts digits, not marks; leading zeros count too.
            if (++count > 18) return std::nullopt;
            value = value * 10 + (c - '0');
        } else if ((c == ',' || c == '.') && i > 0 && i + 1 < text.size() && isDigit(text[i - 1]) &&
                   isDigit(text[i + 1])) {
            // Group sizes are not checked: "1,234" and "12,34" both give 1234, while "1,,2" is
            // refused.
            continue;
        } else {
            return std::nullopt;
        }
    }
    return value;
}

}  // namespace catalogvalue
