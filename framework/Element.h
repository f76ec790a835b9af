#pragma once
// The layer's record of one window element: the handle, the program object
// paired with it (none for dialog items and the frame's client area), its
// widgets and the bookkeeping the window services need. Only the layer's .cpp
// files include this header.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "Resources.h"
#include "TWindowsObject.h"
#include "Driver.h"

struct TWindowAttr;

class QTimer;
class QMdiSubWindow;
class QMdiArea;
class QDialog;

namespace layer {

enum class Kind {
    Frame,          // the multiple-document frame (a QMainWindow)
    Client,         // the frame's client area (its QMdiArea)
    MdiChild,       // a window living in the client area (a QMdiSubWindow)
    Overlapped,     // a top-level window of its own
    Control,        // a child window inside its parent's client area
    ListBox,        // a list box control
    PopupDialog,    // a dialog in a window of its own (modal or modeless)
    PanelDialog,    // a child-style dialog inside its parent's client area
    DialogItem,     // a control made from a dialog template
};

struct Element {
    virtual ~Element() = default;
    HWND hwnd = 0;
    Kind kind = Kind::Control;
    TWindowsObject* object = nullptr;
    QPointer<QWidget> widget;      // the element's own area
    QPointer<QWidget> outer;       // what is moved, shown and hidden
    HWND parent = 0;               // the element it lives in (0 for top-level ones)
    std::string text;              // the bytes last given as caption or text
    QString shown;                 // how they were shown (to notice user edits)
    HFONT font = 0;                // the font set by WM_SETFONT, 0 for the default
    int controlId = 0;
    bool textPending = false;      // a static's new text waits for its next paint
    std::string itemClass;         // dialog items: the template's class name
    DWORD style = 0;
};

}  // namespace layer

namespace layer {

// How one kind of window is made; each window class names its own. build
// makes the widgets into the state (false: the window cannot be made);
// attached runs once the element has its handle; reveal shows it, as its
// style asks, after the program's set-up.
struct CreationStep {
    bool (*build)(ElementState& state, TWindowsObject& object, bool modal);
    void (*attached)(ElementState& state, TWindowsObject& object);
    void (*reveal)(ElementState& state);
};

}  // namespace layer

struct ElementState : layer::Element {
    // The layer's way to a window object's element (it is the one friend).
    static void attach(TWindowsObject* object, std::unique_ptr<ElementState> state);
    static std::unique_ptr<ElementState> detach(TWindowsObject* object);
    static const layer::CreationStep& creationStepOf(TWindowsObject& object);

    std::map<UINT, QTimer*> timers;
    HWND activeChild = 0;            // frames: the active child as last reported
    QPointer<QWidget> childMenu;     // frames: the pop-up that lists the children
    bool ready = false;              // set-up done: size messages may flow
    int sizeBatch = 0;               // inside a show or move: one size message at its end
    bool sizeCheckPending = false;
    std::vector<std::unique_ptr<layer::Element>> items;   // dialog items, the client area
    const DialogTemplate* dialog = nullptr;
    QPointer<QMdiSubWindow> sub;     // MDI children
    QPointer<QMdiArea> area;         // frames: the client area
    bool destroying = false;
    bool activeWhenDisabled = false; // MDI children: to be active again when enabled
    QPointer<QWidget> focusWhenDisabled;   // frames and children: where the keys went before
    bool modal = false;
    bool modalEnded = false;
    int modalResult = IDCANCEL;
    int lastSizeType = -1, lastSizeW = -1, lastSizeH = -1;
    int horizontalExtent = 0;        // list boxes
};

namespace layer {

// Registry of live elements. Handles come from a counter and are never reused.
HWND registerElement(Element* element);
void unregisterElement(HWND hwnd);
Element* find(HWND hwnd);
ElementState* stateOf(HWND hwnd);                // object elements only
ElementState* stateOf(const TWindowsObject* object);
QWidget* widgetOf(HWND hwnd);
Element* elementOfWidget(const QWidget* widget);     // nearest registered ancestor
TWindowsObject* objectOfWidget(const QWidget* widget);  // nearest one with an object
std::vector<HWND> liveHandles();                 // in creation order

// Dispatch bookkeeping. Every dispatch into program code runs inside a scope;
// when the outermost scope ends, destroyed objects are deleted and a quit
// request taken from inside a pump is posted again.
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};
bool dispatching();   // program code is on the stack
// Serves the window system's own events (mapping, exposure, geometry) until
// a window just shown is on the screen, for at most half a second; nothing
// of the program's runs meanwhile: no posted message, no timer tick, no size
// message, no close, no input. A response that shows a window and works on
// before it returns (a progress box) can then paint it.
void exposeNow(QWidget* window);
bool windowSystemOnly();   // inside exposeNow
// A size check that came while only the window system was served.
void deferSizeCheck(HWND hwnd);
// Makes an MDI child the active one and gives it the keyboard focus, so that
// the frame's next activation does not fall back on the child that had it.
void activateChild(QMdiSubWindow* sub);
// Gives an MDI child the keyboard focus, unless the focus is inside it
// already (where its activation response put it): its own area then.
void focusChild(QMdiSubWindow* sub);
LRESULT dispatchTo(TWindowsObject* object, UINT message, WPARAM wParam, LPARAM lParam);
// Dispatches a message made from a window-system event; true when the
// response asked for the element's own default processing (or had none).
bool dispatchNative(TWindowsObject* object, UINT message, WPARAM wParam, LPARAM lParam);
void noteDefaultWanted(TWindowsObject* object, UINT message);

