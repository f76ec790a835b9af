/*
 * Turns bytes of uncertain encoding into UTF-8. The text is first checked whole, sequence by
 * sequence, and returned unchanged if it passes. One bad sequence sends all of it through the
 * byte-by-byte conversion, so well-formed multibyte sequences elsewhere in that text are converted
 * as single bytes too.
 */
#include "support/DisplayText.h"

namespace {

// Windows-1252 in 0x80..0x9F.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t sequenceAt(const unsigned char* s, std::size_t n, std::size_t i) {
    const unsigned char c = s[i];
    if (c < 0x80) return 1;
    std::size_t len;
    char32_t min;
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so no branch
    // accepts them.
    if (c >= 0xC2 && c <= 0xDF) { len = 2; min = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; min = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; min = 0x10000; }
    else return 0;
    if (i + len > n) return 0;
    // Keeps the lead byte's payload bits. For E2 82 AC, len is 3 and the mask 0x0F: cp goes 0x2,
    // 0x82, 0x20AC.
    char32_t cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // min rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Three bytes are enough here: the largest value passed in is 0x2122, from the table.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        // Plain ASCII is most of every catalog: skip it without decoding.
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = sequenceAt(s, n, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string displayUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        // Outside 0x80..0x9F the byte is its own code point: E9 becomes U+00E9, written C3 A9.
        appendUtf8(out, c >= 0x80 && c <= 0x9F ? kCp1252High[c - 0x80] : c);
    }
    return out;
}
