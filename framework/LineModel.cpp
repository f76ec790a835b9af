#include "LineModel.h"
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <system_error>
#include <thread>
#include "Element.h"

LineModel::LineModel(bool sorted, QObject* parent) : QAbstractListModel(parent), sorted_(sorted) {}

namespace {

unsigned char folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

std::uint64_t bigEndian(std::uint64_t x) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(x);
    return x;
}

// Runs work(0) to work(n - 1) side by side: work(0) here, each other on a
// thread of its own, or here too when no thread is to be had.
template <class Work>
void sideBySide(std::size_t n, const Work& work) {
    std::vector<std::thread> helpers;
    std::vector<std::size_t> leftOver;
    helpers.reserve(n);
    for (std::size_t i = 1; i < n; ++i) {
        try {
            helpers.emplace_back([&work, i] { work(i); });
        } catch (const std::system_error&) {
            leftOver.push_back(i);
        }
    }
    work(0);
    for (std::size_t i : leftOver) work(i);
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace

bool LineModel::lineBefore(std::string_view a, std::string_view b) {
    const char* p = a.data();
    const char* q = b.data();
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, p + i, 8);
        std::memcpy(&y, q + i, 8);
        if (x == y) continue;
        x = LineBatch::folded8(x);
        y = LineBatch::folded8(y);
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

namespace {

bool keysBefore(const LineBatch::Line& a, const LineBatch::Line& b) {
    for (int i = 0; i < 4; ++i)
        if (a.key[i] != b.key[i]) return a.key[i] < b.key[i];
    return false;
}

bool sameKeys(const LineBatch::Line& a, const LineBatch::Line& b) {
    return a.key[0] == b.key[0] && a.key[1] == b.key[1] && a.key[2] == b.key[2] && a.key[3] == b.key[3];
}

// Lines of equal keys: -1, 0 or 1 as lineBefore orders them when one of
// them ends within the key, 2 when both are longer and their text decides.
// Within the key a shorter line's key has zeros where the longer one has
// bytes, so equal keys mean bytes equal without regard to case, and zero
// bytes after the end of the shorter line. Lines equal that way and as long
// differ only where one has a capital and the other its small letter; the
// first such byte decides, and a capital is the smaller byte.
int settledByKeys(const LineBatch::Line& a, const LineBatch::Line& b) {
    constexpr std::size_t kKey = LineBatch::kKeyBytes;
    if (a.length > kKey && b.length > kKey) return 2;
    if (a.length != b.length) return a.length < b.length ? -1 : 1;
    const std::uint32_t differ = a.capitals ^ b.capitals;
    if (differ == 0) return 0;
    return (a.capitals & (differ & (~differ + 1))) != 0 ? -1 : 1;
}

// The order of keys, then of settledByKeys; the lines it leaves equal are
// those whose text decides.
bool keyedBefore(const LineBatch::Line& a, const LineBatch::Line& b) {
    if (!sameKeys(a, b)) return keysBefore(a, b);
    const int settled = settledByKeys(a, b);
    return settled == -1;
}

}  // namespace

// Unequal keys order as lineBefore does; equal keys leave it to the lengths
// and capitals within the key, and past it to the text.
bool LineModel::before(const Line& a, const Line& b) {
    if (!sameKeys(a, b)) return keysBefore(a, b);
    const int settled = settledByKeys(a, b);
    if (settled != 2) return settled == -1;
    return lineBefore(text(a), text(b));
}

// Blocks grow with the list, from a page to a megabyte: a short list costs
// little room, a long one few allocations.
const char* LineModel::store(const char* bytes, std::size_t length) {
    if (length == 0) return "";
    if (length > room_) {
        const std::size_t size = std::max(length, std::clamp<std::size_t>(owned_, 4096, std::size_t{1} << 20));
        blocks_.emplace_back(new char[size]);
        free_ = blocks_.back().get();
        room_ = size;
        owned_ += size;
    }
    char* at = free_;
    std::memcpy(at, bytes, length);
    free_ += length;
    room_ -= length;
    return at;
}

int LineModel::add(std::string_view line) {
    const char* bytes = store(line.data(), line.size());
    pending_.push_back(LineBatch::lineOf(bytes, line.size()));
    return count() - 1;
}

// The texts of a long batch usually lie far apart in memory; each is asked
// for a while before it is read, so that the reads overlap.
void LineModel::addAll(const char* const* texts, std::size_t n) {
    constexpr std::size_t kAhead = 48;
    pending_.reserve(pending_.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n && texts[i + kAhead]) __builtin_prefetch(texts[i + kAhead]);
        const char* text = texts[i] ? texts[i] : "";
        const std::size_t length = std::strlen(text);
        pending_.push_back(LineBatch::lineOf(store(text, length), length));
    }
}

