#pragma once
// Real input, as a user gives it: keys, clicks on lines, buttons and title
// bars, a close from the title bar.
#include "framework/Win.h"

namespace seams {

void pressKey(HWND target, WPARAM virtualKey);
// Modifiers held with a key: FSHIFT, FCONTROL, FALT (as accelerators name them).
void pressKey(HWND target, WPARAM virtualKey, unsigned modifiers);
// A key typed where the window system sends it: to the widget that has the
// keyboard focus, else to the active window, else to the main window.
void typeKey(WPARAM virtualKey, unsigned modifiers = 0);
// A double click on a list box's line, scrolled into view first.
void doubleClickLine(HWND listBox, int index);
void clickButton(HWND dialog, int id);

// A click on the title bar of a child window of the frame, as the user gives it.
void clickTitleBar(HWND child);

// A title-bar close, as the user gives it.
void closeByUser(HWND window);

}  // namespace seams
