// The program's resource tables, the layer's own input dialog template, and
// pictures made from XPM text.
#include "Resources.h"
#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <type_traits>
#include <utility>
#include "Element.h"

namespace {

std::vector<const ResourceTable*>& tables() {
    static std::vector<const ResourceTable*> list;
    return list;
}

// The one-line input dialog.
const DialogTemplate kInputDialog{
    "#32514", 24, 24, 180, 64, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    nullptr, 8, "Helv", "",
    {
        {"STATIC", "", 4091, 10, 8, 160, 10, SS_LEFT},
        {"EDIT", "", 4090, 10, 20, 160, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {"BUTTON", "&OK", 1, 47, 42, 40, 14, WS_TABSTOP},
        {"BUTTON", "&Cancel", 2, 93, 42, 40, 14, WS_TABSTOP},
    }};
const ResourceTable kLayerTable{{&kInputDialog}, {}, {}, {}};

bool sameName(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

template <class Find>
auto search(Find find) -> decltype(find(kLayerTable)) {
    const auto& list = tables();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (auto found = find(**it)) return found;
    return find(kLayerTable);
}

int mapUnits(int value, int base, int divisor) {
    return int(std::lround(double(value) * base / divisor));
}

struct LoadedIcon {
    QIcon icon;
    const ImageTemplate* image;
};
std::map<HICON, LoadedIcon>& icons() {
    static std::map<HICON, LoadedIcon> map;
    return map;
}

}  // namespace

void RegisterResources(const ResourceTable* table) {
    if (!table) return;
    for (const ResourceTable* t : tables())
        if (t == table) return;
    tables().push_back(table);
}

namespace {

// A list holds its items or pointers to them.
template <class T>
const T* itemOf(const T* item) { return item; }
template <class T>
const T* itemOf(const T& item) { return &item; }

// The item of that name in one list of the tables.
template <class List>
auto findNamed(const List ResourceTable::*list, const char* name) {
    using Item = std::remove_pointer_t<decltype(itemOf(std::declval<typename List::const_reference>()))>;
    return search([list, name](const ResourceTable& t) -> Item* {
        for (const auto& stored : t.*list)
            if (Item* item = itemOf(stored); item && sameName(item->name, name)) return item;
        return nullptr;
    });
}

}  // namespace

const DialogTemplate* FindDialog(const char* name) { return findNamed(&ResourceTable::dialogs, name); }

const MenuTemplate* FindMenu(const char* name) { return findNamed(&ResourceTable::menus, name); }

const ImageTemplate* FindIcon(const char* name) { return findNamed(&ResourceTable::icons, name); }

const ImageTemplate* FindBitmap(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "#%d", number);
    return findNamed(&ResourceTable::bitmaps, name);
}

const AcceleratorTemplate* FindAccelerators(const char* name) {
    return findNamed(&ResourceTable::accelerators, name);
}

namespace {

std::vector<const AcceleratorTemplate*>& loadedAccelerators() {
    static std::vector<const AcceleratorTemplate*> tables;
    return tables;
}

}  // namespace

HACCEL LoadAccelerators(HINSTANCE, const char* name) {
    const AcceleratorTemplate* table = FindAccelerators(name);
    if (!table) return 0;
    auto& loaded = loadedAccelerators();
    for (std::size_t i = 0; i < loaded.size(); ++i)
        if (loaded[i] == table) return HACCEL(i + 1);
    loaded.push_back(table);
    return HACCEL(loaded.size());
}

const AcceleratorTemplate* AcceleratorsOf(HACCEL table) {
    const auto& loaded = loadedAccelerators();
    return table > 0 && table <= loaded.size() ? loaded[table - 1] : nullptr;
}

RECT DialogUnitsToPixels(const DialogTemplate& dialog, int x, int y, int cx, int cy) {
    layer::ensureWindowSystem();
    // The base units: the average width of the letters and the height of the
    // dialog's font; a dialog unit is a quarter of the one, an eighth of the other.
    // Asked for every control of every dialog made; the font they come from is
    // looked up among the installed ones, so they are worked out once for each.
    static std::map<std::pair<std::string, int>, std::pair<int, int>> baseUnits;
    const std::pair<std::string, int> font(dialog.faceName ? dialog.faceName : "", dialog.pointSize);
    auto known = baseUnits.find(font);
    if (known == baseUnits.end()) {
        QFontMetrics fm(layer::templateFont(dialog));
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        known = baseUnits.emplace(font, std::make_pair((fm.horizontalAdvance(letters) / 26 + 1) / 2, fm.height())).first;
    }
    const int baseX = known->second.first;
    const int baseY = known->second.second;
    RECT r;
    r.left = mapUnits(x, baseX, 4);
    r.top = mapUnits(y, baseY, 8);
    r.right = mapUnits(x + cx, baseX, 4);
    r.bottom = mapUnits(y + cy, baseY, 8);
    return r;
}

HICON LoadIcon(HINSTANCE, const char* name) {
    const ImageTemplate* image = FindIcon(name);
    if (!image || !image->xpm) return 0;
    layer::ensureWindowSystem();
    static HICON next = 0;
    for (auto& [h, icon] : icons())
        if (icon.image == image) return h;
    HICON h = ++next;
    icons()[h] = {QIcon(QPixmap(image->xpm)), image};
    return h;
}

namespace layer {

QIcon iconOf(HICON icon) {
    auto it = icons().find(icon);
    return it == icons().end() ? QIcon() : it->second.icon;
}

QPixmap bitmapOf(int number) {
    const ImageTemplate* image = FindBitmap(number);
    if (!image || !image->xpm) return QPixmap();
    return QPixmap(image->xpm);
}

}  // namespace layer
