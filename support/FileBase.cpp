#include "support/FileBase.h"

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Big enough that fread goes straight to the file in large pieces.
constexpr std::size_t kReadBufferSize = 64 * 1024;

constexpr char kCtrlZ = 0x1A;

// Behind the buffer's end, for findLineFeed.
constexpr std::size_t kSearchSlack = 16;

// Shared by every file object, as print's formatting buffer always was.
char printBuffer[256];

char* copyName(const char* name) {
    if (!name) return nullptr;
    const std::size_t n = std::strlen(name) + 1;
    // Without memory for the copy the object simply has no name.
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy) std::memcpy(copy, name, n);
    return copy;
}

}  // namespace

FileBase::FileBase(const char* name)
    : access_(0), owner_(1), stream_(nullptr), name_(copyName(name)), eof_(false) {}

FileBase::~FileBase() { close(); }

void FileBase::open(const char* mode) {
    if (!mode) mode = "";
    access_ = std::strchr(mode, 'r') ? 1 : std::strchr(mode, 'w') ? 2 : 0;
    // A stream still present is closed first, so the object reads from the start.
    closestream();
    if (!name_) return;
    // POSIX streams have no text mode: the stream reads bytes, and the
    // DOS text-mode translation is done here on reading.
    stream_ = std::fopen(name_, mode);
    eof_ = false;
    ended_ = false;
    sawZero_ = false;
    readPos_ = readEnd_ = lastPos_ = lastBytes_ = 0;
    if (stream_ && access_ == 1) {
        readBuffer_ = new char[kReadBufferSize + kSearchSlack];
    }
}

int FileBase::hasname() const { return name_ != nullptr; }

// Without a stream there is nothing more to read, so the file counts as ended.
int FileBase::eof() const { return stream_ ? (eof_ ? 1 : 0) : 1; }

void FileBase::close() {
    if (stream_ && owner_) std::fclose(stream_);
    stream_ = nullptr;
    dropReadBuffer();
    std::free(name_);
    name_ = nullptr;
    owner_ = 1;
}

void FileBase::closestream() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    dropReadBuffer();
}

void FileBase::assign(const char* name) {
    close();
    name_ = copyName(name);
    access_ = 0;
    owner_ = 1;
    eof_ = false;
}

std::int32_t FileBase::length() const {
    if (!stream_) return 0;
    if (access_ == 2) std::fflush(stream_);
    struct stat info;
    if (fstat(fileno(stream_), &info) != 0) return 0;
    // Sizes past the 32-bit range are held at its top rather than turned negative.
    return info.st_size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(info.st_size);
}

std::int32_t FileBase::position() const {
    if (!stream_) return 0;
    // The reads go past the stream, so the file's own offset tells.
    const off_t at = lseek(fileno(stream_), 0, SEEK_CUR);
    if (at < 0) return 0;
    return at > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(at);
}

int FileBase::handle() const { return stream_ ? fileno(stream_) : 0; }

void FileBase::print(const char* format, ...) {
    if (!stream_ || access_ != 2 || !format) return;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(printBuffer, sizeof printBuffer, format, arguments);
    va_end(arguments);
    std::fputs(printBuffer, stream_);
}

void FileBase::setowner(int flag) { owner_ = static_cast<std::int16_t>(flag); }

void FileBase::dropReadBuffer() {
    delete[] readBuffer_;
    readBuffer_ = nullptr;
    readPos_ = readEnd_ = lastPos_ = lastBytes_ = 0;
}

namespace {

// DOS text mode over bytes just read, in place: CR bytes are dropped and a
// Ctrl-Z byte ends the text. Returns the length of what is left; *ctrlZ says
// a Ctrl-Z cut it short and *zero that a zero byte stands in it.
//
// Sixteen bytes at a time: a block without CR and Ctrl-Z is stored as it is;
// a CR is squeezed out of the block in its register, so every byte is loaded
// once. The output never runs ahead of the input, and a store reaches no
// further than the block just loaded, so working in place is safe.
std::size_t translate(char* data, std::size_t n, bool* ctrlZ, bool* zero) {
    const char* in = data;
    const char* const end = data + n;
    char* out = data;
    *ctrlZ = false;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i z = _mm_set1_epi8(kCtrlZ);
    const __m128i nul = _mm_setzero_si128();
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m128i zeros = _mm_setzero_si128();
    while (end - in >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i isCr = _mm_cmpeq_epi8(v, cr);
        const __m128i isZ = _mm_cmpeq_epi8(v, z);
        if (_mm_movemask_epi8(isZ) != 0) break;   // the bytes up to it go the plain way
        zeros = _mm_or_si128(zeros, _mm_cmpeq_epi8(v, nul));
        unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(isCr));
        int kept = 16;
        while (crs != 0) {
            // Every byte from the lowest CR on takes its right neighbour's value.
            const int at = __builtin_ctz(crs);
            const __m128i before = _mm_cmplt_epi8(index, _mm_set1_epi8(static_cast<char>(at)));
            v = _mm_or_si128(_mm_and_si128(before, v), _mm_andnot_si128(before, _mm_srli_si128(v, 1)));
            crs = (crs & (crs - 1)) >> 1;
            --kept;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        out += kept;
        in += 16;
    }
    *zero = _mm_movemask_epi8(zeros) != 0;
#else
    *zero = false;
#endif
    for (; in != end; ++in) {
        const char c = *in;
        if (c == kCtrlZ) {
            *ctrlZ = true;
            break;
        }
        if (c == '\r') continue;
        if (c == '\0') *zero = true;
        *out++ = c;
    }
    return static_cast<std::size_t>(out - data);
}

}  // namespace

