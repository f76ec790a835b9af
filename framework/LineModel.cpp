#include "LineModel.h"
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include "Element.h"

LineModel::LineModel(bool sorted, QObject* parent) : QAbstractListModel(parent), sorted_(sorted) {}

namespace {

unsigned char folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Eight bytes at once, ASCII capitals made small.
std::uint64_t folded8(std::uint64_t x) {
    const std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t low7 = x & (0x7F * ones);
    const std::uint64_t aboveZ = low7 + (0x7F - 'Z') * ones;   // high bit: above 'Z'
    const std::uint64_t fromA = low7 + (0x80 - 'A') * ones;    // high bit: 'A' or above
    const std::uint64_t capital = ~x & (fromA ^ aboveZ) & (0x80 * ones);
    return x | (capital >> 2);
}

std::uint64_t bigEndian(std::uint64_t x) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(x);
    return x;
}

}  // namespace

bool LineModel::lineBefore(const std::string& a, const std::string& b) {
    const char* p = a.data();
    const char* q = b.data();
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, p + i, 8);
        std::memcpy(&y, q + i, 8);
        if (x == y) continue;
        x = folded8(x);
        y = folded8(y);
        if (x != y) return bigEndian(x) < bigEndian(y);
    }
    for (; i < n; ++i) {
        unsigned char x = folded(static_cast<unsigned char>(p[i]));
        unsigned char y = folded(static_cast<unsigned char>(q[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;   // equal without regard to case: the bytes decide (unsigned)
}

int LineModel::add(std::string line) {
    pending_.push_back(std::move(line));
    return count() - 1;
}

void LineModel::clear() {
    beginResetModel();
    lines_.clear();
    pending_.clear();
    endResetModel();
}

int LineModel::merge(int keepRow) {
    if (pending_.empty()) return keepRow;
    if (!sorted_) {
        int first = int(lines_.size());
        beginInsertRows(QModelIndex(), first, first + int(pending_.size()) - 1);
        std::move(pending_.begin(), pending_.end(), std::back_inserter(lines_));
        pending_.clear();
        endInsertRows();
        return keepRow;
    }
    sortPending();
    int moved = keepRow;
    if (keepRow >= 0 && keepRow < int(lines_.size())) {
        // Lines equal to the kept one go after it, as the merge below places them.
        auto before = std::lower_bound(pending_.begin(), pending_.end(), lines_[std::size_t(keepRow)], lineBefore);
        moved = keepRow + int(before - pending_.begin());
    }
    beginResetModel();
    if (lines_.empty()) {
        lines_ = std::move(pending_);
        pending_.clear();
        endResetModel();
        return moved;
    }
    std::vector<std::string> merged;
    merged.reserve(lines_.size() + pending_.size());
    std::merge(std::make_move_iterator(lines_.begin()), std::make_move_iterator(lines_.end()),
               std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()),
               std::back_inserter(merged), lineBefore);
    lines_ = std::move(merged);
    pending_.clear();
    endResetModel();
    return moved;
}

// Ties under lineBefore are lines of the same bytes, so no stable sort is needed.
void LineModel::sortPending() { std::sort(pending_.begin(), pending_.end(), lineBefore); }

const std::string* LineModel::line(int index) const {
    if (index < 0 || index >= int(lines_.size())) return nullptr;
    return &lines_[std::size_t(index)];
}

int LineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

QVariant LineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(lines_.size())) return {};
    if (role == Qt::DisplayRole)
        return layer::displayText(lines_[std::size_t(index.row())]);
    return {};
}
