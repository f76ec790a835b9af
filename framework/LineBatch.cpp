/*
 * Packs a line's bytes into integers whose numeric order is the byte order of the text with
 * capitals made small.
 */
#include "LineBatch.h"
#include <algorithm>
#include <bit>
#include <cstring>

namespace {

std::uint64_t bigEndian(std::uint64_t x) {
    // The first byte must weigh most, so a little-endian load is swapped.
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(x);
    return x;
}

}  // namespace

std::uint64_t LineBatch::keyAt(const char* bytes, std::size_t length, std::size_t from) {
    // Bytes past the end stay zero, which puts "ab" before "abc".
    std::uint64_t x = 0;
    if (length >= from + 8) {
        std::memcpy(&x, bytes + from, 8);
    } else if (length > from) {
        std::memcpy(&x, bytes + from, length - from);
    }
    return bigEndian(folded8(x));
}

LineBatch::Line LineBatch::lineOf(const char* bytes, std::size_t length) {
    return Line(keyAt(bytes, length, 0), keyAt(bytes, length, 8), bytes, length);
}

void LineBatch::add(std::string_view line) { lines_.push_back(lineOf(line.data(), line.size())); }