void LineModel::addBorrowed(LineBatch& batch) {
    LineBatch::Lines& lines = batch.lines();
    if (pending_.empty()) {
        pending_.swap(lines);
    } else {
        pending_.insert(pending_.end(), lines.begin(), lines.end());
    }
    lines.clear();
}

void LineModel::clear() {
    beginResetModel();
    // The blocks of a long list are given back, not kept for the next fill.
    std::vector<std::unique_ptr<char[]>>().swap(blocks_);
    free_ = nullptr;
    room_ = 0;
    owned_ = 0;
    LineBatch::Lines().swap(lines_);
    LineBatch::Lines().swap(pending_);
    endResetModel();
}

int LineModel::merge(int keepRow) {
    if (pending_.empty()) return keepRow;
    if (!sorted_) {
        int first = int(lines_.size());
        beginInsertRows(QModelIndex(), first, first + int(pending_.size()) - 1);
        lines_.insert(lines_.end(), pending_.begin(), pending_.end());
        pending_.clear();
        endInsertRows();
        return keepRow;
    }
    sortPending();
    const auto lineOrder = [](const Line& a, const Line& b) { return before(a, b); };
    int moved = keepRow;
    if (keepRow >= 0 && keepRow < int(lines_.size())) {
        // Lines equal to the kept one go after it, as the merge below places them.
        auto at = std::lower_bound(pending_.begin(), pending_.end(), lines_[std::size_t(keepRow)], lineOrder);
        moved = keepRow + int(at - pending_.begin());
    }
    beginResetModel();
    if (lines_.empty()) {
        lines_.swap(pending_);
        pending_.clear();
        endResetModel();
        return moved;
    }
    LineBatch::Lines merged;
    merged.reserve(lines_.size() + pending_.size());
    std::merge(lines_.begin(), lines_.end(), pending_.begin(), pending_.end(), std::back_inserter(merged),
               lineOrder);
    lines_.swap(merged);
    pending_.clear();
    endResetModel();
    return moved;
}

// Ties under lineBefore are lines of the same bytes, so no stable sort is
// needed. A long batch is cut into ranges of lines by splitting lines taken
// from a sample, and the ranges are sorted side by side, each on a thread of
// its own; laid end to end they are in order, so nothing is merged after.
// Which range each line belongs to, and where it goes, is worked out side by
// side too, each thread for its own part of the batch.
void LineModel::sortPending() {
    constexpr std::size_t kSideBySideFrom = 16384;
    constexpr std::size_t kSamplePerRange = 32;
    const std::size_t n = pending_.size();
    const std::size_t ranges = std::min<std::size_t>(std::thread::hardware_concurrency(), 8);
    if (n < kSideBySideFrom || ranges < 2) {
        sortLines(pending_.data(), pending_.data() + n);
        return;
    }
    std::vector<Line> sample;
    const std::size_t taken = ranges * kSamplePerRange;
    sample.reserve(taken);
    for (std::size_t i = 0; i < taken; ++i) sample.push_back(pending_[i * (n / taken)]);
    const auto order = [](const Line& a, const Line& b) { return before(a, b); };
    std::sort(sample.begin(), sample.end(), order);
    std::vector<Line> splitters;
    for (std::size_t r = 1; r < ranges; ++r) splitters.push_back(sample[r * kSamplePerRange]);

    // Part p of the batch is [p * n / parts, (p + 1) * n / parts).
    const std::size_t parts = ranges;
    const auto partStart = [n, parts](std::size_t p) { return p * n / parts; };
    std::vector<std::uint8_t> rangeOf(n);
    std::vector<std::size_t> place(parts * ranges, 0);   // part p's lines of range r: from place[p * ranges + r]
    sideBySide(parts, [&](std::size_t p) {
        std::size_t* counts = place.data() + p * ranges;
        for (std::size_t i = partStart(p), end = partStart(p + 1); i < end; ++i) {
            const auto r = std::upper_bound(splitters.begin(), splitters.end(), pending_[i], order) - splitters.begin();
            rangeOf[i] = std::uint8_t(r);
            ++counts[r];
        }
    });
    std::vector<std::size_t> start(ranges + 1, 0);
    for (std::size_t r = 0, at = 0; r < ranges; ++r) {
        start[r] = at;
        for (std::size_t p = 0; p < parts; ++p) {
            const std::size_t count = place[p * ranges + r];
            place[p * ranges + r] = at;
            at += count;
        }
        start[r + 1] = at;
    }
    LineBatch::Lines spread(n);
    sideBySide(parts, [&](std::size_t p) {
        std::size_t* next = place.data() + p * ranges;
        for (std::size_t i = partStart(p), end = partStart(p + 1); i < end; ++i) spread[next[rangeOf[i]]++] = pending_[i];
    });
    sideBySide(ranges, [&](std::size_t r) { sortLines(spread.data() + start[r], spread.data() + start[r + 1]); });
    pending_.swap(spread);
}

