#pragma once
#include "framework/Win.h"

// Where a window of the given rectangle stands when centred: x rounded to a
// multiple of 8 (halves up), both halvings on 16-bit signed values truncating
// toward zero, as the frame and the splash have always been placed.
RECT centredIn(const RECT& windowRect, int screenWidth, int screenHeight);

// Moves the window, without repainting it, to where it stands centred on the
// screen that GetSystemMetrics reports.
void centreOnScreen(HWND window);
