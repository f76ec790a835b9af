#include "lines/LineOrder.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include "lines/ThreadStart.h"

namespace {

unsigned char folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// How many threads a long sort or merge is shared among.
std::size_t sharers() { return std::min<std::size_t>(std::thread::hardware_concurrency(), 8); }

constexpr std::size_t kSideBySideFrom = 16384;   // lines; fewer are not worth the threads

}  // namespace

void LineOrder::sideBySide(std::size_t n, const std::function<void(std::size_t)>& work) {
    std::vector<std::thread> helpers;
    std::vector<std::size_t> leftOver;
    helpers.reserve(n);
    for (std::size_t i = 1; i < n; ++i) {
        try {
            helpers.push_back(ThreadStart::start([&work, i] { work(i); }));
        } catch (const std::system_error&) {
            leftOver.push_back(i);
        }
    }
    if (n > 0) work(0);
    for (std::size_t i : leftOver) work(i);
    for (std::thread& helper : helpers) helper.join();
}

bool LineOrder::lineBefore(std::string_view a, std::string_view b) {
    const char* p = a.data();
    const char* q = b.data();
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, p + i, 8);
        std::memcpy(&y, q + i, 8);
        if (x == y) continue;
        x = Line::folded8(x);
        y = Line::folded8(y);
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

bool keysBefore(const Line& a, const Line& b) {
    for (int i = 0; i < 4; ++i)
        if (a.key[i] != b.key[i]) return a.key[i] < b.key[i];
    return false;
}

bool sameKeys(const Line& a, const Line& b) {
    return a.key[0] == b.key[0] && a.key[1] == b.key[1] && a.key[2] == b.key[2] && a.key[3] == b.key[3];
}

// Lines of equal keys: -1, 0 or 1 as lineBefore orders them when one of
// them ends within the key, 2 when both are longer and their text decides.
// Within the key a shorter line's key has zeros where the longer one has
// bytes, so equal keys mean bytes equal without regard to case, and zero
// bytes after the end of the shorter line. Lines equal that way and as long
// differ only where one has a capital and the other its small letter; the
// first such byte decides, and a capital is the smaller byte.
int settledByKeys(const Line& a, const Line& b) {
    constexpr std::size_t kKey = Line::kKeyBytes;
    if (a.length > kKey && b.length > kKey) return 2;
    if (a.length != b.length) return a.length < b.length ? -1 : 1;
    const std::uint32_t differ = a.capitals ^ b.capitals;
    if (differ == 0) return 0;
    return (a.capitals & (differ & (~differ + 1))) != 0 ? -1 : 1;
}

// The order of keys, then of settledByKeys; the lines it leaves equal are
// those whose text decides.
bool keyedBefore(const Line& a, const Line& b) {
    if (!sameKeys(a, b)) return keysBefore(a, b);
    const int settled = settledByKeys(a, b);
    return settled == -1;
}

}  // namespace

// Unequal keys order as lineBefore does; equal keys leave it to the lengths
// and capitals within the key, and past it to the text.
bool LineOrder::before(const Line& a, const Line& b) {
    if (!sameKeys(a, b)) return keysBefore(a, b);
    const int settled = settledByKeys(a, b);
    if (settled != 2) return settled == -1;
    return lineBefore(a.text(), b.text());
}

// Ties under lineBefore are lines of the same bytes, so no stable sort is
// needed. A long batch is cut into ranges of lines by splitting lines taken
// from a sample, and the ranges are sorted side by side, each on a thread of
// its own; laid end to end they are in order, so nothing is merged after.
// Which range each line belongs to, and where it goes, is worked out side by
// side too, each thread for its own part of the batch.
void LineOrder::sortSideBySide(Lines& lines) {
    constexpr std::size_t kSamplePerRange = 32;
    const std::size_t n = lines.size();
    const std::size_t ranges = sharers();
    if (n < kSideBySideFrom || ranges < 2) {
        sort(lines.data(), lines.data() + n);
        return;
    }
    std::vector<Line> sample;
    const std::size_t taken = ranges * kSamplePerRange;
    sample.reserve(taken);
    for (std::size_t i = 0; i < taken; ++i) sample.push_back(lines[i * (n / taken)]);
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
            const auto r = std::upper_bound(splitters.begin(), splitters.end(), lines[i], order) - splitters.begin();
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
    Lines spread(n);
    sideBySide(parts, [&](std::size_t p) {
        std::size_t* next = place.data() + p * ranges;
        for (std::size_t i = partStart(p), end = partStart(p + 1); i < end; ++i) spread[next[rangeOf[i]]++] = lines[i];
    });
    sideBySide(ranges, [&](std::size_t r) { sort(spread.data() + start[r], spread.data() + start[r + 1]); });
    lines.swap(spread);
}

// By what each line's entry holds first; the lines longer than the key that
// share it are then sorted by the next sixteen bytes, and so on, so that the
// text of a line is read once for each sixteen bytes it shares with others,
// not once for every comparison, and the text of a line no longer than the
// key is not read at all.
void LineOrder::sort(Line* first, Line* last) {
    std::sort(first, last, [](const Line& a, const Line& b) { return keyedBefore(a, b); });
    for (Line* run = first; run != last;) {
        Line* end = run + 1;
        while (end != last && !keyedBefore(*run, *end)) ++end;
        if (end - run > 1 && run->length > Line::kKeyBytes) settleRun(run, end, Line::kKeyBytes);
        run = end;
    }
}

