#pragma once
#include <QAbstractListModel>
#include <string>
#include <vector>

// The lines of a list box, each kept as its own bytes. A sorted list orders
// its lines without regard to ASCII letter case, ties broken by the bytes.
// Lines added since the last query wait in a batch that is sorted and merged
// once, so that filling a list of n lines costs O(n log n).
class LineModel : public QAbstractListModel {
public:
    explicit LineModel(bool sorted, QObject* parent = nullptr);

    static bool lineBefore(const std::string& a, const std::string& b);

    int add(std::string line);        // the index the line takes when merged as the last one
    void clear();
    int count() const { return int(lines_.size() + pending_.size()); }
    bool hasPending() const { return !pending_.empty(); }
    // Merges the waiting batch; returns where the line at row keepRow went.
    int merge(int keepRow = -1);
    const std::string* line(int index) const;   // among the merged lines

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void sortPending();

    bool sorted_;
    std::vector<std::string> lines_;     // what the view knows
    std::vector<std::string> pending_;   // added since the last merge
};
