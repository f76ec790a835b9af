/*
 * Applies a column's look flags after the base class has filled the option, so they override its
 * alignment and elision.
 */
#include "ReportCells.h"

void ReportCells::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const unsigned l = look(index.column());
    if (l & number) option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    if (l & cutInMiddle) option->textElideMode = Qt::ElideMiddle;
}
