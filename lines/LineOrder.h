#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>
#include "lines/Line.h"

// The order of a sorted list's lines: without regard to ASCII letter case,
// ties broken by the bytes (unsigned). Ties under it are lines of the same
// bytes, so no sort needs to be stable.
class LineOrder {
public:
    static bool lineBefore(std::string_view a, std::string_view b);
    // As lineBefore orders the lines' texts, mostly from their keys alone.
    static bool before(const Line& a, const Line& b);

    // Sorts on this thread.
    static void sort(Line* first, Line* last);
    // Sorts a long array in ranges side by side.
    static void sortSideBySide(Lines& lines);
    // The lines of arrays each in order, all in order, written from `out` on;
    // the arrays are left empty. `inPlace`, when given, counts the lines in
    // place from `out` on as they are merged (at least; the whole count is
    // stored only once they are all there).
    static void mergeRuns(std::vector<Lines>& runs, Line* out,
                          std::atomic<std::size_t>* inPlace = nullptr);

    // Runs work(0) to work(n - 1) side by side: work(0) on this thread, each
    // other on a thread of its own, or here too when no thread is to be had.
    static void sideBySide(std::size_t n, const std::function<void(std::size_t)>& work);

private:
    static void settleRun(Line* first, Line* last, std::size_t depth);
};
