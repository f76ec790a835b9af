// Making and destroying window elements, and the events they report.
#include <QAbstractScrollArea>
#include <QDialog>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include "Element.h"
#include "LineModel.h"
#include "ListView.h"
#include "TWindow.h"

// Makes a window object's element, reports size, close and activation to it, and takes it down
// again. createElement fills an ElementState through the creation step, registers a handle, gives
// the state to the object and runs SetupWindow; ready is set after that and lets sizes through.
// widgetResized and SizeBatch both lead to sendSizeIfChanged, which drops repeats. destroyTree
// sends WM_DESTROY while the handle still works; discardElement releases the same things without
// telling the program. Both set destroying, which holds back size and close messages for a window
// on its way out.
void ElementState::attach(TWindowsObject* object, std::unique_ptr<ElementState> state) {
    object->element_ = std::move(state);
}

// Leaves the object without a state and makes the caller its owner; a caller that ignores the
// result destroys the state on the spot.
std::unique_ptr<ElementState> ElementState::detach(TWindowsObject* object) {
    return std::move(object->element_);
}

const layer::CreationStep& ElementState::creationStepOf(TWindowsObject& object) {
    return object.creationStep();
}

namespace layer {

// The grey stays grey under any palette, so its text stays black: the
// palette's own text colour may be white on a dark desktop.
void paintGrey(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    p.setColor(QPalette::WindowText, Qt::black);
    // Must follow the line above, which sets WindowText for all colour groups and would turn
    // disabled text black again.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(96, 96, 96));
    w->setPalette(p);
    // Without this a plain child widget does not paint its own background, and the grey would not
    // show.
    w->setAutoFillBackground(true);
}

void settle(QWidget* w) {
    // Lay out now, even while hidden, so that sizes read right away are true.
    if (QLayout* l = w->layout()) l->activate();
}

void revealWhenVisible(ElementState& state) {
    if ((state.style & WS_VISIBLE) && state.outer) state.outer->show();
}

// A control is its own outer widget, so widget and outer are the same here. Negative sizes become
// 0: a W of -5 gives width 0.
void placeControl(ElementState& state, QWidget* widget, const TWindowAttr& attr) {
    state.kind = Kind::Control;
    state.widget = state.outer = widget;
    state.style = attr.Style;
    state.controlId = attr.Id;
    widget->setGeometry(attr.X, attr.Y, std::max(0, attr.W), std::max(0, attr.H));
}

// The control's id goes into the message number and WParam; LParam holds the handle in its low
// word and the notification code in its high word. Nothing is sent unless the parent has a window.
void notifyParent(QWidget* control, WORD code) {
    Element* e = elementOfWidget(control);
    if (!e || !e->object) return;
    TWindowsObject* parent = e->object->Parent;
    if (!parent || !parent->HWindow) return;
    dispatchTo(parent, ID_FIRST + WORD(e->controlId), WPARAM(e->controlId), MAKELONG(WORD(e->hwnd), code));
}

QWidget* parentWidgetOf(TWindowsObject* object) {
    if (!object) return nullptr;
    ElementState* s = stateOf(object);
    return s ? s->widget.data() : nullptr;
}

// Every window is made in the same order: widgets, handle, the program's
// set-up, the first size and showing; what its kind adds comes from its step.
bool createElement(TWindowsObject* object, bool modal) {
    if (!object) return false;
    // An object that already has its window counts as success, so asking twice makes nothing new.
    if (object->HWindow) return true;
    ensureWindowSystem();
    if (!driver().windowAllowed()) {
        // Set only when still 0, so that an earlier, more exact error code survives.
        if (object->Status == 0) object->Status = -1;
        return false;
    }
    const CreationStep& step = ElementState::creationStepOf(*object);
    WNDCLASS wc;
    object->GetWindowClass(wc);
    auto owned = std::make_unique<ElementState>();
    // The plain pointer stays good after owned is moved into the object, because the move hands
    // over the same heap object.
    ElementState* state = owned.get();
    state->object = object;
    if (object->Parent) state->parent = object->Parent->HWindow;
    if (!step.build(*state, *object, modal)) {
        if (object->Status == 0) object->Status = -1;
        return false;
    }

    if (wc.greyBackground && state->widget) paintGrey(state->widget);
    if (wc.hIcon && state->outer) state->outer->setWindowIcon(iconOf(wc.hIcon));

    HWND h = registerElement(state);
    object->HWindow = h;
    ElementState::attach(object, std::move(owned));
    registerDialogItems(state);
    if (step.attached) step.attached(*state, *object);

    object->SetupWindow();
    // SetupWindow runs program code. The local copy of the handle is tested before state is
    // touched again, because state is freed with the window.
    if (!IsWindow(h)) return false;   // destroyed by its own set-up

    // Resizes during set-up sent nothing, as ready was still false; the call below reports the
    // size that resulted.
    state->ready = true;
    sendSizeIfChanged(state);
    if (step.reveal) step.reveal(*state);
    return IsWindow(h);
}

namespace {

void releaseWidgets(ElementState* state) {
    // The widget goes later; the bytes a list borrowed may go at once.
    if (state->kind == Kind::ListBox && state->widget) static_cast<ListView*>(state->widget.data())->lines()->settle();
    for (auto& item : state->items) unregisterElement(item->hwnd);
    if (state->font) releaseFontUse(state->font);
    // Cleared so that the same use cannot be given back twice.
    state->font = 0;
    if (state->kind == Kind::MdiChild && state->sub) {
        if (ElementState* frame = stateOf(state->parent); frame && frame->area) {
            // The active child that goes hands the activation to the one
            // below it, as multiple-document windows do; the area alone would
            // take the first one made.
            QMdiSubWindow* below = nullptr;
            // When the frame itself is going no successor is sought; otherwise each dying child
            // would activate the next one.
            if (frame->activeChild == state->hwnd && !frame->destroying) {
                const QList<QMdiSubWindow*> stack = frame->area->subWindowList(QMdiArea::StackingOrder);
                // StackingOrder runs from bottom to top, so the search goes backwards. With A, B,
                // C stacked and C leaving, B is taken, unless it is hidden or has no element, and
                // then A.
                for (auto it = stack.rbegin(); it != stack.rend() && !below; ++it)
                    if (*it != state->sub && !(*it)->isHidden() && elementOfWidget(*it)) below = *it;
            }
            if (frame->activeChild == state->hwnd) frame->activeChild = 0;
            frame->area->removeSubWindow(state->sub);
            if (below) activateChild(below);
        }
    }
    if (state->outer) {
        // An active window that goes hands the activation to its owner, as
        // the window system does: the keys go on to where they went before.
        QWidget* owner = nullptr;
        // Asked before hide(), since a hidden window is no longer the active one.
        if (state->outer->isWindow() && state->outer->isActiveWindow() && state->outer->parentWidget())
            owner = state->outer->parentWidget()->window();
        state->outer->hide();
        if (owner && owner->isVisible()) owner->activateWindow();
        // Deferred because this may run inside an event handler of the very widget that is going.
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
    // Copied out first: destroying a child runs program code, which may change the child list
    // during the loop.
    for (TWindowsObject* child : object->Children())
        if (child->HWindow && IsWindow(child->HWindow)) kids.push_back(child);
    // Highest handle first: children with handles 5, 9 and 7 go in the order 9, 7, 5.
    std::sort(kids.begin(), kids.end(),
              [](TWindowsObject* a, TWindowsObject* b) { return a->HWindow > b->HWindow; });
    for (TWindowsObject* child : kids) destroyTree(child);

    killTimers(state);
    if (state->modal && !state->modalEnded) {
        // Set before done(), whose signals run at once, so that a call coming back here does not
        // end the dialog a second time.
        state->modalEnded = true;
        if (auto* dialog = qobject_cast<QDialog*>(state->widget.data())) dialog->done(state->modalResult);
    }
    // The children are gone by now, but this window's handle, widgets and HWindow still stand, so
    // the handler can read them one last time.
    dispatchTo(object, WM_DESTROY, 0, 0);
    unregisterElement(state->hwnd);
    releaseWidgets(state);
    object->HWindow = 0;
    // Keeps the state alive until this function returns, although the object no longer has it.
    std::unique_ptr<ElementState> gone = ElementState::detach(object);
    queueDeletion(object);
}

// Sends no WM_DESTROY and does not queue the object for deletion, so the object outlives its
// element. Children go first, as in destroyTree, but in list order.
void discardElement(TWindowsObject* object) {
    ElementState* state = stateOf(object);
    if (!state) {
        ElementState::detach(object);
        return;
    }
    // Set before the children go, so that releaseWidgets sees a dying frame and activates none of
    // its remaining children.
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
    // Only an element with an object is an ElementState; the others must not be cast.
    auto* state = element->object ? static_cast<ElementState*>(element) : nullptr;
    if (element->kind == Kind::Frame && state && state->area) {
        auto* frame = static_cast<QMainWindow*>(element->widget.data());
        if (frame->isVisible()) {
            width = state->area->width();
            height = state->area->height();
        } else {
            // A hidden frame has not laid out its area, so the size is worked out: a 640 by 480
            // frame whose menu wants 22 gives 640 by 458.
            int menu = frame->menuWidget() ? frame->menuWidget()->sizeHint().height() : 0;
            width = frame->width();
            height = std::max(0, frame->height() - menu);
        }
        return;
    }
    if (element->kind == Kind::MdiChild && state && state->sub) {
        // A minimized child has no client area and keeps the 0 by 0 set above.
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

// Sends WM_SIZE when the type, width or height differs from the last one sent. Maximizing at an
// unchanged size still counts, because the type differs. A minimized window reports 0 by 0.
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
    // Stored before the dispatch, so that a handler which resizes the window compares against the
    // new values; the state may also be gone once the dispatch returns.
    state->lastSizeType = type;
    state->lastSizeW = w;
    state->lastSizeH = h;
    dispatchTo(state->object, WM_SIZE, WPARAM(type), MAKELONG(WORD(w), WORD(h)));
}

void widgetResized(QWidget* widget) {
    Element* e = elementOfWidget(widget);
    if (!e || !e->object || (e->widget != widget && e->outer != widget)) return;
    auto* state = static_cast<ElementState*>(e);
    // A batch reports by itself when it ends, and a pending check covers later resizes too: three
    // resizes before the timer fires cause one check.
    if (state->sizeBatch > 0 || state->sizeCheckPending || !state->ready) return;
    // The window system changes sizes and states in steps; the program hears
    // of the result once they are done.
    state->sizeCheckPending = true;
    // The handle is captured, not the state, which may be freed before the timer fires; it is
    // looked up again then.
    QTimer::singleShot(0, state->widget.data(), [h = state->hwnd] {
        if (ElementState* s = stateOf(h)) {
            // Cleared before sending, so that a resize made by the WM_SIZE handler queues a new
            // check.
            s->sizeCheckPending = false;
            if (windowSystemOnly()) deferSizeCheck(h);
            else sendSizeIfChanged(s);
        }
    });
}

// Batches nest by counting: two on one window go 1, 2, 1, 0, and only the step to 0 reports.
// Holding the handle lets the window be destroyed in between.
SizeBatch::SizeBatch(HWND hwnd) : hwnd_(hwnd) {
    if (ElementState* s = stateOf(hwnd_)) ++s->sizeBatch;
}

SizeBatch::~SizeBatch() {
    ElementState* s = stateOf(hwnd_);
    if (s && --s->sizeBatch == 0) sendSizeIfChanged(s);
}

// True on every path, even when nothing was sent, so the result does not tell whether the window
// closed.
bool closeRequested(HWND hwnd) {
    ElementState* state = stateOf(hwnd);
    if (!state || state->destroying) return true;
    if (state->outer && !state->outer->isEnabled()) return true;   // a disabled window is not closed
    if (windowSystemOnly()) return true;   // the program is inside a response that has not returned
    dispatchTo(state->object, WM_CLOSE, 0, 0);
    return true;
}

void activationChanged(HWND, HWND previous, HWND current) {
    if (ElementState* p = stateOf(previous)) dispatchTo(p->object, WM_ACTIVATE, WA_INACTIVE, LPARAM(current));
    // Looked up only after the first dispatch, whose handler may have destroyed this window.
    if (ElementState* c = stateOf(current)) dispatchTo(c->object, WM_ACTIVATE, WA_ACTIVE, LPARAM(previous));
}

void defaultProcessing(TWindowsObject* object, TMessage& msg) {
    // Comes before the state lookup, so the wish is noted even for an object without an element.
    noteDefaultWanted(object, msg.Message);
    ElementState* state = stateOf(object);
    if (!state) return;
    switch (msg.Message) {
    case WM_SETFONT:
        applyFont(state, HFONT(msg.WParam), msg.LParam != 0);
        break;
    case LB_SETHORIZONTALEXTENT:
        if (auto* list = dynamic_cast<ListView*>(state->widget.data())) {
            // Kept in the state because LB_GETHORIZONTALEXTENT answers from there and not from the
            // widget.
            state->horizontalExtent = msg.WParam;
            list->setHorizontalExtent(msg.WParam);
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
    focusChild(sub);
}

void focusChild(QMdiSubWindow* sub) {
    if (!sub) return;
    QWidget* focus = sub->window()->focusWidget();
    // Focus already inside the child stays where it is, so activating does not throw the user back
    // to the child's main widget.
    if (focus && sub->isAncestorOf(focus)) return;
    if (QWidget* inner = sub->widget()) inner->setFocus(Qt::OtherFocusReason);
}

}  // namespace layer