// Window lifetime.
bool createElement(TWindowsObject* object, bool modal);
void destroyTree(TWindowsObject* object);
void discardElement(TWindowsObject* object);   // without WM_DESTROY (the object is being deleted)
void queueDeletion(TWindowsObject* object);
bool isQueuedForDeletion(const TWindowsObject* object);
void forgetQueued(const TWindowsObject* object);
void flushDeletions();

// The size message the element's current state calls for, when it differs
// from the last one sent.
void sendSizeIfChanged(ElementState* state);
void clientSize(Element* element, int& width, int& height);
QPoint clientOrigin(Element* element);   // the client area's corner on the screen
void activationChanged(HWND frame, HWND previous, HWND current);

// The message queue and the main loop's state.
struct LoopState {
    bool running = false;
    bool quit = false;
    int code = 0;
    std::optional<int> quitSeen;   // a quit dispatched outside the main loop
};
LoopState& loopState();
// Again (ahead of filters installed since): the first to see every key.
void installDispatcher(bool again = false);
void ensureWake();
void serveWake();

// Defaults the element services need.
void defaultProcessing(TWindowsObject* object, TMessage& msg);
bool closeRequested(HWND hwnd);   // a user's close: dispatched as WM_CLOSE
void applyFont(Element* element, HFONT font, bool redraw);
void releaseFontUse(HFONT font);
void addFontUse(HFONT font);
QFont templateFont(const DialogTemplate& dialog);
QFont fontFromRequest(const LOGFONT& request);
QIcon iconOf(HICON icon);
void killTimers(ElementState* state);
int screenWidth();
int screenHeight();
// Room for a window system's title bar and borders, in the layer's pixels,
// for a window whose frame is not known yet.
int decorationAllowance();
void resetFonts();
void resetHelp();
void resetMessages();

// What the window system's back end does at the layer's decisions.
int runMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style);
int execDialog(TWindowsObject& dialog);   // until the user or the program ends it
bool showHelp(HWND owner, const std::string& file, UINT command, DWORD data);
bool fontHandleValid(HFONT font);
QPixmap bitmapOf(int number);

// Key codes.
WPARAM virtualKeyOf(int qtKey);
int qtKeyOf(WPARAM virtualKey, QString* text);

// Texts: the bytes a window holds are shown decoded, without control characters.
enum class Breaks { None, LineFeed, CarriageReturnLineFeed };
QString displayText(std::string_view bytes, Breaks breaks = Breaks::None);
std::size_t cutWithoutSplitting(std::string_view bytes, std::size_t maxBytes);
int copyText(std::string_view bytes, char* buffer, int size);
std::string currentText(Element* element);   // the bytes, or the user's edit as UTF-8
void showPendingTexts(Element* element);     // the element's and its items' waiting texts

// What the layer's widgets report back.
void widgetResized(QWidget* widget);          // its size or show state changed

// A show or move of an element sends at most one size message, at its end.
class SizeBatch {
public:
    explicit SizeBatch(HWND hwnd);
    ~SizeBatch();
    SizeBatch(const SizeBatch&) = delete;
    SizeBatch& operator=(const SizeBatch&) = delete;

private:
    HWND hwnd_;
};

// Construction helpers for each kind of element.
bool buildDialog(ElementState* state, TWindowsObject* dialog, const char* resourceName, bool modal);
int runModal(TWindowsObject* dialog);
void registerDialogItems(ElementState* state);
QWidget* parentWidgetOf(TWindowsObject* object);   // where a child of it lives
void settle(QWidget* widget);   // laid out now, even while hidden
void paintGrey(QWidget* widget);   // the light-grey stock brush, with black text on it
void revealWhenVisible(ElementState& state);   // shown when its style says WS_VISIBLE
// A control's widget in its parent's client area, where its attributes place it.
void placeControl(ElementState& state, QWidget* widget, const TWindowAttr& attr);
// A control's notification: the parent's response to the control's id, with
// the control's handle and the code.
void notifyParent(QWidget* control, WORD code);
void buildMenu(ElementState* frame, const MenuTemplate& menu, int childMenuPos);
void refreshChildMenu(ElementState* frame);
void ensureWindowSystem();
// The interfaces that assistive technologies read the layer's own widgets by.
void installAccessibility();
QPalette darkPalette();   // as a dark desktop theme gives it

}  // namespace layer
