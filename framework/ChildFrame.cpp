#include "ChildFrame.h"
#include <QApplication>
#include <QCloseEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include "Element.h"

namespace {

// A maximised child keeps its own title bar inside the client area instead of
// moving its buttons into the frame's menu bar, where they would take the
// place of the menu's right end (the help pop-up).
class KeepTitleBar : public QProxyStyle {
public:
    explicit KeepTitleBar(QStyle* base) : QProxyStyle(base) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_Workspace_FillSpaceOnMaximize) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QStyle* childFrameStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new KeepTitleBar(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

ChildFrame::ChildFrame() {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setStyle(childFrameStyle());
}

void ChildFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (layer::Element* e = layer::elementOfWidget(this)) layer::closeRequested(e->hwnd);
}

void ChildFrame::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        if (QWidget* inner = widget()) layer::widgetResized(inner);
}
