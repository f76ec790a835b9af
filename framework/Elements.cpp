// Making and destroying window elements, and the events they report.
#include <QAbstractScrollArea>
#include <QDialog>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include "ChildFrame.h"
#include "Element.h"
#include "FrameWidget.h"
#include "ListView.h"
#include "TDialog.h"
#include "TListBox.h"
#include "TMDIFrame.h"
#include "TWindow.h"
#include "WindowWidget.h"

void ElementState::attach(TWindowsObject* object, std::unique_ptr<ElementState> state) {
    object->element_ = std::move(state);
}

std::unique_ptr<ElementState> ElementState::detach(TWindowsObject* object) {
    return std::move(object->element_);
}

namespace layer {

Seams& seamState() {
    static Seams s;
    return s;
}

namespace {

const QColor kDialogGrey(192, 192, 192);

void paintGrey(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, kDialogGrey);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

TMDIFrame* frameParent(TWindowsObject* object) {
    return object->Parent && object->Parent->HWindow ? dynamic_cast<TMDIFrame*>(object->Parent) : nullptr;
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

void settle(QWidget* w) {
    // Lay out now, even while hidden, so that sizes read right away are true.
    if (QLayout* l = w->layout()) l->activate();
}

HWND handleOfSub(QMdiSubWindow* sub) {
    Element* e = sub ? elementOfWidget(sub) : nullptr;
    return e ? e->hwnd : 0;
}

}  // namespace

QWidget* parentWidgetOf(TWindowsObject* object) {
    if (!object) return nullptr;
    ElementState* s = stateOf(object);
    return s ? s->widget.data() : nullptr;
}

bool createElement(TWindowsObject* object, bool modal) {
    if (!object) return false;
    if (object->HWindow) return true;
    ensureWindowSystem();
    if (seamState().failCreations > 0) {
        --seamState().failCreations;
        if (object->Status == 0) object->Status = -1;
        return false;
    }
    WNDCLASS wc;
    object->GetWindowClass(wc);
    auto owned = std::make_unique<ElementState>();
    ElementState* state = owned.get();
    state->object = object;
    if (object->Parent) state->parent = object->Parent->HWindow;
    QWidget* parentWidget = parentWidgetOf(object->Parent);
    std::unique_ptr<Element> client;

    if (auto* dialog = dynamic_cast<TDialog*>(object)) {
        if (!buildDialog(state, object, dialog->ResourceName(), modal)) {
            if (object->Status == 0) object->Status = -1;
            return false;
        }
    } else if (auto* frame = dynamic_cast<TMDIFrame*>(object)) {
        auto* w = new FrameWidget;
        w->winId();   // the platform window now, so that its frame is known
        state->kind = Kind::Frame;
        state->widget = state->outer = w;
        state->style = frame->Attr.Style;
        auto* area = new QMdiArea(w);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        w->setCentralWidget(area);
        state->area = area;
        client = std::make_unique<Element>();
        client->kind = Kind::Client;
        client->widget = client->outer = area;
        int sw = screenWidth(), sh = screenHeight();
        int fw = std::min(sw, std::max(640, sw * 8 / 10));
        int fh = std::min(sh, std::max(480, sh * 8 / 10));
        if (frame->Attr.W > 0) fw = frame->Attr.W;
        if (frame->Attr.H > 0) fh = frame->Attr.H;
        // The sizes are the outer frame's.
        QRect outer = w->frameGeometry(), inner = w->geometry();
        w->resize(std::max(1, fw - (outer.width() - inner.width())),
                  std::max(1, fh - (outer.height() - inner.height())));
        w->move(frame->Attr.X >= 0 ? frame->Attr.X : 0, frame->Attr.Y >= 0 ? frame->Attr.Y : 0);
        settle(w);
    } else if (auto* list = dynamic_cast<TListBox*>(object)) {
        DWORD style = list->Attr.Style;
        auto* view = new ListView(parentWidget, (style & LBS_SORT) != 0, (style & WS_HSCROLL) != 0,
                                  (style & WS_VSCROLL) != 0);
        if (!(style & WS_BORDER)) view->setFrameShape(QFrame::NoFrame);
        state->kind = Kind::ListBox;
        state->widget = state->outer = view;
        state->style = style;
        state->controlId = list->Attr.Id;
        view->setGeometry(list->Attr.X, list->Attr.Y, std::max(0, list->Attr.W), std::max(0, list->Attr.H));
        QObject::connect(view, &QAbstractItemView::doubleClicked, view, [view](const QModelIndex&) {
            Element* e = elementOfWidget(view);
            if (!e || !e->object || !(e->style & LBS_NOTIFY)) return;
            TWindowsObject* parent = e->object->Parent;
            if (!parent || !parent->HWindow) return;
            dispatchTo(parent, ID_FIRST + WORD(e->controlId), WPARAM(e->controlId),
                       MAKELONG(WORD(e->hwnd), LBN_DBLCLK));
        });
    } else if (auto* window = dynamic_cast<TWindow*>(object)) {
        TMDIFrame* frame = frameParent(object);
        ElementState* frameState = frame ? stateOf(frame) : nullptr;
        state->style = window->Attr.Style;
        state->controlId = window->Attr.Id;
        if (frameState && frameState->area) {
            auto* inner = new WindowWidget;
            auto* sub = new ChildFrame;
            sub->setWidget(inner);
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            QRect g = defaultChildGeometry(frameState->area);   // before it joins the others
            frameState->area->addSubWindow(sub);
            state->kind = Kind::MdiChild;
            state->widget = inner;
            state->outer = sub;
            state->sub = sub;
            if (window->Attr.X >= 0) g.moveLeft(window->Attr.X);
            if (window->Attr.Y >= 0) g.moveTop(window->Attr.Y);
            if (window->Attr.W > 0) g.setWidth(window->Attr.W);
            if (window->Attr.H > 0) g.setHeight(window->Attr.H);
            sub->setGeometry(g);
            settle(sub);
        } else if ((window->Attr.Style & WS_CHILD) && parentWidget) {
            auto* w = new WindowWidget(parentWidget);
            state->kind = Kind::Control;
            state->widget = state->outer = w;
            w->setGeometry(window->Attr.X, window->Attr.Y, std::max(0, window->Attr.W), std::max(0, window->Attr.H));
        } else {
            auto* w = new WindowWidget;
            w->winId();
            state->kind = Kind::Overlapped;
            state->widget = state->outer = w;
            int ww = window->Attr.W > 0 ? window->Attr.W : screenWidth() / 2;
            int wh = window->Attr.H > 0 ? window->Attr.H : screenHeight() / 2;
            w->resize(ww, wh);
            if (window->Attr.X >= 0 && window->Attr.Y >= 0) w->move(window->Attr.X, window->Attr.Y);
        }
    } else {
        auto* w = new WindowWidget;
        state->kind = Kind::Overlapped;
        state->widget = state->outer = w;
        w->resize(screenWidth() / 2, screenHeight() / 2);
    }

    if (wc.greyBackground && state->widget) paintGrey(state->widget);
    if (wc.hIcon && state->outer) state->outer->setWindowIcon(iconOf(wc.hIcon));

    HWND h = registerElement(state);
    object->HWindow = h;
    ElementState::attach(object, std::move(owned));
    registerDialogItems(state);
    if (client) {
        client->parent = h;
        registerElement(client.get());
        state->items.push_back(std::move(client));
    }
    if (state->kind == Kind::Frame) {
        QObject::connect(state->area, &QMdiArea::subWindowActivated, state->area, [h](QMdiSubWindow* sub) {
            ElementState* frame = stateOf(h);
            if (!frame) return;
            HWND current = handleOfSub(sub);
            if (current == frame->activeChild) return;
            HWND previous = frame->activeChild;
            frame->activeChild = current;
            // A frame going with its children activates none of them on the way.
            if (!frame->destroying) activationChanged(h, previous, current);
        });
    }
    if (auto* window = dynamic_cast<TWindow*>(object)) {
        if (!window->Attr.Title.empty() && state->kind != Kind::ListBox && state->kind != Kind::Control)
            SetWindowText(h, window->Attr.Title.c_str());
    }

    object->SetupWindow();
    if (!IsWindow(h)) return false;   // destroyed by its own set-up

    state->ready = true;
    sendSizeIfChanged(state);

    switch (state->kind) {
    case Kind::MdiChild:
        if ((state->style & WS_VISIBLE) && state->sub) {
            state->sub->show();
            activateChild(state->sub);
        }
        break;
    case Kind::ListBox:
    case Kind::Control:
        if (state->style & WS_VISIBLE) state->outer->show();
        break;
    case Kind::PanelDialog:
        if (state->style & WS_VISIBLE) state->outer->show();
        break;
    case Kind::PopupDialog:
        if (!state->modal && (state->style & WS_VISIBLE)) state->outer->show();
        break;
    default:
        break;
    }
    return IsWindow(h);
}

namespace {

void releaseWidgets(ElementState* state) {
    for (auto& item : state->items) unregisterElement(item->hwnd);
    if (state->font) releaseFontUse(state->font);
    state->font = 0;
    if (state->kind == Kind::MdiChild && state->sub) {
        if (ElementState* frame = stateOf(state->parent); frame && frame->area) {
            if (frame->activeChild == state->hwnd) frame->activeChild = 0;
            frame->area->removeSubWindow(state->sub);
        }
    }
    if (state->outer) {
        state->outer->hide();
        state->outer->deleteLater();
    }
    if (state->widget && state->widget != state->outer) state->widget->deleteLater();
}

}  // namespace

void destroyTree(TWindowsObject* object) {
    ElementState* state = stateOf(object);
    if (!state || state->destroying) return;
    state->destroying = true;
    std::vector<TWindowsObject*> kids;
    for (TWindowsObject* child : object->Children())
        if (child->HWindow && IsWindow(child->HWindow)) kids.push_back(child);
    std::sort(kids.begin(), kids.end(),
              [](TWindowsObject* a, TWindowsObject* b) { return a->HWindow > b->HWindow; });
    for (TWindowsObject* child : kids) destroyTree(child);

    killTimers(state);
    if (state->modal && !state->modalEnded) {
        state->modalEnded = true;
        if (auto* dialog = qobject_cast<QDialog*>(state->widget.data())) dialog->done(state->modalResult);
    }
    dispatchTo(object, WM_DESTROY, 0, 0);
    unregisterElement(state->hwnd);
    releaseWidgets(state);
    object->HWindow = 0;
    std::unique_ptr<ElementState> gone = ElementState::detach(object);
    queueDeletion(object);
}

void discardElement(TWindowsObject* object) {
    ElementState* state = stateOf(object);
    if (!state) {
        ElementState::detach(object);
        return;
    }
    state->destroying = true;
    for (TWindowsObject* child : object->Children())
        if (child->HWindow) discardElement(child);
    killTimers(state);
    if (state->modal && !state->modalEnded) {
        state->modalEnded = true;
        if (auto* dialog = qobject_cast<QDialog*>(state->widget.data())) dialog->done(state->modalResult);
    }
    unregisterElement(state->hwnd);
    releaseWidgets(state);
    object->HWindow = 0;
    ElementState::detach(object);
}

void clientSize(Element* element, int& width, int& height) {
    width = height = 0;
    if (!element || !element->widget) return;
    auto* state = element->object ? static_cast<ElementState*>(element) : nullptr;
    if (element->kind == Kind::Frame && state && state->area) {
        auto* frame = static_cast<QMainWindow*>(element->widget.data());
        if (frame->isVisible()) {
            width = state->area->width();
            height = state->area->height();
        } else {
            int menu = frame->menuWidget() ? frame->menuWidget()->sizeHint().height() : 0;
            width = frame->width();
            height = std::max(0, frame->height() - menu);
        }
        return;
    }
    if (element->kind == Kind::MdiChild && state && state->sub) {
        if (state->sub->isMinimized()) return;
        if (!state->sub->isVisible()) settle(state->sub);
    }
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(element->widget.data())) {
        // Inside the border; the viewport is laid out only once shown.
        QSize inner = scroll->isVisible() ? scroll->viewport()->size() : scroll->contentsRect().size();
        width = inner.width();
        height = inner.height();
        return;
    }
    width = element->widget->width();
    height = element->widget->height();
}

void sendSizeIfChanged(ElementState* state) {
    if (!state || !state->ready || state->destroying || !state->object) return;
    int type = SIZE_RESTORED;
    QWidget* outer = state->outer;
    if (!outer) return;
    bool minimized = state->sub ? state->sub->isMinimized() : (outer->isWindow() && outer->isMinimized());
    bool maximized = state->sub ? state->sub->isMaximized() : (outer->isWindow() && outer->isMaximized());
    int w = 0, h = 0;
    if (minimized) type = SIZE_MINIMIZED;
    else {
        if (maximized) type = SIZE_MAXIMIZED;
        clientSize(state, w, h);
    }
    if (type == state->lastSizeType && w == state->lastSizeW && h == state->lastSizeH) return;
    state->lastSizeType = type;
    state->lastSizeW = w;
    state->lastSizeH = h;
    dispatchTo(state->object, WM_SIZE, WPARAM(type), MAKELONG(WORD(w), WORD(h)));
}

void widgetResized(QWidget* widget) {
    Element* e = elementOfWidget(widget);
    if (!e || !e->object || (e->widget != widget && e->outer != widget)) return;
    auto* state = static_cast<ElementState*>(e);
    if (state->sizeBatch > 0 || state->sizeCheckPending || !state->ready) return;
    // The window system changes sizes and states in steps; the program hears
    // of the result once they are done.
    state->sizeCheckPending = true;
    QTimer::singleShot(0, state->widget.data(), [h = state->hwnd] {
        if (ElementState* s = stateOf(h)) {
            s->sizeCheckPending = false;
            sendSizeIfChanged(s);
        }
    });
}

SizeBatch::SizeBatch(HWND hwnd) : hwnd_(hwnd) {
    if (ElementState* s = stateOf(hwnd_)) ++s->sizeBatch;
}

SizeBatch::~SizeBatch() {
    ElementState* s = stateOf(hwnd_);
    if (s && --s->sizeBatch == 0) sendSizeIfChanged(s);
}

bool closeRequested(HWND hwnd) {
    ElementState* state = stateOf(hwnd);
    if (!state || state->destroying) return true;
    if (state->outer && !state->outer->isEnabled()) return true;   // a disabled window is not closed
    dispatchTo(state->object, WM_CLOSE, 0, 0);
    return true;
}

void activationChanged(HWND, HWND previous, HWND current) {
    if (ElementState* p = stateOf(previous)) dispatchTo(p->object, WM_ACTIVATE, WA_INACTIVE, LPARAM(current));
    if (ElementState* c = stateOf(current)) dispatchTo(c->object, WM_ACTIVATE, WA_ACTIVE, LPARAM(previous));
}

void defaultProcessing(TWindowsObject* object, TMessage& msg) {
    noteDefaultWanted(object, msg.Message);
    ElementState* state = stateOf(object);
    if (!state) return;
    switch (msg.Message) {
    case WM_SETFONT:
        applyFont(state, HFONT(msg.WParam), msg.LParam != 0);
        break;
    case LB_SETHORIZONTALEXTENT:
        if (auto* view = qobject_cast<QListView*>(state->widget.data())) {
            state->horizontalExtent = msg.WParam;
            if (auto* list = dynamic_cast<ListView*>(view)) list->setHorizontalExtent(msg.WParam);
        }
        break;
    case LB_GETHORIZONTALEXTENT:
        msg.Result = state->horizontalExtent;
        break;
    default:
        break;
    }
}

}  // namespace layer

namespace layer {

void activateChild(QMdiSubWindow* sub) {
    if (!sub) return;
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    if (QWidget* inner = sub->widget()) inner->setFocus(Qt::OtherFocusReason);
}

}  // namespace layer
