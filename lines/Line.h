#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The eight bytes of x as a number that orders as the bytes do.
inline std::uint64_t bigEndian(std::uint64_t x) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(x);
    return x;
}

// One line as a list holds it: its first 32 bytes with capitals made small,
// as four numbers that order as those bytes do (zeros after the end of a
// shorter line); which of those bytes were capitals, one bit each, first byte
// lowest; and where its bytes lie. Two lines no longer than the key are
// ordered by these alone.
struct Line {
    Line() {}   // left as it is: a long list's room is not cleared before it is filled

    static constexpr std::size_t kKeyBytes = 32;

    static Line of(const char* bytes, std::size_t length);
    // The key of the eight bytes from `from`.
    static std::uint64_t keyAt(const char* bytes, std::size_t length, std::size_t from);
    // Eight bytes at once, ASCII capitals made small.
    static std::uint64_t folded8(std::uint64_t x) { return x | (capitals8(x) >> 2); }
    // The high bit of each byte of x that is an ASCII capital.
    static std::uint64_t capitals8(std::uint64_t x) {
        const std::uint64_t ones = 0x0101010101010101ull;
        const std::uint64_t low7 = x & (0x7F * ones);
        const std::uint64_t aboveZ = low7 + (0x7F - 'Z') * ones;   // high bit: above 'Z'
        const std::uint64_t fromA = low7 + (0x80 - 'A') * ones;    // high bit: 'A' or above
        return ~x & (fromA ^ aboveZ) & (0x80 * ones);
    }

    std::string_view text() const { return {bytes, length}; }

    std::uint64_t key[4];
    const char* bytes;
    std::uint32_t length;
    std::uint32_t capitals;
};

using Lines = std::vector<Line>;
