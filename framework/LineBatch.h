#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>
#include "BulkAllocator.h"

// Lines gathered for a list box before they go to it in one step (see
// TListBox::AddLines). A batch keeps no bytes of its own: each line is a view
// of bytes its gatherer keeps, and the list that takes the batch goes on
// reading them there. Each line's sort key is taken as it is added, while its
// bytes are still at hand, so that the list's sort does not fetch them again.
class LineBatch {
public:
    void reserve(std::size_t lines) { lines_.reserve(lines); }
    void add(std::string_view line);
    std::size_t size() const { return lines_.size(); }
    void clear() { lines_.clear(); }

    static constexpr std::size_t kKeyBytes = 32;

    // One line as a list holds it: its first 32 bytes with capitals made
    // small, as four numbers that order as those bytes do (zeros after the
    // end of a shorter line); which of those bytes were capitals, one bit
    // each, first byte lowest; and where its bytes lie. Two lines no longer
    // than the key are ordered by these alone.
    struct Line {
        Line() {}   // left as it is: a long list's room is not cleared before it is filled
        std::uint64_t key[4];
        const char* bytes;
        std::uint32_t length;
        std::uint32_t capitals;
    };
    static Line lineOf(const char* bytes, std::size_t length);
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

    using Lines = std::vector<Line, BulkAllocator<Line>>;
    Lines& lines() { return lines_; }

private:
    Lines lines_;
};
