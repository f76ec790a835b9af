// Texts are kept as the bytes the program gives; only the display decodes them:
// valid UTF-8 as UTF-8, anything else as Windows-1252. Control characters are
// not drawn.
#include <QString>
#include <cstring>
#include "Element.h"

namespace layer {
namespace {

// Windows-1252 in 0x80..0x9F; the five unassigned bytes keep their C1 codes
// (and so are not drawn).
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t sequenceAt(const unsigned char* s, std::size_t n, std::size_t i) {
    unsigned char c = s[i];
    if (c < 0x80) return 1;
    std::size_t len;
    char32_t min;
    if (c >= 0xC2 && c <= 0xDF) { len = 2; min = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; min = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; min = 0x10000; }
    else return 0;
    if (i + len > n) return 0;
    char32_t cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

static bool isValidUtf8(const std::string& bytes) {
    auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        std::size_t len = sequenceAt(s, n, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

QString displayText(const std::string& bytes, Breaks breaks) {
    QString decoded;
    if (isValidUtf8(bytes)) {
        decoded = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    } else {
        decoded.reserve(qsizetype(bytes.size()));
        for (unsigned char c : bytes)
            decoded.append(c >= 0x80 && c <= 0x9F ? QChar(kCp1252High[c - 0x80]) : QChar(c));
    }
    QString shown;
    shown.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        QChar c = decoded[i];
        if (breaks == Breaks::LineFeed && c == u'\n') shown.append(c);
        else if (breaks == Breaks::CarriageReturnLineFeed && c == u'\r' && i + 1 < decoded.size() &&
                 decoded[i + 1] == u'\n') {
            shown.append(u'\n');
            ++i;
        } else if (!isControl(c.unicode())) shown.append(c);
    }
    return shown;
}

std::size_t cutWithoutSplitting(const std::string& bytes, std::size_t maxBytes) {
    if (bytes.size() <= maxBytes) return bytes.size();
    if (!isValidUtf8(bytes)) return maxBytes;
    std::size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
    return n;
}

int copyText(const std::string& bytes, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::size_t n = cutWithoutSplitting(bytes, std::size_t(size - 1));
    std::memcpy(buffer, bytes.data(), n);
    buffer[n] = '\0';
    return int(n);
}

}  // namespace layer
