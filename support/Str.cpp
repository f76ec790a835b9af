#include "support/Str.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kMax = Str::maxLength;

const char* orEmpty(const char* text) { return text ? text : ""; }

// A text is never taken further than the longest a Str can hold.
std::size_t clampedLength(const char* text) { return strnlen(orEmpty(text), kMax); }

// A zeroed buffer, so that a copy of a string made with spare room copies
// only bytes that were written.
char* allocate(std::size_t bytes) {
    char* buffer = new char[bytes];
    std::memset(buffer, 0, bytes);
    return buffer;
}

}  // namespace

Str::Str() : capacity_(1), buf_(allocate(1)) {}

Str::Str(const char* text) {
    const std::size_t n = clampedLength(text);
    buf_ = allocate(n + 1);
    std::memcpy(buf_, orEmpty(text), n);
    capacity_ = static_cast<pos>(n + 1);
}

Str::Str(int n) {
    if (n < 0) n = 0;
    if (n > maxLength) n = maxLength;
    buf_ = allocate(static_cast<std::size_t>(n) + 1);
    capacity_ = static_cast<pos>(n + 1);
}

Str::Str(const Str& other) : capacity_(other.capacity_), buf_(new char[other.capacity_]) {
    std::memcpy(buf_, other.buf_, static_cast<std::size_t>(capacity_));
}

Str::Str(const char* text, pos length, Borrowed)
    : capacity_(static_cast<pos>(length + 1)), owned_(false), buf_(const_cast<char*>(text)) {}

Str::Str(char* buffer, pos length, Adopted) : capacity_(static_cast<pos>(length + 1)), buf_(buffer) {}

Str::~Str() {
    if (owned_) delete[] buf_;
}

// Every change of value ends in a fresh buffer of the string's own.
void Str::replaceBuffer(char* fresh, std::size_t bytes) {
    if (owned_) delete[] buf_;
    owned_ = true;
    buf_ = fresh;
    capacity_ = static_cast<pos>(bytes);
}

Str& Str::operator=(const Str& other) { return *this = other.buf_; }

Str& Str::operator=(const char* text) {
    // The new buffer is filled before the old one goes, so a text that lies
    // inside this string's own buffer is still readable.
    const std::size_t n = clampedLength(text);
    char* fresh = allocate(n + 1);
    std::memcpy(fresh, orEmpty(text), n);
    replaceBuffer(fresh, n + 1);
    return *this;
}

void Str::clear() {
    replaceBuffer(allocate(1), 1);
}

Str::pos Str::length() const {
    return static_cast<pos>(strnlen(buf_, static_cast<std::size_t>(capacity_)));
}

char Str::at(int i) const {
    if (i < 0 || i >= capacity_) return '\0';
    // Only the first i bytes need looking at: any zero among them ends the text before i.
    if (std::memchr(buf_, '\0', static_cast<std::size_t>(i)) != nullptr) return '\0';
    return buf_[i];
}

Str::pos Str::find(const Str& pattern, int start) const { return find(pattern.buf_, start); }

Str::pos Str::find(const char* pattern, int start) const {
    const std::size_t m = std::strlen(orEmpty(pattern));
    const std::size_t n = static_cast<std::size_t>(length());
    if (m > n || m == 0) return -1;
    if (start < 0) start = 0;
    const std::size_t from = static_cast<std::size_t>(start);
    if (from > n - m) return -1;
    const void* hit = memmem(buf_ + from, n - from, pattern, m);
    if (!hit) return -1;
    return static_cast<pos>(static_cast<const char*>(hit) - buf_);
}

Str Str::mid(int from, int to) const {
    const int n = length();
    if (n == 0) return Str();
    if (from < 0) from = 0;
    if (from >= n) from = n - 1;
    if (to < from) to = from;
    if (to >= n) to = n - 1;
    const int count = to - from + 1;
    Str result(count);
    std::memcpy(result.buf_, buf_ + from, static_cast<std::size_t>(count));
    return result;
}

// strtol reads exactly as atol does, without atol's undefined overflow; the
// result is then cut to the width the caller asked for.
short Str::toint() const { return static_cast<short>(std::strtol(buf_, nullptr, 10)); }

long Str::tolong() const { return static_cast<std::int32_t>(std::strtol(buf_, nullptr, 10)); }

double Str::toreal() const { return std::strtod(buf_, nullptr); }

namespace {

template <class Value>
Str formatted(Value value, const char* format) {
    char scratch[42];
    // The caller's format is trusted as printf trusts it; snprintf keeps the output in bounds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(scratch, sizeof scratch, orEmpty(format), value);
#pragma GCC diagnostic pop
    return Str(scratch);
}

}  // namespace

Str Str::number(short value, const char* format) { return formatted(static_cast<int>(value), format); }
Str Str::number(short value, const Str& format) { return number(value, format.text()); }
Str Str::number(long value, const char* format) { return formatted(value, format); }
Str Str::number(long value, const Str& format) { return number(value, format.text()); }
Str Str::number(double value, const char* format) { return formatted(value, format); }
Str Str::number(double value, const Str& format) { return number(value, format.text()); }

