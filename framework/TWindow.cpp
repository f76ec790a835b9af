#include "TWindow.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProxyStyle>
#include <QStyleFactory>
#include <algorithm>
#include "Element.h"
#include "LayerWidget.h"
#include "TMDIFrame.h"

using namespace layer;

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

// The client area of the frame the window is a child of, if it has one.
QMdiArea* frameAreaOf(TWindowsObject* parent) {
    if (!parent || !parent->HWindow || !dynamic_cast<TMDIFrame*>(parent)) return nullptr;
    ElementState* frame = stateOf(parent);
    return frame ? frame->area.data() : nullptr;
}

// Where the next child of the client area goes: 60% of its size, each one
// a title bar lower and to the right than the one before.
QRect defaultChildGeometry(QMdiArea* area) {
    QSize view = area->viewport()->size();
    if (view.width() < 100 || view.height() < 100) view = area->size();
    int w = std::max(200, view.width() * 6 / 10);
    int h = std::max(150, view.height() * 6 / 10);
    int step = 24;
    int n = 0;
    for (QMdiSubWindow* s : area->subWindowList())
        if (!s->isHidden()) ++n;
    int places = std::max(1, std::min((view.width() - w) / step, (view.height() - h) / step) + 1);
    int k = n % places;
    return QRect(k * step, k * step, w, h);
}

void showTitle(ElementState& state, TWindowsObject& object) {
    const std::string& title = static_cast<TWindow&>(object).Attr.Title;
    if (!title.empty()) SetWindowText(state.hwnd, title.c_str());
}

// A window in a frame's client area, in a child frame of its own.
bool buildMdiChild(ElementState& state, TWindowsObject& object, bool) {
    const TWindowAttr& attr = static_cast<TWindow&>(object).Attr;
    QMdiArea* area = frameAreaOf(object.Parent);
    auto* inner = new LayerWidget<QWidget>;
    auto* sub = new LayerWidget<QMdiSubWindow>;
    sub->setStyle(childFrameStyle());
    sub->setWidget(inner);
    QRect g = defaultChildGeometry(area);   // before it joins the others
    area->addSubWindow(sub);
    state.kind = Kind::MdiChild;
    state.style = attr.Style;
    state.controlId = attr.Id;
    state.widget = inner;
    state.outer = sub;
    state.sub = sub;
    if (attr.X >= 0) g.moveLeft(attr.X);
    if (attr.Y >= 0) g.moveTop(attr.Y);
    if (attr.W > 0) g.setWidth(attr.W);
    if (attr.H > 0) g.setHeight(attr.H);
    // Inside the client area, moved back towards its corner first and made
    // smaller only when it cannot fit otherwise.
    QSize view = area->viewport()->size();
    if (view.width() >= 100 && view.height() >= 100) {
        g.setWidth(std::min(g.width(), view.width()));
        g.setHeight(std::min(g.height(), view.height()));
        g.moveLeft(std::max(0, std::min(g.left(), view.width() - g.width())));
        g.moveTop(std::max(0, std::min(g.top(), view.height() - g.height())));
    }
    sub->setGeometry(g);
    settle(sub);
    return true;
}

void revealMdiChild(ElementState& state) {
    if ((state.style & WS_VISIBLE) && state.sub) {
        state.sub->show();
        activateChild(state.sub);
    }
}

// A child window inside its parent's client area.
bool buildControl(ElementState& state, TWindowsObject& object, bool) {
    const TWindowAttr& attr = static_cast<TWindow&>(object).Attr;
    auto* w = new LayerWidget<QWidget>(parentWidgetOf(object.Parent));
    placeControl(state, w, attr);
    return true;
}

// A top-level window: half the screen unless its attributes say otherwise.
bool buildOverlapped(ElementState& state, TWindowsObject& object, bool) {
    const TWindowAttr& attr = static_cast<TWindow&>(object).Attr;
    auto* w = new LayerWidget<QWidget>;
    w->winId();
    state.kind = Kind::Overlapped;
    state.style = attr.Style;
    state.controlId = attr.Id;
    state.widget = state.outer = w;
    w->resize(attr.W > 0 ? attr.W : screenWidth() / 2, attr.H > 0 ? attr.H : screenHeight() / 2);
    if (attr.X >= 0 && attr.Y >= 0) w->move(attr.X, attr.Y);
    return true;
}

const CreationStep kMdiChild{buildMdiChild, showTitle, revealMdiChild};
const CreationStep kControl{buildControl, nullptr, revealWhenVisible};
const CreationStep kOverlapped{buildOverlapped, showTitle, nullptr};

}  // namespace

TWindow::TWindow(TWindowsObject* parent, const char* title) : TWindowsObject(parent) {
    Attr.Title = title ? title : "";
    // A window in a frame's client area is shown once made, as a child is.
    if (dynamic_cast<TMDIFrame*>(parent)) Attr.Style = WS_VISIBLE;
}

const char* TWindow::GetClassName() { return "OWLWindow"; }

const CreationStep& TWindow::creationStep() {
    if (frameAreaOf(Parent)) return kMdiChild;
    if ((Attr.Style & WS_CHILD) && parentWidgetOf(Parent)) return kControl;
    return kOverlapped;
}
