#pragma once
#include <cstddef>
#include <cstdint>
#include "StreamObject.h"

// The program's dynamic text string: a zero-terminated text in an exactly sized
// heap buffer of its own. Positions and lengths are 16-bit; a Str never holds
// more than maxLength characters (longer results keep their first maxLength).
// Comparison and search are byte-exact. A null text argument counts as "".
class Str : public StreamObject {
public:
    using pos = std::int16_t;
    static constexpr int maxLength = 32766;

    Str();
    Str(const char* text);
    explicit Str(int n);            // empty, room for n characters (negative counts as 0)
    Str(const Str& other);
    ~Str();

    // A Str whose characters lie in storage it does not own: `text` holds
    // `length` characters (none of them zero) and a zero byte, and outlives
    // the Str. It reads like any other; a copy gets a buffer of its own, and
    // so does the Str itself at its next change of value. Many strings can
    // share one block this way, released by its owner in one step.
    struct Borrowed {};
    Str(const char* text, pos length, Borrowed);
    // A Str that takes over `buffer`, made with new char[]: its first
    // `length` characters (none of them zero) and a zero byte are the text;
    // `capacity` becomes `length` + 1, and whatever the block holds behind
    // that is left alone until the Str frees the whole block.
    struct Adopted {};
    Str(char* buffer, pos length, Adopted);

    Str& operator=(const Str& other);
    Str& operator=(const char* text);
    void clear();

    pos length() const;
    const char* text() const { return buf_; }
    pos capacity() const { return capacity_; }
    char at(int i) const;
    pos find(const Str& pattern, int start = 0) const;
    pos find(const char* pattern, int start = 0) const;
    Str mid(int from, int to) const;
    short toint() const;
    long tolong() const;
    double toreal() const;

    static Str number(short value, const char* format = "%d");
    static Str number(short value, const Str& format);
    static Str number(long value, const char* format = "%ld");
    static Str number(long value, const Str& format);
    static Str number(double value, const char* format = "%f");
    static Str number(double value, const Str& format);

    Str& operator+=(const Str& b);
    Str& operator+=(const char* b);
    Str& operator-=(const Str& b);
    Str& operator-=(const char* b);
    Str& operator^=(const Str& key);
    Str& operator^=(const char* key);

    const char* classname() const override;
    void read(std::istream& in) override;
    void write(std::ostream& out) const override;

private:
    void replaceBuffer(char* fresh, std::size_t bytes);

    pos capacity_;
    // False for a borrowed text, which is never freed here.
    bool owned_ = true;
    char* buf_;
};

Str operator+(const Str& a, const Str& b);
Str operator+(const Str& a, const char* b);
Str operator+(const char* a, const Str& b);
Str operator-(const Str& a, const Str& b);
Str operator-(const Str& a, const char* b);
Str operator-(const char* a, const Str& b);
Str operator^(const Str& a, const Str& key);
Str operator^(const Str& a, const char* key);
Str operator^(const char* a, const Str& key);

// Each returns 1 when the relation holds, else 0 (strcmp order, unsigned bytes).
int operator==(const Str& a, const Str& b);
int operator==(const Str& a, const char* b);
int operator==(const char* a, const Str& b);
int operator!=(const Str& a, const Str& b);
int operator!=(const Str& a, const char* b);
int operator!=(const char* a, const Str& b);
int operator<(const Str& a, const Str& b);
int operator<(const Str& a, const char* b);
int operator<(const char* a, const Str& b);
int operator<=(const Str& a, const Str& b);
int operator<=(const Str& a, const char* b);
int operator<=(const char* a, const Str& b);
int operator>(const Str& a, const Str& b);
int operator>(const Str& a, const char* b);
int operator>(const char* a, const Str& b);
int operator>=(const Str& a, const Str& b);
int operator>=(const Str& a, const char* b);
int operator>=(const char* a, const Str& b);
