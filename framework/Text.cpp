// Texts are kept as the bytes the program gives; only the display decodes them:
// valid UTF-8 as UTF-8, anything else as Windows-1252. Control characters are
// not drawn.
#include <QString>
#include <cstring>
#include "Element.h"
#include "support/DisplayText.h"

namespace layer {
namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

QString displayText(std::string_view bytes, Breaks breaks) {
    // Most texts are valid UTF-8 already and need no decoded copy of their own.
    const std::string converted = isValidUtf8(bytes) ? std::string() : displayUtf8(bytes);
    const std::string_view utf8 = converted.empty() ? bytes : std::string_view(converted);
    const QString decoded = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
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

std::size_t cutWithoutSplitting(std::string_view bytes, std::size_t maxBytes) {
    if (bytes.size() <= maxBytes) return bytes.size();
    if (!isValidUtf8(bytes)) return maxBytes;
    std::size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
    return n;
}

int copyText(std::string_view bytes, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::size_t n = cutWithoutSplitting(bytes, std::size_t(size - 1));
    if (n) std::memcpy(buffer, bytes.data(), n);   // an empty view may have no bytes at all
    buffer[n] = '\0';
    return int(n);
}

}  // namespace layer
