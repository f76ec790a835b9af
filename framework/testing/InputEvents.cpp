/*
 * Builds key and mouse events and sends them synchronously, so a widget's handlers have run when a
 * call returns. Because a handler may destroy the widget, a QPointer is checked between events.
 * The row and list helpers find the place to click and leave the sending to sendClick.
 */
#include "InputEvents.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QAbstractItemView>
#include <QPointer>
#include "framework/Element.h"
#include "framework/ListView.h"

namespace seams {

void sendKeyEvents(QWidget* widget, int key, Qt::KeyboardModifiers held, const QString& text) {
    QPointer<QWidget> guard(widget);
    QKeyEvent press(QEvent::KeyPress, key, held, text);
    QCoreApplication::sendEvent(widget, &press);
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, key, held, text);
    QCoreApplication::sendEvent(widget, &release);
}

void sendClick(QWidget* widget, QPoint at, bool twice) {
    QPointer<QWidget> guard(widget);
    // Worked out once, while the widget surely exists; the later events reuse it.
    const QPointF global = widget->mapToGlobal(QPointF(at));
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        if (!guard) return;
        QMouseEvent e(type, QPointF(at), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(guard, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (!twice) return;
    // With the single click above this makes five events: press, release, press, double click,
    // release.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

void doubleClickRow(QAbstractItemView* view, int row) {
    if (!view) return;
    const QModelIndex item = view->model()->index(row, 0);
    if (!item.isValid()) return;
    // Scrolling moves the row within the viewport, so its rectangle is read afterwards.
    view->scrollTo(item);
    sendClick(view->viewport(), view->visualRect(item).center(), true);
}

ListView* preparedList(HWND listBox) {
    auto* view = dynamic_cast<ListView*>(layer::widgetOf(listBox));
    if (view) view->prepareForInput();
    return view;
}

}  // namespace seams
