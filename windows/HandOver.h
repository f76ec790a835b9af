#pragma once
// The program-wide hand-over between child windows and the main frame: a child
// that wants a new window stores what it chose in a slot and posts a private
// message to the frame, which makes the window. No slot is cleared after use.
#include "framework/Win.h"

class TCatalog;
class CatalogEntry;

constexpr UINT WM_SHOWSPLASH = WM_USER + 100;   // frame to itself: splash and wait
constexpr UINT WM_OPENCATALOG = WM_USER + 101;  // list to index window; index window to frame
constexpr UINT WM_BUILDINDEX = WM_USER + 102;   // catalog window to itself
constexpr UINT WM_OPENENTRY = WM_USER + 103;    // list to catalog window; catalog window to frame
constexpr UINT WM_RESCAN = WM_USER + 104;       // frame to index window

namespace handover {
extern HWND frameWindow;        // written last by a successful frame set-up
extern TCatalog* currentCatalog;
extern CatalogEntry* currentEntry;
}  // namespace handover
