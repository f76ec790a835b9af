#include "support/FileBase.h"

#include "support/RegularFile.h"

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>


namespace {

// A few dozen lines of a catalog per read of the file.
constexpr std::size_t kReadBufferSize = 64 * 1024;

constexpr char kCtrlZ = 0x1A;

// Behind the buffer's end, for findLineEndOrCr.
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
    // DOS text-mode translation is done here on reading. What is only read
    // must be a regular file: a FIFO or a device would block or never end.
    const bool readOnly = access_ == 1 && !std::strchr(mode, '+');
    stream_ = readOnly ? openRegularFile(name_, "r") : std::fopen(name_, mode);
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

// Keeps the last piece handed out and the unread rest, moved to the buffer's
// start one after the other, and reads more behind them. The bytes stay as the file has them,
// but for a Ctrl-Z, which ends them: CR bytes are dropped as the pieces are
// taken out.
bool FileBase::refill() {
    if (ended_ || !readBuffer_) return false;
    // Whatever lies between them (CRs dropped, the line feed of a CR LF)
    // is gone for good and makes room.
    const std::size_t unread = readEnd_ - readPos_;
    if (lastPos_ != 0) std::memmove(readBuffer_, readBuffer_ + lastPos_, lastBytes_);
    if (readPos_ != lastBytes_) std::memmove(readBuffer_ + lastBytes_, readBuffer_ + readPos_, unread);
    lastPos_ = 0;
    readPos_ = lastBytes_;
    const std::size_t keep = lastBytes_ + unread;
    readEnd_ = keep;
    // Straight from the file into the buffer: the stream's own buffer, and
    // the status call that sets it up, would buy nothing here.
    ssize_t got;
    do {
        got = ::read(fileno(stream_), readBuffer_ + keep, kReadBufferSize - keep);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        // A read error ends the file too: a reader that loops until eof()
        // must not spin on a stream that will never give more.
        ended_ = true;
        return false;
    }
    char* const fresh = readBuffer_ + keep;
    std::size_t n = static_cast<std::size_t>(got);
    if (const void* z = std::memchr(fresh, kCtrlZ, n)) {
        // Nothing at or after a Ctrl-Z byte is ever read.
        n = static_cast<std::size_t>(static_cast<const char*>(z) - fresh);
        ended_ = true;
    }
    if (!sawZero_ && std::memchr(fresh, '\0', n)) sawZero_ = true;
    readEnd_ = keep + n;
    // A line search may look a little past the end: it finds bytes written there.
    std::memset(readBuffer_ + readEnd_, 0, kSearchSlack);
    return n != 0;
}

// The long way: the piece runs into the buffer's end, holds a CR that is not
// part of a CR LF line end, or the file is over.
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
        char* const at = readBuffer_ + readPos_;
        const std::size_t span = available < room ? available : room;
        if (char* special = span ? const_cast<char*>(findLineEndOrCr(at, span)) : nullptr) {
            const std::size_t before = static_cast<std::size_t>(special - at);
            if (*special == '\n') {
                piece = take(readPos_, before + 1);
                return true;
            }
            if (before + 1 < available && special[1] == '\n') {
                piece = takeCrLf(special);
                return true;
            }
            // Any other CR is dropped (one that ends what the buffer holds
            // too, whatever follows it): the characters before it move up
            // over it, and the piece starts one byte later.
            std::memmove(at + 1, at, before);
            ++readPos_;
            continue;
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
