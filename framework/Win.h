#pragma once
// The window-system vocabulary the program is written in: handles, messages,
// style bits and the services that windows call directly. Qt-free; the layer's
// .cpp files give it life on Qt 6 Widgets.
#include <cstdint>
#include "support/WindowLink.h"   // HWND

using UINT = unsigned;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using WPARAM = std::uint16_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using HINSTANCE = void*;
using HFONT = std::uint32_t;   // 0 is none
using HDC = std::uint32_t;     // 0 is none
using HICON = std::uint32_t;   // 0 is none
using HBRUSH = std::uint32_t;
using HACCEL = std::uint32_t;  // 0 is none

constexpr WORD LOWORD(DWORD v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return WORD(v >> 16); }
constexpr LPARAM MAKELONG(WORD lo, WORD hi) { return LPARAM(DWORD(lo) | (DWORD(hi) << 16)); }

// Messages
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;
constexpr UINT LB_SETHORIZONTALEXTENT = WM_USER + 21;
constexpr UINT LB_GETHORIZONTALEXTENT = WM_USER + 20;

// Dispatch-table keys: window messages as they are, child notifications at
// ID_FIRST + control id (code in LParam's high word, as WM_COMMAND carries it),
// menu commands at CM_FIRST + command id.
constexpr UINT WM_FIRST = 0x0000;
constexpr UINT ID_FIRST = 0x8000;
constexpr UINT CM_FIRST = 0xA000;

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr int LB_ERR = -1;

constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F6 = 0x75;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_APPS = 0x5D;   // the Menu key

// Accelerator flags: the key is a virtual-key code, with these modifiers held.
constexpr unsigned FVIRTKEY = 0x01;
constexpr unsigned FSHIFT = 0x04;
constexpr unsigned FCONTROL = 0x08;
constexpr unsigned FALT = 0x10;

// ShowWindow states
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Window styles
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFONT = 0x0040;

// List box styles
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
// A report list whose headings are no buttons: the program keeps one order.
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// Edit and static styles
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;

// Custom-control styles
constexpr DWORD BBS_BITMAP = 0x8000;       // "BorBtn": picture of bitmap 1000 + id
constexpr DWORD BSS_RGROUP = 0x8001;       // "BorShade": recessed panel
constexpr DWORD BSS_HDIP = 0x0002;         // "BorShade": horizontal dip line

// Message boxes
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Help viewer commands
constexpr UINT HELP_CONTEXT = 1;      // data: a context number the help file maps to a topic
constexpr UINT HELP_INDEX = 3;
constexpr UINT HELP_HELPONHELP = 4;

// System metrics
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

struct RECT { int left = 0, top = 0, right = 0, bottom = 0; };
struct POINT { int x = 0, y = 0; };

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The logical-font record a window asks for; the layer maps it to the nearest font.
struct LOGFONT {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    std::uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0, lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};
constexpr std::uint8_t FF_SWISS = 0x20;
constexpr std::uint8_t FF_MODERN = 0x30;

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
};

// Messages: posted ones keep their order and are dropped when their window is
// gone; sent ones are dispatched at once. Both return false for a dead window.
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int exitCode);
// Takes the next waiting message without waiting (window-system input and
// painting are served inside); false when none is waiting.
bool PeekMessage(MSG* msg);
void TranslateMessage(const MSG* msg);
void DispatchMessage(const MSG* msg);

// Windows
bool IsWindow(HWND hwnd);
bool DestroyWindow(HWND hwnd);
bool ShowWindow(HWND hwnd, int showCmd);
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);
bool IsWindowVisible(HWND hwnd);
bool IsIconic(HWND hwnd);
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);
bool GetWindowRect(HWND hwnd, RECT* rect);   // screen coordinates, frame included
bool GetClientRect(HWND hwnd, RECT* rect);   // left and top 0
bool ClientToScreen(HWND hwnd, POINT* point);   // a point of the client area, on the screen
bool BringWindowToTop(HWND hwnd);
bool UpdateWindow(HWND hwnd);                // repaint now
HWND SetFocus(HWND hwnd);                    // returns the window that had it
HWND GetFocus();
HWND GetActiveWindow();
int GetSystemMetrics(int index);
bool SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int size);

// Dialog items
HWND GetDlgItem(HWND dialog, int id);
bool SetDlgItemText(HWND dialog, int id, const char* text);
int GetDlgItemText(HWND dialog, int id, char* buffer, int size);

// Timers and time. A refused timer request returns 0.
UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs);
bool KillTimer(HWND hwnd, UINT id);
DWORD GetTickCount();
// The tick count as a clock that is read in a few nanoseconds: it lags
// GetTickCount() by up to a few milliseconds. For what asks for the time very
// often and only compares its own readings, such as a throttle of repaints.
DWORD GetCoarseTickCount();
// Sleeps (handling no messages) until GetTickCount() is no longer below
// the deadline, compared as unsigned 32-bit tick counts.
void WaitUntilTick(DWORD deadline);

// Fonts and display contexts
HFONT CreateFontIndirect(const LOGFONT* font);
bool DeleteObject(HFONT font);
HDC GetDC(HWND hwnd);                 // starts with the window's own font
HFONT SelectObject(HDC dc, HFONT font);   // returns the font it replaces
int ReleaseDC(HWND hwnd, HDC dc);
bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
DWORD GetTextExtent(HDC dc, const char* text, int count);  // LOWORD width, HIWORD height

// Resources of the program's own module
HICON LoadIcon(HINSTANCE instance, const char* name);
// An accelerator table; 0 when there is none of that name.
HACCEL LoadAccelerators(HINSTANCE instance, const char* name);

// Message boxes: a box without a caption is captioned "Error".
int MessageBox(HWND owner, const char* text, const char* caption, UINT style);
int BWCCMessageBox(HWND owner, const char* text, const char* caption, UINT style);

// The help viewer on a help file found beside the program or in the data folder.
bool WinHelp(HWND owner, const char* helpFile, UINT command, DWORD data);
