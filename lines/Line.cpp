#include "lines/Line.h"

#include <cstring>

namespace {

// Eight bytes from `from` as they lie, zeros after the end of the line.
std::uint64_t chunkAt(const char* bytes, std::size_t length, std::size_t from) {
    std::uint64_t x = 0;
    if (length >= from + 8) {
        std::memcpy(&x, bytes + from, 8);
    } else if (length > from) {
        std::memcpy(&x, bytes + from, length - from);
    }
    return x;
}

// One bit for each byte's high bit, the byte first in memory lowest.
std::uint32_t highBits(std::uint64_t x) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::uint32_t(((x >> 7) * 0x0102040810204080ull) >> 56);
    } else {
        std::uint32_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= std::uint32_t((x >> (63 - 8 * i)) & 1) << i;
        return bits;
    }
}

}  // namespace

std::uint64_t Line::keyAt(const char* bytes, std::size_t length, std::size_t from) {
    return bigEndian(folded8(chunkAt(bytes, length, from)));
}

Line Line::of(const char* bytes, std::size_t length) {
    Line line;
    line.bytes = bytes;
    line.length = std::uint32_t(length);
    line.capitals = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint64_t x = chunkAt(bytes, length, 8 * i);
        const std::uint64_t capitals = capitals8(x);
        line.key[i] = bigEndian(x | (capitals >> 2));
        line.capitals |= highBits(capitals) << (8 * i);
    }
    return line;
}
