#include "lines/LineList.h"
#include <algorithm>
#include <cstring>
#include <iterator>
#include "lines/LineOrder.h"

void LineList::settle() const {
    if (!filling_) return;
    filling_->finish();
    filling_.reset();
}

// Blocks grow with the list, from a page to a megabyte: a short list costs
// little room, a long one few allocations.
const char* LineList::store(const char* bytes, std::size_t length) {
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

int LineList::add(std::string_view line) {
    settle();
    const char* bytes = store(line.data(), line.size());
    pending_.push_back(Line::of(bytes, line.size()));
    pendingInOrder_ = false;
    return count() - 1;
}

// The texts of a long batch usually lie far apart in memory; each is asked
// for a while before it is read, so that the reads overlap.
void LineList::addAll(const char* const* texts, std::size_t n) {
    constexpr std::size_t kAhead = 48;
    settle();
    if (n > 0) pendingInOrder_ = false;
    pending_.reserve(pending_.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n && texts[i + kAhead]) __builtin_prefetch(texts[i + kAhead]);
        const char* text = texts[i] ? texts[i] : "";
        const std::size_t length = std::strlen(text);
        pending_.push_back(Line::of(store(text, length), length));
    }
}

void LineList::addBorrowed(LineBatch& batch) {
    settle();
    const bool inOrder = batch.inOrder();
    if (pending_.empty() && batch.size() > 0) {
        // The batch's runs are merged while the list goes on.
        filling_ = batch.fill(pending_);
        pendingInOrder_ = inOrder;
        return;
    }
    Lines lines = batch.take();
    if (lines.empty()) return;
    if (pending_.empty()) {
        pending_.swap(lines);
        pendingInOrder_ = inOrder;
    } else {
        pending_.insert(pending_.end(), lines.begin(), lines.end());
        pendingInOrder_ = false;
    }
}

void LineList::clear() {
    settle();
    // The blocks of a long list are given back, not kept for the next fill.
    std::vector<std::unique_ptr<char[]>>().swap(blocks_);
    free_ = nullptr;
    room_ = 0;
    owned_ = 0;
    Lines().swap(lines_);
    Lines().swap(pending_);
    pendingInOrder_ = false;
}

int LineList::merge(int keepRow) {
    if (pending_.empty()) return keepRow;
    // Lines merged in order into an empty list are not read here: their
    // reader lays out their rows while the filling goes on.
    if (!(sorted_ && pendingInOrder_ && lines_.empty())) settle();
    if (!sorted_) {
        lines_.insert(lines_.end(), pending_.begin(), pending_.end());
        pending_.clear();
        pendingInOrder_ = false;
        return keepRow;
    }
    if (!pendingInOrder_) LineOrder::sortSideBySide(pending_);
    pendingInOrder_ = false;
    const auto lineOrder = [](const Line& a, const Line& b) { return LineOrder::before(a, b); };
    int moved = keepRow;
    if (keepRow >= 0 && keepRow < int(lines_.size())) {
        // Lines equal to the kept one go after it, as the merge below places them.
        auto at = std::lower_bound(pending_.begin(), pending_.end(), lines_[std::size_t(keepRow)], lineOrder);
        moved = keepRow + int(at - pending_.begin());
    }
    if (lines_.empty()) {
        lines_.swap(pending_);
        pending_.clear();
        return moved;
    }
    Lines merged;
    merged.reserve(lines_.size() + pending_.size());
    std::merge(lines_.begin(), lines_.end(), pending_.begin(), pending_.end(), std::back_inserter(merged),
               lineOrder);
    lines_.swap(merged);
    pending_.clear();
    return moved;
}

std::optional<std::string_view> LineList::line(int index) const {
    if (index < 0 || index >= int(lines_.size())) return std::nullopt;
    settle();
    return lines_[std::size_t(index)].text();
}

std::string_view LineList::shown(std::size_t index) const {
    if (filling_ && pending_.empty()) {
        filling_->waitFor(index);
    } else {
        settle();
    }
    return lines_[index].text();
}
