#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A named file behind a buffered stream. Mode "r" reads in DOS text mode:
// CR bytes are dropped and a Ctrl-Z byte ends the file.
class FileBase {
public:
    explicit FileBase(const char* name);
    ~FileBase();
    FileBase(const FileBase&) = delete;
    FileBase& operator=(const FileBase&) = delete;

    void open(const char* mode = "r");
    int isopen() const { return stream_ != nullptr; }
    int hasname() const;
    int eof() const;
    void close();
    void closestream();
    void assign(const char* name);
    std::int32_t length() const;
    // How many bytes of the file the stream has taken in so far (held at the
    // 32-bit top, as length() is); 0 when there is no stream.
    std::int32_t position() const;
    int handle() const;
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void setowner(int flag);
    const char* name() const { return name_; }

    // One read of a line, as fgets would store it, seen where it lies in the
    // read buffer instead of copied out.
    struct Piece {
        const char* text;     // the bytes read; not zero-terminated
        std::size_t bytes;    // how many were read
        std::size_t length;   // the characters before a zero byte: the C text's length
    };

    // Reads the next piece of at most `room` characters (up to and including
    // a line feed) from a stream opened with mode "r", as fgets does. Returns
    // false when the file had ended before a character was read; the
    // indicator is then set and `piece` is the last piece read again (no
    // characters when there was none). The text stays valid until the next
    // read, a failed one included.
    bool readPiece(std::size_t room, Piece& piece);

protected:
    // Reads like fgets(buffer, size, stream) in text mode; returns false when
    // nothing was stored because the file had ended (the indicator is then set).
    bool readTextLine(char* buffer, int size);
    std::int16_t access_;

private:
    bool readPieceAtEnd(std::size_t room, Piece& piece);
    bool refill();
    void dropReadBuffer();
    Piece take(std::size_t at, std::size_t bytes);
    Piece takeCrLf(char* cr);

    std::int16_t owner_;
    std::FILE* stream_;
    char* name_;
    bool eof_;

    // Mode "r" reads through a buffer of its own, where the text-mode
    // translation happens as the pieces are taken out; ended_ says the file
    // has no more bytes to give (its end, a Ctrl-Z byte or a read error). The
    // last piece handed out starts at lastPos_ and survives a refill, which
    // moves it to the buffer's start with the unread rest.
    char* readBuffer_ = nullptr;
    std::size_t readPos_ = 0;
    std::size_t readEnd_ = 0;
    std::size_t lastPos_ = 0;
    std::size_t lastBytes_ = 0;
    bool ended_ = false;
    // Set once a zero byte has been read: until then a piece's C text is all of it.
    bool sawZero_ = false;
};

// The first line feed or CR among the `span` bytes at `at`, or null. Lines
// are short, and sixteen bytes at a time in place beat a call per line; a
// search may look up to 15 bytes past the span, which the read buffer keeps
// as spare room behind its end.
inline const char* findLineEndOrCr(const char* at, std::size_t span) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (std::size_t i = 0; i < span; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
        const unsigned hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
        if (hits != 0) {
            const std::size_t k = i + static_cast<std::size_t>(__builtin_ctz(hits));
            return k < span ? at + k : nullptr;
        }
    }
    return nullptr;
#else
    for (std::size_t i = 0; i < span; ++i) {
        if (at[i] == '\n' || at[i] == '\r') return at + i;
    }
    return nullptr;
#endif
}

// A line ending in CR LF: the CR becomes the line feed, so the line lies in
// one piece, and the file's own line feed behind it is passed over.
inline FileBase::Piece FileBase::takeCrLf(char* cr) {
    *cr = '\n';
    const Piece piece = take(readPos_, static_cast<std::size_t>(cr - (readBuffer_ + readPos_)) + 1);
    ++readPos_;
    return piece;
}

inline FileBase::Piece FileBase::take(std::size_t at, std::size_t bytes) {
    lastPos_ = at;
    lastBytes_ = bytes;
    readPos_ = at + bytes;
    const char* text = readBuffer_ + at;
    return {text, bytes, sawZero_ ? strnlen(text, bytes) : bytes};
}

// Most pieces are whole lines already in the buffer, ending in LF or CR LF:
// one search finds them. The rest (a line cut by the buffer's end, a CR
// elsewhere, the file's end) go the long way. More than the room must be at
// hand, so that the byte after a CR can be looked at.
inline bool FileBase::readPiece(std::size_t room, Piece& piece) {
    if (room != 0 && readEnd_ - readPos_ > room) {
        char* const at = readBuffer_ + readPos_;
        const char* special = findLineEndOrCr(at, room);
        if (!special) {
            piece = take(readPos_, room);
            return true;
        }
        if (*special == '\n') {
            piece = take(readPos_, static_cast<std::size_t>(special - at) + 1);
            return true;
        }
        if (special[1] == '\n') {
            piece = takeCrLf(const_cast<char*>(special));
            return true;
        }
    }
    return readPieceAtEnd(room, piece);
}
