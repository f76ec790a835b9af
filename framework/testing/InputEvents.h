#pragma once
// The events a user's key or mouse button makes, sent straight to a widget.
// For the seams' own sources only.
#include <QPoint>
#include <QString>
#include <QWidget>

namespace seams {

// A key's press and release; no release when the press destroyed the widget.
void sendKeyEvents(QWidget* widget, int key, Qt::KeyboardModifiers held, const QString& text);

// A click of the left button at the point (twice over: a double click, as the
// window system reports one), in the widget's own coordinates; the events
// stop once the widget has gone.
void sendClick(QWidget* widget, QPoint at, bool twice);

}  // namespace seams
