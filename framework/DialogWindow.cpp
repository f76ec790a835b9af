/*
 * Turns QDialog's reject into a Cancel response sent to the nearest program object, without
 * closing the dialog itself, and outlines bordered dialogs in black.
 */
#include "DialogWindow.h"
#include <QPainter>
#include "Element.h"

DialogWindow::DialogWindow(QWidget* owner, bool bordered) : LayerWidget(owner), bordered_(bordered) {}

void DialogWindow::reject() {
    if (TWindowsObject* o = layer::objectOfWidget(this))
        layer::dispatchTo(o, ID_FIRST + IDCANCEL, IDCANCEL, MAKELONG(WORD(o->HWindow), 0));
}

void DialogWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!bordered_) return;
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