Str& Str::operator+=(const Str& b) { return *this += b.buf_; }

Str& Str::operator+=(const char* b) {
    // One exactly sized buffer per append, as everywhere; b may lie inside this
    // string's own buffer, so it is copied before the old buffer goes.
    const std::size_t n = static_cast<std::size_t>(length());
    std::size_t m = std::strlen(orEmpty(b));
    if (m > kMax - n) m = kMax - n;
    char* fresh = allocate(n + m + 1);
    std::memcpy(fresh, buf_, n);
    std::memcpy(fresh + n, orEmpty(b), m);
    replaceBuffer(fresh, n + m + 1);
    return *this;
}

Str& Str::operator-=(const Str& b) { return *this = *this - b; }
Str& Str::operator-=(const char* b) { return *this = *this - b; }
Str& Str::operator^=(const Str& key) { return *this = *this ^ key; }
Str& Str::operator^=(const char* key) { return *this = *this ^ key; }

const char* Str::classname() const { return "Str"; }

void Str::read(std::istream& in) {
    char scratch[1025];
    scratch[1024] = '\0';
    int count = 0;
    while (count < 1024) {
        char c;
        if (!in.get(c)) break;
        scratch[count++] = c;
        if (c == '\0') break;
    }
    // A stream that ends early yields exactly the characters that were read.
    if (count < 1024) scratch[count] = '\0';
    *this = scratch;
}

void Str::write(std::ostream& out) const {
    for (const char* p = buf_; *p; ++p) out.put(*p);
    out.put('\0');
}

Str operator+(const Str& a, const Str& b) { return a + b.text(); }
Str operator+(const Str& a, const char* b) {
    Str result(a.text());
    result += b;
    return result;
}
Str operator+(const char* a, const Str& b) { return Str(a) + b.text(); }

Str operator-(const Str& a, const Str& b) { return a - b.text(); }
Str operator-(const Str& a, const char* b) {
    const Str::pos at = a.find(b, 0);
    if (at < 0) return Str(a.text());
    const int n = a.length();
    const int m = static_cast<int>(std::strlen(b));
    Str result(n - m);
    char* out = const_cast<char*>(result.text());
    std::memcpy(out, a.text(), static_cast<std::size_t>(at));
    std::memcpy(out + at, a.text() + at + m, static_cast<std::size_t>(n - at - m));
    return result;
}
Str operator-(const char* a, const Str& b) { return Str(a) - b.text(); }

Str operator^(const Str& a, const Str& key) { return a ^ key.text(); }
Str operator^(const Str& a, const char* key) {
    const int n = a.length();
    Str result(n);
    char* out = const_cast<char*>(result.text());
    std::memcpy(out, a.text(), static_cast<std::size_t>(n));
    const char* k = key ? key : "";
    const std::size_t m = std::strlen(k);
    if (m != 0) {
        std::size_t j = 0;
        for (int i = 0; i < n; ++i) {
            out[i] = static_cast<char>(out[i] ^ k[j]);
            if (++j == m) j = 0;
        }
    }
    return result;
}
Str operator^(const char* a, const Str& key) { return Str(a) ^ key.text(); }

namespace {

// strcmp compares as unsigned bytes, as the ordering requires.
int compare(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : ""); }

}  // namespace

int operator==(const Str& a, const Str& b) { return compare(a.text(), b.text()) == 0; }
int operator==(const Str& a, const char* b) { return compare(a.text(), b) == 0; }
int operator==(const char* a, const Str& b) { return compare(a, b.text()) == 0; }
int operator!=(const Str& a, const Str& b) { return compare(a.text(), b.text()) != 0; }
int operator!=(const Str& a, const char* b) { return compare(a.text(), b) != 0; }
int operator!=(const char* a, const Str& b) { return compare(a, b.text()) != 0; }
int operator<(const Str& a, const Str& b) { return compare(a.text(), b.text()) < 0; }
int operator<(const Str& a, const char* b) { return compare(a.text(), b) < 0; }
int operator<(const char* a, const Str& b) { return compare(a, b.text()) < 0; }
int operator<=(const Str& a, const Str& b) { return compare(a.text(), b.text()) <= 0; }
int operator<=(const Str& a, const char* b) { return compare(a.text(), b) <= 0; }
int operator<=(const char* a, const Str& b) { return compare(a, b.text()) <= 0; }
int operator>(const Str& a, const Str& b) { return compare(a.text(), b.text()) > 0; }
int operator>(const Str& a, const char* b) { return compare(a.text(), b) > 0; }
int operator>(const char* a, const Str& b) { return compare(a, b.text()) > 0; }
int operator>=(const Str& a, const Str& b) { return compare(a.text(), b.text()) >= 0; }
int operator>=(const Str& a, const char* b) { return compare(a.text(), b) >= 0; }
int operator>=(const char* a, const Str& b) { return compare(a, b.text()) >= 0; }
