#pragma once
#include <QAbstractListModel>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>
#include "LineBatch.h"

// The lines of a list box. A sorted list orders its lines without regard to
// ASCII letter case, ties broken by the bytes. Lines added since the last
// query wait in a batch that is sorted and merged once, so that filling a
// list of n lines costs O(n log n). A line added as text is copied into
// blocks the list owns, one after another; a line taken from a LineBatch is
// read where its gatherer keeps it. The order is kept in small index
// entries, so that a sort moves no text and a list of many lines costs a few
// allocations, not one per line.
class LineModel : public QAbstractListModel {
public:
    explicit LineModel(bool sorted, QObject* parent = nullptr);

    static bool lineBefore(std::string_view a, std::string_view b);

    int add(std::string_view line);   // the index the line takes when merged as the last one
    // Adds n lines (null ones as empty lines) as add() would, one after another.
    void addAll(const char* const* texts, std::size_t n);
    // Takes the batch's lines, in the batch's order, as addAll would take
    // copies of them, and leaves the batch empty; their bytes must stay until
    // the list is cleared.
    void addBorrowed(LineBatch& batch);
    void clear();
    int count() const { return int(lines_.size() + pending_.size()); }
    bool hasPending() const { return !pending_.empty(); }
    // Merges the waiting batch; returns where the line at row keepRow went.
    int merge(int keepRow = -1);
    // Returns once lines taken from a batch sorted ahead are in place and
    // their bytes no longer read but by a query.
    void settle() const;
    // Among the merged lines; the bytes stay valid until the list is cleared.
    std::optional<std::string_view> line(int index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // As the base class answers, without asking for the counts, which it
    // would for every index a view asks for.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    using Line = LineBatch::Line;
    const char* store(const char* bytes, std::size_t length);
    static std::string_view text(const Line& line) { return {line.bytes, line.length}; }

    bool sorted_;
    std::vector<std::unique_ptr<char[]>> blocks_;   // the bytes of the lines added as text
    char* free_ = nullptr;                           // the unused end of the last block
    std::size_t room_ = 0;
    std::size_t owned_ = 0;                          // the bytes of all blocks
    LineBatch::Lines lines_;       // what the view knows
    LineBatch::Lines pending_;     // added since the last merge
    bool pendingInOrder_ = false;  // a batch that came in order, and nothing since
    // The lines of such a batch still being merged into pending_, or into
    // lines_ once merged: only their number is known until it has finished.
    // Declared last, so that it finishes before the arrays go.
    mutable std::unique_ptr<LineBatch::Filling> filling_;
};
