#pragma once
#include <algorithm>
#include "framework/Win.h"

// Where the index and catalog windows keep their list: 10 pixels in from the
// left, top and right of the client area, down to its bottom edge.
inline RECT listPlacement(const RECT& client) {
    RECT r;
    r.left = 10;
    r.top = client.top + 10;
    r.right = r.left + std::max(0, client.right - 20);
    r.bottom = r.top + std::max(0, client.bottom - 10);
    return r;
}

inline void placeList(HWND window, HWND list) {
    RECT client;
    GetClientRect(window, &client);
    const RECT r = listPlacement(client);
    MoveWindow(list, r.left, r.top, r.right - r.left, r.bottom - r.top, true);
}
