#include "support/FileBase.h"

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// Big enough that fread goes straight to the file in large pieces.
constexpr std::size_t kReadBufferSize = 64 * 1024;

constexpr char kCtrlZ = 0x1A;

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
    readPos_ = readEnd_ = 0;
    if (stream_ && access_ == 1) {
        readBuffer_ = new char[kReadBufferSize];
    }
}

int FileBase::isopen() const { return stream_ != nullptr; }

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
    readPos_ = readEnd_ = 0;
}

bool FileBase::refill() {
    if (ended_ || !readBuffer_) return false;
    const std::size_t n = std::fread(readBuffer_, 1, kReadBufferSize, stream_);
    if (n == 0) {
        // A read error ends the file too: a reader that loops until eof()
        // must not spin on a stream that will never give more.
        ended_ = true;
        return false;
    }
    readPos_ = 0;
    readEnd_ = n;
    return true;
}

bool FileBase::readTextLine(char* buffer, int size) {
    if (!stream_ || !readBuffer_ || !buffer || size <= 0) return false;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    std::size_t stored = 0;
    bool lineEnded = false;
    bool fileEnded = false;

    while (stored < room && !lineEnded) {
        if (readPos_ == readEnd_ && !refill()) {
            fileEnded = true;
            break;
        }
        const char* piece = readBuffer_ + readPos_;
        // Each byte gives at most one character, so no more than the room left is looked at.
        std::size_t span = readEnd_ - readPos_;
        if (span > room - stored) span = room - stored;

        if (const void* lf = std::memchr(piece, '\n', span)) {
            span = static_cast<std::size_t>(static_cast<const char*>(lf) - piece) + 1;
            lineEnded = true;
        }
        if (const void* z = std::memchr(piece, kCtrlZ, span)) {
            // Nothing at or after a Ctrl-Z byte is ever read.
            span = static_cast<std::size_t>(static_cast<const char*>(z) - piece);
            lineEnded = false;
            ended_ = true;
            readEnd_ = readPos_ + span;
        }

        char* out = buffer + stored;
        if (!std::memchr(piece, '\r', span)) {
            std::memcpy(out, piece, span);
            stored += span;
        } else {
            for (std::size_t i = 0; i < span; ++i) {
                if (piece[i] != '\r') *out++ = piece[i];
            }
            stored = static_cast<std::size_t>(out - buffer);
        }
        readPos_ += span;
    }

    if (fileEnded) eof_ = true;
    // As fgets: when the file ends before a character is stored, the buffer is left as it was.
    if (stored == 0 && fileEnded) return false;
    buffer[stored] = '\0';
    return true;
}
