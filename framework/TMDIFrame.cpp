#include "TMDIFrame.h"
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>
#include "Element.h"
#include "LayerWidget.h"

using namespace layer;

namespace {

// The frame: a main window whose central widget is the client area, sized
// to most of the screen unless its attributes say otherwise.
bool buildFrame(ElementState& state, TWindowsObject& object, bool) {
    const TWindowAttr& attr = static_cast<TMDIFrame&>(object).Attr;
    auto* w = new LayerWidget<QMainWindow>;
    w->winId();   // the platform window now, so that its frame is known
    state.kind = Kind::Frame;
    state.widget = state.outer = w;
    state.style = attr.Style;
    auto* area = new QMdiArea(w);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    w->setCentralWidget(area);
    state.area = area;
    // The area watches every key for its own Ctrl+Tab; the loop's
    // pre-processing must see the keys first.
    installDispatcher(true);
    auto client = std::make_unique<Element>();
    client->kind = Kind::Client;
    client->widget = client->outer = area;
    state.items.push_back(std::move(client));
    // The window system's frame is not known yet: its title bar must find
    // room on the screen too, at any scale.
    const int decoration = decorationAllowance();
    int sw = screenWidth(), sh = screenHeight();
    int fw = std::min(sw - decoration / 4, std::max(640, sw * 8 / 10));
    int fh = std::min(sh - decoration, std::max(480, sh * 8 / 10));
    if (attr.W > 0) fw = attr.W;
    if (attr.H > 0) fh = attr.H;
    // The sizes are the outer frame's.
    QRect outer = w->frameGeometry(), inner = w->geometry();
    w->resize(std::max(1, fw - (outer.width() - inner.width())),
              std::max(1, fh - (outer.height() - inner.height())));
    w->move(attr.X >= 0 ? attr.X : 0, attr.Y >= 0 ? attr.Y : 0);
    settle(w);
    return true;
}

HWND handleOfSub(QMdiSubWindow* sub) {
    Element* e = sub ? elementOfWidget(sub) : nullptr;
    return e ? e->hwnd : 0;
}

// The client area gets its handle, and the program hears of each change of
// the active child.
void frameAttached(ElementState& state, TWindowsObject& object) {
    for (auto& item : state.items)
        if (item->kind == Kind::Client) {
            item->parent = state.hwnd;
            registerElement(item.get());
        }
    QObject::connect(state.area, &QMdiArea::subWindowActivated, state.area, [h = state.hwnd](QMdiSubWindow* sub) {
        ElementState* frame = stateOf(h);
        if (!frame) return;
        HWND current = handleOfSub(sub);
        if (current == frame->activeChild) return;
        HWND previous = frame->activeChild;
        frame->activeChild = current;
        // A frame going with its children activates none of them on the way.
        if (!frame->destroying) activationChanged(h, previous, current);
    });
    const std::string& title = static_cast<TMDIFrame&>(object).Attr.Title;
    if (!title.empty()) SetWindowText(state.hwnd, title.c_str());
}

const CreationStep kFrame{buildFrame, frameAttached, nullptr};

}  // namespace

TMDIFrame::TMDIFrame(const char* title, const char* menuName) : TWindow(nullptr, title) {
    menuName_ = menuName ? menuName : "";
    Respond(CM_FIRST + CM_TILECHILDREN, &TMDIFrame::CMTileChildren);
    Respond(CM_FIRST + CM_CASCADECHILDREN, &TMDIFrame::CMCascadeChildren);
    Respond(CM_FIRST + CM_ARRANGEICONS, &TMDIFrame::CMArrangeIcons);
}

const char* TMDIFrame::GetClassName() { return "OWLMDIFrame"; }

const CreationStep& TMDIFrame::creationStep() { return kFrame; }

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
