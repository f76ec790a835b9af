#pragma once
// Resources as plain data: the program registers its tables once at start;
// the layer makes windows, menus and pictures from them. Numbered resources
// are named "#number", as resource scripts write them.
#include <cstdint>
#include <vector>
#include "Win.h"

struct ControlTemplate {
    const char* className;   // "STATIC", "EDIT", "BUTTON", "LISTBOX", "BorBtn", "BorShade"
    const char* text;
    int id;
    int x, y, cx, cy;        // dialog units
    DWORD style;             // WS_CHILD | WS_VISIBLE are implied
};

struct DialogTemplate {
    const char* name;
    int x, y, cx, cy;        // dialog units
    DWORD style;
    const char* className;   // "BorDlg", or nullptr for the plain dialog
    int pointSize;
    const char* faceName;
    const char* caption;
    std::vector<ControlTemplate> controls;
};

constexpr unsigned MF_POPUP = 0x0010;
constexpr unsigned MF_SEPARATOR = 0x0800;
constexpr unsigned MF_HELP = 0x4000;       // this pop-up stands at the right end

struct MenuItemTemplate {
    const char* label;       // "&" marks the mnemonic, "\t" starts the shortcut text
    int id;                  // command id; 0 for pop-ups and separators
    unsigned flags;
    std::vector<MenuItemTemplate> items;   // a pop-up's items
};

struct MenuTemplate {
    const char* name;
    std::vector<MenuItemTemplate> items;
};

// An icon or bitmap as XPM text lines.
struct ImageTemplate {
    const char* name;
    const char* const* xpm;
};

// One key of an accelerator table: the virtual key, its FVIRTKEY/FSHIFT/
// FCONTROL/FALT flags, and the command it gives. While a modal box or dialog
// holds the main window disabled, only keys marked for it are translated:
// the others would act on windows the user cannot reach.
struct AccelTemplate {
    WPARAM key;
    unsigned flags;
    int id;
    bool whileModal = false;
};

struct AcceleratorTemplate {
    const char* name;
    std::vector<AccelTemplate> keys;
};

struct ResourceTable {
    std::vector<const DialogTemplate*> dialogs;
    std::vector<const MenuTemplate*> menus;
    std::vector<ImageTemplate> icons;
    std::vector<ImageTemplate> bitmaps;    // named "#number"
    std::vector<const AcceleratorTemplate*> accelerators = {};
};

// Adds a table; lookups search every table added, newest first.
void RegisterResources(const ResourceTable* table);
const DialogTemplate* FindDialog(const char* name);
const MenuTemplate* FindMenu(const char* name);
const ImageTemplate* FindIcon(const char* name);
const ImageTemplate* FindBitmap(int number);
const AcceleratorTemplate* FindAccelerators(const char* name);
const AcceleratorTemplate* AcceleratorsOf(HACCEL table);   // null for 0 or an unknown handle

// Dialog units to pixels with the base units of the template's own font: the
// one place where the conversion happens.
RECT DialogUnitsToPixels(const DialogTemplate& dialog, int x, int y, int cx, int cy);
