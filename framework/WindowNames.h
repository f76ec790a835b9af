#pragma once
// The name a window gives assistive tools, for the windows whose class has
// no call of its own for it (a list, a dialog's item). UTF-8.
#include "Win.h"

void SetAccessibleName(HWND window, const char* name);
