#pragma once
// The events a user's key or mouse button makes, sent straight to a widget.
// For the seams' own sources only.
#include <QPoint>
#include <QString>
#include <QWidget>
#include "framework/Win.h"

class ListView;
class QAbstractItemView;

namespace seams {

// A key's press and release; no release when the press destroyed the widget.
void sendKeyEvents(QWidget* widget, int key, Qt::KeyboardModifiers held, const QString& text);

// A click of the left button at the point (twice over: a double click, as the
// window system reports one), in the widget's own coordinates; the events
// stop once the widget has gone.
void sendClick(QWidget* widget, QPoint at, bool twice);

// A double click on a row of a list or report, scrolled into view first;
// nothing when there is no such row.
void doubleClickRow(QAbstractItemView* view, int row);

// A list box's view, merged and laid out as it is before it takes input
// (null when the window is no list box): what a click meets and a reading sees.
ListView* preparedList(HWND listBox);

}  // namespace seams
