#pragma once
#include <QAbstractListModel>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The lines of a list box, each kept as its own bytes. A sorted list orders
// its lines without regard to ASCII letter case, ties broken by the bytes.
// Lines added since the last query wait in a batch that is sorted and merged
// once, so that filling a list of n lines costs O(n log n). The bytes of all
// lines lie one after another in one block; the order is kept in small index
// entries, so that a sort moves no text and a list of many lines costs one
// allocation, not one per line.
class LineModel : public QAbstractListModel {
public:
    explicit LineModel(bool sorted, QObject* parent = nullptr);

    static bool lineBefore(std::string_view a, std::string_view b);

    int add(std::string_view line);   // the index the line takes when merged as the last one
    // Adds n lines (null ones as empty lines) as add() would, one after another.
    void addAll(const char* const* texts, std::size_t n);
    void clear();
    int count() const { return int(lines_.size() + pending_.size()); }
    bool hasPending() const { return !pending_.empty(); }
    // Merges the waiting batch; returns where the line at row keepRow went.
    int merge(int keepRow = -1);
    // Among the merged lines; the bytes stay valid until the next add or clear.
    std::optional<std::string_view> line(int index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // The first sixteen bytes, capitals made small, as two numbers whose
    // order is theirs: most comparisons are settled without reading the text.
    struct Line {
        std::uint64_t key[2];
        std::size_t offset;
        std::size_t length;
    };
    void append(const char* bytes, std::size_t length);
    std::string_view text(const Line& line) const { return {bytes_.data() + line.offset, line.length}; }
    bool before(const Line& a, const Line& b) const;
    void sortPending();
    void sortLines(Line* first, Line* last) const;
    void settleRun(Line* first, Line* last, std::size_t depth) const;

    bool sorted_;
    std::vector<char> bytes_;      // every line's bytes, in the order of adding
    std::vector<Line> lines_;      // what the view knows
    std::vector<Line> pending_;    // added since the last merge
};
