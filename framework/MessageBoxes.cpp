// Message boxes: the layer's back end decides who answers them; the window
// system's asks the user.
#include <QMessageBox>
#include <QPushButton>
#include "Element.h"

namespace layer {

// Shows the box modally and returns the id of the button chosen. The low hexadecimal digit of
// style picks the buttons and the next one the icon: MB_YESNO with MB_ICONQUESTION is 0x24, giving
// Yes and No beside a question mark.
int runMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
    // Must come first, since no widget can be created before the application object exists.
    ensureWindowSystem();
    QWidget* parent = nullptr;
    if (Element* e = find(owner); e && e->outer) parent = e->outer->window();
    QMessageBox box(parent);
    if (!box.isEnabled()) box.setEnabled(true);   // usable over a disabled owner
    box.setWindowTitle(displayText(caption));
    // A box names catalogs and files, whose text is never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text, Breaks::LineFeed));
    switch (style & 0x00F0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Choice { QMessageBox::StandardButton button; int id; };
    // Order matters here: the first choice becomes the default button, and the last of several
    // answers Escape. Button styles not listed get a single OK.
    std::vector<Choice> choices;
    switch (style & 0x000F) {
    case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: choices = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices) buttons |= c.button;
    box.setStandardButtons(buttons);
    box.setDefaultButton(choices.front().button);
    if (choices.size() > 1) box.setEscapeButton(choices.back().button);
    box.setWindowModality(Qt::ApplicationModal);
    DispatchScope scope;
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Translates the clicked button back to its id through the same table that created it.
    for (const Choice& c : choices)
        if (clicked && clicked == box.button(c.button)) return c.id;
    // Without a matching button the last choice counts, so Yes/No yields IDNO; a lone OK yields
    // IDOK.
    return choices.size() > 1 ? choices.back().id : IDOK;
}

}  // namespace layer

namespace {

// Shared by both public calls, which therefore behave alike. Null text becomes empty, and a null
// or empty caption becomes "Error".
int showBox(HWND owner, const char* text, const char* caption, UINT style) {
    return layer::driver().messageBox(owner, text ? text : "", caption && *caption ? caption : "Error", style);
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT style) {
    return showBox(owner, text, caption, style);
}

int BWCCMessageBox(HWND owner, const char* text, const char* caption, UINT style) {
    return showBox(owner, text, caption, style);
}
