#include "DialogWindow.h"
#include <QCloseEvent>
#include <QPainter>
#include "Element.h"

DialogWindow::DialogWindow(QWidget* owner, bool bordered) : QDialog(owner), bordered_(bordered) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void DialogWindow::reject() {
    if (TWindowsObject* o = layer::objectOfWidget(this))
        layer::dispatchTo(o, ID_FIRST + IDCANCEL, IDCANCEL, MAKELONG(WORD(o->HWindow), 0));
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (layer::Element* e = layer::elementOfWidget(this)) layer::closeRequested(e->hwnd);
}

void DialogWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!bordered_) return;
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
