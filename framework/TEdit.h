#pragma once
#include <string>
#include "TWindow.h"

// Notification code: the text of an edit field changed, typed or set.
constexpr WORD EN_CHANGE = 0x0300;

// A one-line edit field: child, visible, tab stop, border, scrolling
// sideways as the text grows. Every change of its text notifies the parent
// with EN_CHANGE at ID_FIRST + the control id. The text is UTF-8; bytes the
// program gives it are shown as the display shows any text.
class TEdit : public TWindow {
public:
    TEdit(TWindowsObject* parent, int id, const char* text, int x, int y, int w, int h);
    const char* GetClassName() override;   // "EDIT"

    std::string GetText();                 // "" without an element
    void SetText(const char* text);
    void SelectAll();
    // What a screen reader calls the field, for one without a label beside it.
    void SetAccessibleName(const char* name);
    const std::string& AccessibleName() const { return accessibleName_; }

private:
    const layer::CreationStep& creationStep() override;
    std::string accessibleName_;
};