// Keeps the last piece handed out and the unread rest, moved to the buffer's
// start, and reads more behind them.
bool FileBase::refill() {
    if (ended_ || !readBuffer_) return false;
    const std::size_t keep = readEnd_ - lastPos_;
    if (lastPos_ != 0) {
        std::memmove(readBuffer_, readBuffer_ + lastPos_, keep);
        readPos_ -= lastPos_;
        lastPos_ = 0;
    }
    readEnd_ = keep;
    for (;;) {
        // Straight from the file into the buffer: the stream's own buffer,
        // and the status call that sets it up, would buy nothing here.
        ssize_t got;
        do {
            got = ::read(fileno(stream_), readBuffer_ + keep, kReadBufferSize - keep);
        } while (got < 0 && errno == EINTR);
        const std::size_t n = got > 0 ? static_cast<std::size_t>(got) : 0;
        if (n == 0) {
            // A read error ends the file too: a reader that loops until eof()
            // must not spin on a stream that will never give more.
            ended_ = true;
            return false;
        }
        bool ctrlZ = false;
        bool zero = false;
        const std::size_t left = translate(readBuffer_ + keep, n, &ctrlZ, &zero);
        if (zero) sawZero_ = true;
        if (ctrlZ) ended_ = true;   // nothing at or after a Ctrl-Z byte is ever read
        readEnd_ = keep + left;
        // A line search may look a little past the end: it finds bytes written there.
        std::memset(readBuffer_ + readEnd_, 0, kSearchSlack);
        // A read of CRs only leaves nothing; the file may still hold more.
        if (left != 0 || ended_) return left != 0;
    }
}

// The long way: the piece runs into the buffer's end, or the file is over.
bool FileBase::readPieceAtEnd(std::size_t room, Piece& piece) {
    if (!stream_ || !readBuffer_) {
        piece = {"", 0, 0};
        return false;
    }
    if (room == 0) {
        piece = take(readPos_, 0);
        return true;
    }
    for (;;) {
        const std::size_t available = readEnd_ - readPos_;
        const char* at = readBuffer_ + readPos_;
        const std::size_t span = available < room ? available : room;
        if (const void* lf = span ? std::memchr(at, '\n', span) : nullptr) {
            piece = take(readPos_, static_cast<std::size_t>(static_cast<const char*>(lf) - at) + 1);
            return true;
        }
        if (available >= room) {
            piece = take(readPos_, room);
            return true;
        }
        if (!refill()) break;
    }
    // The file ended while this read was under way, as fgets meets it.
    eof_ = true;
    const std::size_t available = readEnd_ - readPos_;
    if (available != 0) {
        piece = take(readPos_, available);
        return true;
    }
    const char* last = readBuffer_ + lastPos_;
    piece = {last, lastBytes_, sawZero_ ? strnlen(last, lastBytes_) : lastBytes_};
    return false;
}

bool FileBase::readTextLine(char* buffer, int size) {
    if (!stream_ || !readBuffer_ || !buffer || size <= 0) return false;
    // A piece never reaches past the buffer's middle, so a larger room is
    // filled by several pieces, as one fgets call would fill it.
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    std::size_t stored = 0;
    Piece piece;
    do {
        std::size_t want = room - stored;
        if (want > kReadBufferSize / 2) want = kReadBufferSize / 2;
        if (!readPiece(want, piece)) break;
        std::memcpy(buffer + stored, piece.text, piece.bytes);
        stored += piece.bytes;
    } while (stored < room && piece.text[piece.bytes - 1] != '\n' && !eof_);
    // As fgets: when the file ends before a character is stored, the buffer is left as it was.
    if (stored == 0 && eof_) return false;
    buffer[stored] = '\0';
    return true;
}
