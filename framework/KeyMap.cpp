// Qt key codes and the virtual-key codes the program's responses compare.
#include <Qt>
#include <QString>
#include "Element.h"

namespace layer {
namespace {

struct KeyPair { int qt; WPARAM vk; const char* text; };
// Order matters where two keys share a code, as qtKeyOf takes the first match: 0x09 gives Key_Tab
// and not Key_Backtab, VK_RETURN gives Key_Return and not Key_Enter.
const KeyPair kKeys[] = {
    {Qt::Key_Backspace, 0x08, "\b"}, {Qt::Key_Tab, 0x09, "\t"},
    {Qt::Key_Backtab, 0x09, ""},   // Tab with Shift, as Qt names it
    {Qt::Key_Return, VK_RETURN, "\r"}, {Qt::Key_Enter, VK_RETURN, "\r"},
    {Qt::Key_Shift, 0x10, ""}, {Qt::Key_Control, 0x11, ""}, {Qt::Key_Alt, 0x12, ""},
    {Qt::Key_Pause, 0x13, ""}, {Qt::Key_Escape, VK_ESCAPE, "\x1b"}, {Qt::Key_Space, 0x20, " "},
    {Qt::Key_PageUp, VK_PRIOR, ""}, {Qt::Key_PageDown, VK_NEXT, ""}, {Qt::Key_End, VK_END, ""},
    {Qt::Key_Home, VK_HOME, ""}, {Qt::Key_Left, VK_LEFT, ""}, {Qt::Key_Up, VK_UP, ""},
    {Qt::Key_Right, VK_RIGHT, ""}, {Qt::Key_Down, VK_DOWN, ""}, {Qt::Key_Insert, 0x2D, ""},
    {Qt::Key_Delete, 0x2E, ""}, {Qt::Key_Menu, VK_APPS, ""},
};

}  // namespace

WPARAM virtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return WPARAM(qtKey);   // the same codes: digits and upper-case letters
    // Function keys run in sequence in both sets, so the offset carries over: F5 is VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return WPARAM(VK_F1 + (qtKey - Qt::Key_F1));
    for (const KeyPair& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    // Zero stands for a key without a code in the table.
    return 0;
}

// An unknown code returns 0 and leaves *text empty; text itself may be null.
int qtKeyOf(WPARAM vk, QString* text) {
    QString t;
    int key = 0;
    if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A)) {
        key = vk;
        // Letters come back small, as typed without Shift: 0x41 gives 0x61, 'a'. Digits stay as
        // they are.
        t = QChar(char16_t(vk >= 0x41 ? vk + 0x20 : vk));
    } else if (vk >= VK_F1 && vk <= VK_F1 + 23) {
        key = Qt::Key_F1 + (vk - VK_F1);
    } else {
        for (const KeyPair& k : kKeys)
            if (k.vk == vk) { key = k.qt; t = QString::fromLatin1(k.text); break; }
    }
    if (text) *text = t;
    return key;
}

}  // namespace layer
