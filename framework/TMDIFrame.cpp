#include "TMDIFrame.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>
#include "Element.h"

TMDIFrame::TMDIFrame(const char* title, const char* menuName) : TWindow(nullptr, title) {
    menuName_ = menuName ? menuName : "";
    Respond(CM_FIRST + CM_TILECHILDREN, &TMDIFrame::CMTileChildren);
    Respond(CM_FIRST + CM_CASCADECHILDREN, &TMDIFrame::CMCascadeChildren);
    Respond(CM_FIRST + CM_ARRANGEICONS, &TMDIFrame::CMArrangeIcons);
}

const char* TMDIFrame::GetClassName() { return "OWLMDIFrame"; }

void TMDIFrame::SetupWindow() {
    ElementState* state = layer::stateOf(this);
    if (state) {
        if (const MenuTemplate* menu = FindMenu(menuName_.c_str()))
            layer::buildMenu(state, *menu, ChildMenuPos);
    }
    TWindow::SetupWindow();
}

HWND TMDIFrame::ClientWnd() const {
    ElementState* state = layer::stateOf(this);
    if (!state) return 0;
    for (auto& item : state->items)
        if (item->kind == layer::Kind::Client) return item->hwnd;
    return 0;
}

void TMDIFrame::CMTileChildren(RTMessage) {
    if (ElementState* s = layer::stateOf(this); s && s->area) s->area->tileSubWindows();
}

void TMDIFrame::CMCascadeChildren(RTMessage) {
    ElementState* s = layer::stateOf(this);
    if (!s || !s->area) return;
    // Qt's own cascade sizes each child by its size hint, which our children
    // do not have; stack them instead, each a title bar further down and to
    // the right, all of one size that leaves room for the steps.
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : s->area->subWindowList(QMdiArea::StackingOrder))
        if (!sub->isHidden() && !sub->isMinimized()) shown.append(sub);
    if (shown.isEmpty()) return;
    const QWidget* view = s->area->viewport();
    const int step = shown.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, shown.first()) + 4;
    const int fit = std::max(1, std::min(int(shown.size()), (view->height() / 2) / step + 1));
    const int width = std::max(160, view->width() - (fit - 1) * step - view->width() / 4);
    const int height = std::max(120, view->height() - (fit - 1) * step - view->height() / 4);
    int i = 0;
    for (QMdiSubWindow* sub : shown) {
        if (sub->isMaximized()) sub->showNormal();
        const int offset = (i % fit) * step;
        sub->setGeometry(offset, offset, width, height);
        sub->raise();
        ++i;
    }
    s->area->setActiveSubWindow(shown.last());
}

void TMDIFrame::CMArrangeIcons(RTMessage) {
    ElementState* s = layer::stateOf(this);
    if (!s || !s->area) return;
    // Minimised children in a row along the bottom of the client area,
    // further rows above when one is full.
    QWidget* view = s->area->viewport();
    int x = 0, rowBottom = view->height();
    for (QMdiSubWindow* sub : s->area->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized() || sub->isHidden()) continue;
        QSize size = sub->size();
        if (x > 0 && x + size.width() > view->width()) {
            x = 0;
            rowBottom -= size.height();
        }
        sub->move(x, rowBottom - size.height());
        x += size.width();
    }
}
