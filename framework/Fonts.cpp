// Fonts from logical-font records, and display contexts that measure text.
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>
#include <cstring>
#include <map>
#include "Element.h"

namespace layer {
namespace {

// Keeps fonts and display contexts in two maps, under handles from two counters.
// CreateFontIndirect turns a request into a QFont and stores it; applyFont gives it to a window
// and counts the use, while SelectObject copies it into a context. DeleteObject makes the handle
// invalid at once, but a record in use stays until releaseFontUse gives back the last use.
// Contexts hold copies and are not counted, so they go on measuring after their font is deleted.
struct FontRecord {
    QFont font;
    int uses = 0;          // windows showing it
    bool deleted = false;  // the handle is gone; the font lives while used
};

struct DeviceContext {
    HWND hwnd = 0;
    QFont font;
    HFONT selected = 0;
};

std::map<HFONT, FontRecord>& fonts() {
    static std::map<HFONT, FontRecord> map;
    return map;
}
std::map<HDC, DeviceContext>& contexts() {
    static std::map<HDC, DeviceContext> map;
    return map;
}
// Raised before use, so the first handle is 1 and 0 stays free to mean no font or failure.
HFONT nextFont = 0;
HDC nextContext = 0;

bool contains(const std::string& haystack, const char* needle) {
    return haystack.find(needle) != std::string::npos;
}

// A deleted font counts as unknown here even while windows still show it, so it cannot be selected
// or applied anew.
FontRecord* liveFont(HFONT h) {
    auto it = fonts().find(h);
    return it == fonts().end() || it->second.deleted ? nullptr : &it->second;
}

}  // namespace

// An installed family of the requested name wins; then parts of the name choose a list of
// substitutes, and only then the family bits. Size, weight and style are set last, whichever
// branch was taken.
QFont fontFromRequest(const LOGFONT& request) {
    ensureWindowSystem();
    // strnlen stops at the array's end, because a name that fills it has no terminator.
    std::string face(request.lfFaceName, strnlen(request.lfFaceName, sizeof request.lfFaceName));
    std::string lower = face;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    QFont font;
    const QString family = QString::fromLatin1(face.c_str());
    if (!face.empty() && QFontDatabase::hasFamily(family)) {
        font.setFamily(family);
    } else if (contains(lower, "courier") || contains(lower, "mono")) {
        font.setFamilies({QStringLiteral("Courier"), QStringLiteral("Nimbus Mono PS"),
                          QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"),
                          QStringLiteral("monospace")});
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    } else if (contains(lower, "helv") || contains(lower, "arial") || contains(lower, "sans")) {
        // Tested before the serif names: "Sans Serif" contains both words and has to end up here.
        font.setFamilies({QStringLiteral("Helvetica"), QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"),
                          QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                          QStringLiteral("sans-serif")});
        font.setStyleHint(QFont::SansSerif);
    } else if (contains(lower, "times") || contains(lower, "roman") || contains(lower, "serif")) {
        font.setFamilies({QStringLiteral("Times"), QStringLiteral("Nimbus Roman"),
                          QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"),
                          QStringLiteral("serif")});
        font.setStyleHint(QFont::Serif);
    } else {
        // The low four bits hold the pitch and are masked off, so 0x12 still matches 0x10.
        switch (request.lfPitchAndFamily & 0xF0) {
        case FF_SWISS:
            font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
            font.setStyleHint(QFont::SansSerif);
            break;
        case FF_MODERN:
            font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
            font.setStyleHint(QFont::TypeWriter);
            font.setFixedPitch(true);
            break;
        case 0x10:   // the Roman family
            font.setFamilies({QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
            font.setStyleHint(QFont::Serif);
            break;
        default:
            font = QApplication::font();
            break;
        }
    }
    // The sign is dropped, so -12 and 12 both give 12 pixels; 0 leaves the font's own size.
    int height = request.lfHeight < 0 ? -request.lfHeight : request.lfHeight;
    if (height > 0) font.setPixelSize(height);
    // Clamped to the range QFont accepts. Without a weight, "bold" in the face name decides.
    if (request.lfWeight > 0) font.setWeight(QFont::Weight(std::clamp(request.lfWeight, 1, 1000)));
    else font.setWeight(contains(lower, "bold") ? QFont::Bold : QFont::Normal);
    font.setItalic(request.lfItalic != 0);
    font.setUnderline(request.lfUnderline != 0);
    font.setStrikeOut(request.lfStrikeOut != 0);
    return font;
}

QFont templateFont(const DialogTemplate& dialog) {
    LOGFONT request;
    int points = dialog.pointSize > 0 ? dialog.pointSize : 8;
    // Adding 36, half of 72, rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11, so
    // the height is -11.
    request.lfHeight = -((points * 96 + 36) / 72);   // points at 96 pixels to the inch
    const char* face = dialog.faceName ? dialog.faceName : "Helv";
    std::strncpy(request.lfFaceName, face, sizeof request.lfFaceName - 1);
    return fontFromRequest(request);
}

void addFontUse(HFONT font) {
    if (auto it = fonts().find(font); it != fonts().end()) ++it->second.uses;
}

// With two windows on a deleted font, the first release takes uses from 2 to 1 and the second to
// 0, which erases the record.
void releaseFontUse(HFONT font) {
    auto it = fonts().find(font);
    if (it == fonts().end()) return;
    if (--it->second.uses <= 0 && it->second.deleted) fonts().erase(it);
}

void applyFont(Element* element, HFONT font, bool redraw) {
    if (!element || !element->widget) return;
    QFont qfont;
    if (font == 0) {
        qfont = QApplication::font();
    } else if (FontRecord* record = liveFont(font)) {
        qfont = record->font;
    } else {
        return;   // not a font (any more): the window keeps the one it has
    }
    // Handle 0 has no record, so both calls pass over it. Applying the same font again takes its
    // count from 1 to 2 and back to 1.
    addFontUse(font);
    releaseFontUse(element->font);
    element->font = font;
    element->widget->setFont(qfont);
    if (redraw) element->widget->update();
}

// Fonts still shown by windows stay, and the counters are not reset, so an old handle is never
// given to a new font.
void resetFonts() {
    contexts().clear();
    for (auto it = fonts().begin(); it != fonts().end();) {
        if (it->second.uses <= 0) it = fonts().erase(it);
        else ++it;
    }
}

bool fontHandleValid(HFONT font) { return liveFont(font) != nullptr; }

}  // namespace layer

using namespace layer;

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return 0;
    HFONT h = ++nextFont;
    fonts()[h].font = fontFromRequest(*font);
    return h;
}

bool DeleteObject(HFONT font) {
    auto it = fonts().find(font);
    if (it == fonts().end() || it->second.deleted) return false;
    // From here on a second DeleteObject returns false, even if the record stays for its users.
    it->second.deleted = true;
    if (it->second.uses <= 0) fonts().erase(it);
    return true;
}

// Handle 0 gives a context with the application's font; any other handle without an element gives
// 0.
HDC GetDC(HWND hwnd) {
    ensureWindowSystem();
    DeviceContext dc;
    dc.hwnd = hwnd;
    if (Element* e = find(hwnd)) {
        // The window's own current font, so that what is measured is what it draws.
        dc.font = e->widget ? e->widget->font() : QApplication::font();
        dc.selected = e->font;
    } else if (hwnd != 0) {
        return 0;
    } else {
        dc.font = QApplication::font();
    }
    HDC h = ++nextContext;
    contexts()[h] = dc;
    return h;
}

// On failure the context is unchanged and the result is 0, which is also the answer when no font
// handle had been selected before.
HFONT SelectObject(HDC dc, HFONT font) {
    auto it = contexts().find(dc);
    if (it == contexts().end()) return 0;
    FontRecord* record = liveFont(font);
    if (!record) return 0;
    HFONT previous = it->second.selected;
    it->second.font = record->font;
    it->second.selected = font;
    return previous;
}

int ReleaseDC(HWND, HDC dc) { return contexts().erase(dc) ? 1 : 0; }

bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    auto it = contexts().find(dc);
    if (it == contexts().end() || !metrics) return false;
    QFontMetrics fm(it->second.font);
    metrics->tmHeight = fm.height();
    metrics->tmAscent = fm.ascent();
    metrics->tmDescent = fm.descent();
    metrics->tmAveCharWidth = fm.averageCharWidth();
    metrics->tmMaxCharWidth = fm.maxWidth();
    return true;
}

DWORD GetTextExtent(HDC dc, const char* text, int count) {
    auto it = contexts().find(dc);
    if (it == contexts().end()) return 0;
    std::string bytes;
    // A negative count measures up to the terminator; otherwise whichever comes first ends the
    // text: "abc" with 2 measures "ab", with 10 "abc".
    if (text) bytes.assign(text, count < 0 ? std::strlen(text) : strnlen(text, std::size_t(count)));
    QFontMetrics fm(it->second.font);
    // Each size must fit in 16 bits: without the limit a width of 70000 would wrap to 4464.
    int width = std::min(fm.horizontalAdvance(displayText(bytes)), 0xFFFF);
    int height = std::min(fm.height(), 0xFFFF);
    return DWORD(MAKELONG(WORD(width), WORD(height)));
}