// The lines of [first, last) are equal without regard to case in their first
// `depth` bytes, as far as they go.
void LineOrder::settleRun(Line* first, Line* last, std::size_t depth) {
    constexpr std::ptrdiff_t kFewLines = 16;
    constexpr std::size_t kDeepest = 256;   // beyond: one sort by the whole text, and no deeper calls
    const std::ptrdiff_t n = last - first;
    if (n < 2) return;
    const auto whole = [](const Line& a, const Line& b) { return lineBefore(a.text(), b.text()); };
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
        keyed[std::size_t(i)] = {{Line::keyAt(line.bytes, line.length, depth),
                                  Line::keyAt(line.bytes, line.length, depth + 8)},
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


namespace {

// Merges the pieces [first, last) of sorted arrays into `out`.
struct Piece {
    const Line* at;
    const Line* end;
};

// `inPlace`, when given, is told every so often how many lines are in place.
void mergePieces(std::vector<Piece> pieces, Line* out, std::atomic<std::size_t>* inPlace = nullptr) {
    constexpr std::size_t kToldEvery = 64;
    Line* const first = out;
    std::size_t untold = kToldEvery;
    // A heap of the pieces by their first lines, the smallest on top; each
    // keeps the first number of its first line's key beside it, which mostly
    // decides without reading the line.
    struct Head {
        std::uint64_t key;
        Piece piece;
    };
    std::vector<Head> heads;
    for (const Piece& p : pieces)
        if (p.at != p.end) heads.push_back({p.at->key[0], p});
    const auto later = [](const Head& a, const Head& b) {
        if (a.key != b.key) return a.key > b.key;
        return LineOrder::before(*b.piece.at, *a.piece.at);
    };
    std::make_heap(heads.begin(), heads.end(), later);
    while (heads.size() > 1) {
        std::pop_heap(heads.begin(), heads.end(), later);
        Head& least = heads.back();
        *out++ = *least.piece.at++;
        if (inPlace && --untold == 0) {
            inPlace->store(std::size_t(out - first), std::memory_order_release);
            untold = kToldEvery;
        }
        if (least.piece.at == least.piece.end) {
            heads.pop_back();
        } else {
            least.key = least.piece.at->key[0];
            std::push_heap(heads.begin(), heads.end(), later);
        }
    }
    if (!heads.empty()) out = std::copy(heads[0].piece.at, heads[0].piece.end, out);
    if (inPlace) inPlace->store(std::size_t(out - first), std::memory_order_release);
}

}  // namespace

// The lines are cut into stretches at splitting lines sampled from every
// run; each stretch is merged from its part of every run on a thread of its
// own, into its own place in the result.
void LineOrder::mergeRuns(std::vector<Lines>& runs, Line* out,
                          std::atomic<std::size_t>* inPlace) {
    std::erase_if(runs, [](const Lines& run) { return run.empty(); });
    if (runs.empty()) return;
    if (runs.size() == 1) {
        std::copy(runs[0].begin(), runs[0].end(), out);
        runs.clear();
        return;
    }
    std::size_t total = 0;
    for (const Lines& run : runs) total += run.size();
    const std::size_t stretches = total < kSideBySideFrom ? 1 : std::max<std::size_t>(sharers(), 1);

    constexpr std::size_t kSamplePerStretch = 32;
    std::vector<Line> sample;
    for (const Lines& run : runs) {
        const std::size_t taken = std::max<std::size_t>(1, kSamplePerStretch * stretches * run.size() / total);
        for (std::size_t i = 0; i < taken; ++i) sample.push_back(run[i * run.size() / taken]);
    }
    const auto order = [](const Line& a, const Line& b) { return before(a, b); };
    std::sort(sample.begin(), sample.end(), order);
    // Stretch s holds the lines from splitter s - 1 (included) to splitter s.
    std::vector<Line> splitters;
    for (std::size_t s = 1; s < stretches; ++s) splitters.push_back(sample[s * sample.size() / stretches]);

    // bounds[s * runs + r]: where stretch s begins in run r.
    const std::size_t n = runs.size();
    std::vector<std::size_t> bounds((stretches + 1) * n, 0);
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t s = 1; s < stretches; ++s)
            bounds[s * n + r] = std::size_t(std::lower_bound(runs[r].begin(), runs[r].end(), splitters[s - 1], order) -
                                            runs[r].begin());
        bounds[stretches * n + r] = runs[r].size();
    }
    std::vector<std::size_t> place(stretches + 1, 0);
    for (std::size_t s = 0; s < stretches; ++s) {
        place[s + 1] = place[s];
        for (std::size_t r = 0; r < n; ++r) place[s + 1] += bounds[(s + 1) * n + r] - bounds[s * n + r];
    }
    sideBySide(stretches, [&](std::size_t s) {
        std::vector<Piece> pieces;
        for (std::size_t r = 0; r < n; ++r)
            pieces.push_back({runs[r].data() + bounds[s * n + r], runs[r].data() + bounds[(s + 1) * n + r]});
        mergePieces(std::move(pieces), out + place[s], s == 0 ? inPlace : nullptr);
    });
    runs.clear();
}
