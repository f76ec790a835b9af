/*
 * Centres a window on the screen: centreOnScreen reads the window's rectangle and the screen's
 * size, centredIn works out the place, and MoveWindow puts the window there with its size
 * unchanged.
 */
#include "Centring.h"

#include <cstdint>

RECT centredIn(const RECT& windowRect, int screenWidth, int screenHeight) {
    const int width = windowRect.right - windowRect.left;
    const int height = windowRect.bottom - windowRect.top;
    // Every step is kept to 16 bits so that odd and oversized windows land
    // exactly where they always did.
    const auto w = static_cast<std::int16_t>(width);
    const auto h = static_cast<std::int16_t>(height);
    const auto sw = static_cast<std::int16_t>(screenWidth);
    const auto sh = static_cast<std::int16_t>(screenHeight);
    const auto spareX = static_cast<std::int16_t>(sw - w);
    const auto spareY = static_cast<std::int16_t>(sh - h);
    // A window 650 wide on a screen 1024 wide leaves 374 spare; half is 187, plus 4 is 191, and
    // clearing the low three bits gives 184.
    const auto halfX = static_cast<std::int16_t>(spareX / 2 + 4);
    const auto x = static_cast<std::int16_t>(halfX & ~7);
    const auto y = static_cast<std::int16_t>(spareY / 2);
    return RECT{x, y, x + width, y + height};
}

void centreOnScreen(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    const RECT centred =
        centredIn(rect, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    MoveWindow(window, centred.left, centred.top, centred.right - centred.left,
               centred.bottom - centred.top, false);
}