// By what each line's entry holds first; the lines longer than the key that
// share it are then sorted by the next sixteen bytes, and so on, so that the
// text of a line is read once for each sixteen bytes it shares with others,
// not once for every comparison, and the text of a line no longer than the
// key is not read at all.
void LineModel::sortLines(Line* first, Line* last) {
    std::sort(first, last, [](const Line& a, const Line& b) { return keyedBefore(a, b); });
    for (Line* run = first; run != last;) {
        Line* end = run + 1;
        while (end != last && !keyedBefore(*run, *end)) ++end;
        if (end - run > 1 && run->length > LineBatch::kKeyBytes) settleRun(run, end, LineBatch::kKeyBytes);
        run = end;
    }
}

// The lines of [first, last) are equal without regard to case in their first
// `depth` bytes, as far as they go.
void LineModel::settleRun(Line* first, Line* last, std::size_t depth) {
    constexpr std::ptrdiff_t kFewLines = 16;
    constexpr std::size_t kDeepest = 256;   // beyond: one sort by the whole text, and no deeper calls
    const std::ptrdiff_t n = last - first;
    if (n < 2) return;
    const auto whole = [](const Line& a, const Line& b) { return lineBefore(text(a), text(b)); };
    // A line that ends within the bytes compared so far has no next bytes:
    // its place among lines equal that far is left to the whole text.
    bool allLonger = n >= kFewLines && depth < kDeepest;
    for (Line* line = first; allLonger && line != last; ++line) allLonger = line->length > depth;
    if (!allLonger) {
        std::sort(first, last, whole);
        return;
    }
    struct Keyed {
        std::uint64_t key[2];
        Line line;
    };
    std::vector<Keyed> keyed(static_cast<std::size_t>(n));
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const Line& line = first[i];
        keyed[std::size_t(i)] = {{LineBatch::keyAt(line.bytes, line.length, depth),
                                  LineBatch::keyAt(line.bytes, line.length, depth + 8)},
                                 line};
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.key[0] != b.key[0] ? a.key[0] < b.key[0] : a.key[1] < b.key[1];
    });
    for (std::ptrdiff_t i = 0; i < n; ++i) first[i] = keyed[std::size_t(i)].line;
    std::vector<std::ptrdiff_t> runEnds;
    for (std::ptrdiff_t i = 1; i < n; ++i) {
        const Keyed& a = keyed[std::size_t(i - 1)];
        const Keyed& b = keyed[std::size_t(i)];
        if (a.key[0] != b.key[0] || a.key[1] != b.key[1]) runEnds.push_back(i);
    }
    runEnds.push_back(n);
    std::vector<Keyed>().swap(keyed);   // not held while the runs are sorted
    std::ptrdiff_t run = 0;
    for (const std::ptrdiff_t end : runEnds) {
        settleRun(first + run, first + end, depth + 16);
        run = end;
    }
}

std::optional<std::string_view> LineModel::line(int index) const {
    if (index < 0 || index >= int(lines_.size())) return std::nullopt;
    return text(lines_[std::size_t(index)]);
}

int LineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

QModelIndex LineModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || row >= int(lines_.size()) || column != 0 || parent.isValid()) return {};
    return createIndex(row, column);
}

// Only the lines on screen are asked for, so only they are decoded.
QVariant LineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(lines_.size())) return {};
    if (role == Qt::DisplayRole) return layer::displayText(text(lines_[std::size_t(index.row())]));
    return {};
}
