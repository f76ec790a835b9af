#pragma once
#include <QCloseEvent>
#include <QEvent>
#include <utility>
#include "Element.h"

// A window-system widget that stands for an element (a frame, a child frame,
// a window's area, a dialog): the user's close is asked of the program as
// WM_CLOSE instead of closing it; size and state changes become WM_SIZE.
template <class Base>
class LayerWidget : public Base {
public:
    template <class... Args>
    explicit LayerWidget(Args&&... args) : Base(std::forward<Args>(args)...) {
        this->setAttribute(Qt::WA_DeleteOnClose, false);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (layer::Element* e = layer::elementOfWidget(this)) layer::closeRequested(e->hwnd);
    }
    void resizeEvent(QResizeEvent* event) override {
        Base::resizeEvent(event);
        layer::widgetResized(this);
    }
    void changeEvent(QEvent* event) override {
        Base::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange) layer::widgetResized(this);
    }
};
