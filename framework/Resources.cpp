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
#include <strings.h>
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

const DialogTemplate* FindDialog(const char* name) {
    if (!name) return nullptr;
    return search([name](const ResourceTable& t) -> const DialogTemplate* {
        for (const DialogTemplate* d : t.dialogs)
            if (d && sameName(d->name, name)) return d;
        return nullptr;
    });
}

const MenuTemplate* FindMenu(const char* name) {
    if (!name) return nullptr;
    return search([name](const ResourceTable& t) -> const MenuTemplate* {
        for (const MenuTemplate* m : t.menus)
            if (m && sameName(m->name, name)) return m;
        return nullptr;
    });
}

const ImageTemplate* FindIcon(const char* name) {
    if (!name) return nullptr;
    return search([name](const ResourceTable& t) -> const ImageTemplate* {
        for (const ImageTemplate& i : t.icons)
            if (sameName(i.name, name)) return &i;
        return nullptr;
    });
}

const ImageTemplate* FindBitmap(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "#%d", number);
    return search([&name](const ResourceTable& t) -> const ImageTemplate* {
        for (const ImageTemplate& i : t.bitmaps)
            if (sameName(i.name, name)) return &i;
        return nullptr;
    });
}

const AcceleratorTemplate* FindAccelerators(const char* name) {
    if (!name) return nullptr;
    return search([name](const ResourceTable& t) -> const AcceleratorTemplate* {
        for (const AcceleratorTemplate* a : t.accelerators)
            if (a && sameName(a->name, name)) return a;
        return nullptr;
    });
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
    QFontMetrics fm(layer::templateFont(dialog));
    // The base units: the average width of the letters and the height of the
    // dialog's font; a dialog unit is a quarter of the one, an eighth of the other.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int baseX = (fm.horizontalAdvance(letters) / 26 + 1) / 2;
    int baseY = fm.height();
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
