/*
 * Keeps the tree of window objects and routes messages to their responses. A parent owns its
 * children: construction enters a child in children_, set-up makes the elements of its TWindow
 * children, and destruction deletes them. Messages pass through Dispatch to the response bound in
 * table_, or else to DefWndProc. Closing runs from WMClose through CloseWindow, which asks
 * CanClose, to ShutDownWindow, which destroys the element.
 */
#include "TWindowsObject.h"
#include <algorithm>
#include "Element.h"
#include "LayerWidget.h"
#include "TApplication.h"
#include "TWindow.h"

namespace {

// A window object of no more particular kind: a top-level window of half the
// screen.
bool buildPlainWindow(ElementState& state, TWindowsObject&, bool) {
    auto* w = new LayerWidget<QWidget>;
    state.kind = layer::Kind::Overlapped;
    state.widget = state.outer = w;
    w->resize(layer::screenWidth() / 2, layer::screenHeight() / 2);
    return true;
}

const layer::CreationStep kPlainWindow{buildPlainWindow, nullptr, nullptr};

}  // namespace

// The fallback for classes that do not override it; TWindow and its controls supply their own
// steps.
const layer::CreationStep& TWindowsObject::creationStep() { return kPlainWindow; }

TWindowsObject::TWindowsObject(TWindowsObject* parent) : Parent(parent) {
    if (Parent) Parent->children_.push_back(this);
    // Default bindings, made in the base constructor so that a derived constructor can bind the
    // same identifiers afterwards.
    Respond(WM_ACTIVATE, &TWindowsObject::WMActivate);
    Respond(WM_SIZE, &TWindowsObject::WMSize);
    Respond(WM_CLOSE, &TWindowsObject::WMClose);
    Respond(WM_DESTROY, &TWindowsObject::WMDestroy);
}

TWindowsObject::~TWindowsObject() {
    // Queued work for this object is dropped and its element discarded while children_ and Parent
    // are still intact.
    layer::forgetQueued(this);
    if (element_) layer::discardElement(this);
    // The remaining children go with their parent, newest first.
    while (!children_.empty()) {
        TWindowsObject* child = children_.back();
        layer::forgetQueued(child);
        // The loop ends only because the child's destructor erases it from children_; without
        // that, back() would return the same dead pointer again.
        delete child;   // removes itself from children_
    }
    if (Parent) {
        auto& siblings = Parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Clears the application's pointer so that it does not outlive the object.
    if (TApplication* app = GetApplicationObject(); app && app->MainWindow == this)
        app->MainWindow = nullptr;
}

const char* TWindowsObject::GetClassName() { return "OWLWindow"; }

void TWindowsObject::GetWindowClass(WNDCLASS& wndClass) {
    wndClass.lpszClassName = GetClassName();
}

void TWindowsObject::SetupWindow() {
    // Copy: a child's set-up may add further children.
    std::vector<TWindowsObject*> kids = children_;
    for (TWindowsObject* child : kids) {
        // A child that already has an element is left alone, so a repeated set-up does not make it
        // twice.
        if (child->HWindow || layer::isQueuedForDeletion(child)) continue;
        if (std::find(children_.begin(), children_.end(), child) == children_.end()) continue;
        if (dynamic_cast<TWindow*>(child) == nullptr) continue;   // dialogs are made on request
        layer::createElement(child, false);
    }
}

// Asks down the tree and stops at the first refusal. Children without an element have no say.
bool TWindowsObject::CanClose() {
    for (TWindowsObject* child : children_)
        if (child->HWindow && !child->CanClose()) return false;
    return true;
}

void TWindowsObject::CloseWindow() {
    if (CanClose()) ShutDownWindow();
}

// Destroys the element without asking CanClose; CloseWindow is the way that asks.
void TWindowsObject::ShutDownWindow() {
    if (HWindow) DestroyWindow(HWindow);
}

void TWindowsObject::SetCaption(const char* caption) {
    // The title is kept in Attr even without an element, since a creation step may read it later.
    if (auto* window = dynamic_cast<TWindow*>(this)) window->Attr.Title = caption ? caption : "";
    if (HWindow) SetWindowText(HWindow, caption);
}

void TWindowsObject::Show(int showCmd) {
    if (HWindow) ShowWindow(HWindow, showCmd);
}

void TWindowsObject::ForEach(const std::function<void(TWindowsObject*)>& step) {
    // Works on a copy, so step may delete the child it is given. Children added meanwhile are not
    // visited.
    std::vector<TWindowsObject*> kids = children_;
    for (TWindowsObject* child : kids) step(child);
}

// Searches direct children only, in the order they were added, and the first match wins. Children
// that are not a TWindow carry no Attr.Id and are passed over.
TWindowsObject* TWindowsObject::ChildWithId(int id) {
    for (TWindowsObject* child : children_)
        if (auto* window = dynamic_cast<TWindow*>(child); window && window->Attr.Id == id) return child;
    return nullptr;
}

void TWindowsObject::Dispatch(RTMessage msg) {
    auto it = table_.find(msg.Message);
    if (it == table_.end()) {
        DefWndProc(msg);
        return;
    }
    // A copy: the response may rebind its own identifier.
    std::function<void(RTMessage)> response = it->second;
    response(msg);
}

void TWindowsObject::DefWndProc(RTMessage msg) { layer::defaultProcessing(this, msg); }

void TWindowsObject::WMActivate(RTMessage msg) { DefWndProc(msg); }
void TWindowsObject::WMSize(RTMessage msg) { DefWndProc(msg); }
void TWindowsObject::WMClose(RTMessage) { CloseWindow(); }

void TWindowsObject::WMDestroy(RTMessage msg) {
    // The main window's end is the program's end.
    if (TApplication* app = GetApplicationObject(); app && app->MainWindow == this) PostQuitMessage(0);
    // Default processing still runs after the quit message is posted, for the main window as for
    // others.
    DefWndProc(msg);
}
