/*
 * Starts Qt, then carries one application object from its first window to its exit status.
 * InitWindowSystem keeps the arguments and creates the QApplication; the constructor makes sure
 * this has happened, publishes the object as the current application and installs the destroy and
 * alert hooks. Run makes the main window through MakeWindow, processes events until the shared
 * loop state says quit, and takes its code as Status. MakeWindow and ExecDialog report a failed
 * creation to the user and delete the object they were given.
 */
#include "TApplication.h"
#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include "Element.h"
#include "TDialog.h"
#include "support/Alert.h"
#include "support/WindowLink.h"

namespace {

TApplication* theApplication = nullptr;

// Qt keeps references to both for the whole run, and takes its own options
// (-platform, -display, ...) out of them.
int storedArgc = 1;
// Stands for argv when no arguments were passed, as from ensureWindowSystem. It is writable and
// ends in null like a real argv, because Qt edits the array it gets.
char programName[] = "morlevix";
char* fallbackArgv[] = {programName, nullptr};
char** storedArgv = fallbackArgv;

void destroyLinked(HWND window) { DestroyWindow(window); }

int alertBox(const char* text, const char* caption, unsigned style) {
    return MessageBox(0, text, caption, style);
}

// The error box of a window that could not be made; No ends the program.
void reportFailure(TApplication& app, TWindowsObject* window) {
    // The longest int takes 11 characters, which makes 57 bytes with the final zero, so 96 holds
    // any code uncut.
    char text[96];
    std::snprintf(text, sizeof text, "Error received: error code = %d\nOK to proceed ?", window->Status);
    if (MessageBox(0, text, app.Name.c_str(), MB_YESNO | MB_ICONQUESTION) == IDNO) PostQuitMessage(0);
}

}  // namespace

void InitWindowSystem(int argc, char** argv) {
    // Once an application exists the arguments of a later call are ignored, so the program entry
    // has to call this before it constructs a TApplication.
    if (QCoreApplication::instance()) return;
    if (argc > 0 && argv) {
        storedArgc = argc;
        storedArgv = argv;
    }
    // A platform named outright is Qt's to open; otherwise there must be a
    // display to show the windows on.
    auto given = [](const char* name) {
        // A variable that is set but empty counts as not given.
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (!given("QT_QPA_PLATFORM") && !given("DISPLAY") && !given("WAYLAND_DISPLAY")) {
        std::fputs("morlevix: cannot open a display (DISPLAY or WAYLAND_DISPLAY is not set)\n", stderr);
        std::exit(1);
    }
    auto* app = new QApplication(storedArgc, storedArgv);
    // Closing the last window must not end the program by itself; Run stops on loop.quit.
    app->setQuitOnLastWindowClosed(false);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // A desktop whose theme Qt cannot read may still ask for a dark palette.
    if (qgetenv("MORLEVIX_PALETTE") == "dark") QApplication::setPalette(layer::darkPalette());
    layer::installAccessibility();
    layer::installDispatcher();
}

std::vector<std::string> ProgramArguments() {
    std::vector<std::string> arguments;
    // Before InitWindowSystem has stored real arguments the count is 1, so the list is empty.
    for (int i = 1; i < storedArgc && storedArgv[i]; ++i) arguments.emplace_back(storedArgv[i]);
    return arguments;
}

namespace layer {
void ensureWindowSystem() { InitWindowSystem(0, nullptr); }

QPalette darkPalette() {
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(240, 240, 240), muted(128, 128, 128);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::ToolTipBase, QColor(25, 25, 25));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(255, 90, 90));
    p.setColor(QPalette::Light, QColor(90, 90, 90));
    p.setColor(QPalette::Midlight, QColor(70, 70, 70));
    p.setColor(QPalette::Mid, QColor(45, 45, 45));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(110, 180, 255));
    p.setColor(QPalette::LinkVisited, QColor(190, 150, 255));
    // setColor without a group writes all groups, so the Disabled shades have to come after the
    // calls above or they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, muted);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
    return p;
}
}

TApplication::TApplication(const char* name, HINSTANCE instance, HINSTANCE, const char*, int cmdShow)
    : Name(name ? name : ""), hInstance(instance), nCmdShow(cmdShow) {
    layer::ensureWindowSystem();
    theApplication = this;
    windowlink::setDestroyer(&destroyLinked);
    alert::setHandler(&alertBox);
    if (!Name.empty()) QCoreApplication::setApplicationName(QString::fromUtf8(Name.c_str()));
}

TApplication::~TApplication() {
    // The main window goes while GetApplicationObject still answers with this object; the global
    // is cleared last, and not if a newer application has taken its place.
    delete MainWindow;
    MainWindow = nullptr;
    layer::flushDeletions();
    if (theApplication == this) theApplication = nullptr;
}

TApplication* GetApplicationObject() { return theApplication; }

void TApplication::InitMainWindow() {}

void TApplication::Run() {
    InitMainWindow();
    layer::LoopState& loop = layer::loopState();
    // Reset before the window is made: a quit raised during its creation then stays set and keeps
    // the loop below from starting.
    loop.quit = false;
    loop.quitSeen.reset();
    {
        layer::DispatchScope scope;
        // MakeWindow has already deleted a window it could not make, so the pointer must be
        // dropped or the destructor would delete it again.
        if (MainWindow && MakeWindow(MainWindow) == nullptr) MainWindow = nullptr;
        if (MainWindow) MainWindow->Show(nCmdShow ? nCmdShow : SW_SHOWNORMAL);
    }
    if (!MainWindow && !loop.quitSeen) {
        // Nothing to run: a quit already waiting decides the status.
        MSG msg;
        // Stays -1 if the queue empties without a WM_QUIT for window 0; otherwise lParam supplies
        // the code.
        Status = -1;
        while (PeekMessage(&msg))
            if (msg.message == WM_QUIT && msg.hwnd == 0) { Status = int(msg.lParam); break; }
        return;
    }
    loop.running = true;
    layer::ensureWake();
    while (!loop.quit) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // processEvents called in a bare loop leaves deleteLater objects waiting, so their
        // deletion is delivered here on each turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    loop.running = false;
    loop.quit = false;
    layer::flushDeletions();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Status = loop.code;
}

TWindowsObject* TApplication::MakeWindow(TWindowsObject* window) {
    if (!window) return nullptr;
    layer::DispatchScope scope;
    if (layer::createElement(window, false)) return window;
    // A failure that set no code of its own becomes -1, so the box does not report 0.
    if (window->Status == 0) window->Status = -1;
    reportFailure(*this, window);
    // Has to precede the delete, while the pointer still names a live object.
    layer::forgetQueued(window);
    delete window;
    return nullptr;
}

int TApplication::ExecDialog(TWindowsObject* dialog) {
    if (!dialog) return IDCANCEL;
    layer::DispatchScope scope;
    // An object that is not a TDialog takes the same path as one whose element could not be made:
    // reported, deleted, IDCANCEL returned.
    if (!dynamic_cast<TDialog*>(dialog) || !layer::createElement(dialog, true)) {
        if (dialog->Status == 0) dialog->Status = -1;
        reportFailure(*this, dialog);
        layer::forgetQueued(dialog);
        delete dialog;
        return IDCANCEL;
    }
    int result = layer::runModal(dialog);
    if (dialog->HWindow) DestroyWindow(dialog->HWindow);
    layer::queueDeletion(dialog);
    return result;
}

bool TApplication::ProcessAppMsg(MSG&) {
    // Keys reach dialogs and the frame as window-system events, handled as
    // they arrive; no queued message needs taking here.
    return false;
}
