#pragma once
// What a window says of itself beyond its text: the name assistive tools read
// out, and the tooltip the hovering mouse shows. Texts are UTF-8.
#include "Win.h"

void SetAccessibleName(HWND window, const char* name);
void SetToolTip(HWND window, const char* text);   // "" or null: none
