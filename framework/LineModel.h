#pragma once
#include <QAbstractListModel>
#include <optional>
#include <string_view>
#include "lines/LineList.h"

// The lines of a list box, as its view asks for them: the view knows the
// merged lines of the list, and is told of a merge as it happens.
class LineModel : public QAbstractListModel {
public:
    explicit LineModel(bool sorted, QObject* parent = nullptr);

    int add(std::string_view line) { return lines_.add(line); }
    void addAll(const char* const* texts, std::size_t n) { lines_.addAll(texts, n); }
    void addBorrowed(LineBatch& batch) { lines_.addBorrowed(batch); }
    void clear();
    int count() const { return lines_.count(); }
    bool hasPending() const { return lines_.waiting() > 0; }
    // Merges the waiting lines; returns where the line at row keepRow went.
    int merge(int keepRow = -1);
    void settle() const { lines_.settle(); }
    std::optional<std::string_view> line(int index) const { return lines_.line(index); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // As the base class answers, without asking for the counts, which it
    // would for every index a view asks for.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    bool sorted_;
    LineList lines_;
};
