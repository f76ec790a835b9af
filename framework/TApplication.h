#pragma once
#include <string>
#include <vector>
#include "TWindowsObject.h"

// The application: its main window, its message loop and the two ways windows
// are made. Everything modal goes through it, so tests can answer it.
class TApplication {
public:
    TApplication(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
                 const char* cmdLine, int cmdShow);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    std::string Name;
    HINSTANCE hInstance;
    int nCmdShow;
    int Status = 0;                          // the exit status
    TWindowsObject* MainWindow = nullptr;    // owned
    // The accelerator table: its keys give their commands to the main window
    // from every window of the program, dialogs included.
    HACCEL HAccTable = 0;

    virtual void InitMainWindow();
    // InitMainWindow, make and show the main window, then the message loop
    // until the quit message; the quit code becomes Status.
    void Run();
    // Makes the element (modeless dialogs too) and returns the object; on
    // failure shows "Error received: error code = %d\nOK to proceed ?"
    // (No ends the program), deletes the object and returns null.
    TWindowsObject* MakeWindow(TWindowsObject* window);
    // Runs a dialog modally; the id that ended it (2 when it could not be made).
    // The dialog object is deleted afterwards.
    int ExecDialog(TWindowsObject* dialog);
    // The loop's pre-processing: the active modeless dialog's keys, then the
    // frame's system keys. True when it took the message.
    virtual bool ProcessAppMsg(MSG& msg);
};

TApplication* GetApplicationObject();

// Starts the window system once per process (the program entry passes its
// arguments; later calls do nothing). The application's constructor calls it
// when the entry has not.
void InitWindowSystem(int argc, char** argv);
// The program's arguments after the program's name, as the window system
// left them once it had taken its own options out (bytes as given).
std::vector<std::string> ProgramArguments();
