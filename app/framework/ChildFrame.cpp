/*
 * Passes a child window's close requests and state changes on to the layer; the ignored close
 * event keeps Qt from closing the frame itself.
 */
#include "ChildFrame.h"
#include <QCloseEvent>
#include "Element.h"

ChildFrame::ChildFrame() { setAttribute(Qt::WA_DeleteOnClose, false); }

void ChildFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (layer::Element* e = layer::elementOfWidget(this)) layer::closeRequested(e->hwnd);
}

void ChildFrame::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        if (QWidget* inner = widget()) layer::widgetResized(inner);
}
