#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>
#include "lines/LineBatch.h"

// The lines of a list and their order. A sorted list orders its lines without
// regard to ASCII letter case, ties broken by the bytes. Lines added since the
// last merge wait apart and are sorted and merged once, so that filling a list
// of n lines costs O(n log n). A line added as text is copied into blocks the
// list owns, one after another; a line taken from a LineBatch is read where
// its gatherer keeps it. The order is kept in small index entries, so that a
// sort moves no text and a list of many lines costs a few allocations, not
// one per line. Only the merged lines are the list's lines to its readers.
class LineList {
public:
    explicit LineList(bool sorted) : sorted_(sorted) {}

    int add(std::string_view line);   // the index the line takes when merged as the last one
    // Adds n lines (null ones as empty lines) as add() would, one after another.
    void addAll(const char* const* texts, std::size_t n);
    // Takes the batch's lines, in the batch's order, as addAll would take
    // copies of them, and leaves the batch empty; their bytes must stay until
    // the list is cleared.
    void addBorrowed(LineBatch& batch);
    void clear();

    int count() const { return int(lines_.size() + pending_.size()); }   // merged and waiting
    std::size_t merged() const { return lines_.size(); }
    std::size_t waiting() const { return pending_.size(); }

    // The waiting lines join the merged ones, in order in a sorted list, at
    // the end of an unsorted one; returns where the merged line at keepRow
    // went (keepRow itself when it is no merged line).
    int merge(int keepRow = -1);

    // Returns once lines taken from a batch sorted ahead are in place and
    // their bytes no longer read but by a query.
    void settle() const;
    // Among the merged lines; the bytes stay valid until the list is cleared.
    std::optional<std::string_view> line(int index) const;
    // The merged line at index, which must be one: while a batch is still
    // being merged into place, it comes as soon as it and those before it
    // are there.
    std::string_view shown(std::size_t index) const;

private:
    const char* store(const char* bytes, std::size_t length);

    bool sorted_;
    std::vector<std::unique_ptr<char[]>> blocks_;   // the bytes of the lines added as text
    char* free_ = nullptr;                           // the unused end of the last block
    std::size_t room_ = 0;
    std::size_t owned_ = 0;                          // the bytes of all blocks
    Lines lines_;                  // merged
    Lines pending_;                // added since the last merge
    bool pendingInOrder_ = false;  // a batch that came in order, and nothing since
    // The lines of such a batch still being merged into pending_, or into
    // lines_ once merged: only their number is known until it has finished.
    // Declared last, so that it finishes before the arrays go.
    mutable std::unique_ptr<LineBatch::Filling> filling_;
};
