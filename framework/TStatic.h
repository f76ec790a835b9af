#pragma once
#include <string>
#include "TWindow.h"

// A line of text the program writes and the user reads: child, visible,
// left aligned, no border. The text is shown as the display shows any text.
class TStatic : public TWindow {
public:
    TStatic(TWindowsObject* parent, int id, const char* text, int x, int y, int w, int h);
    const char* GetClassName() override;   // "STATIC"

    void SetText(const char* text);
    std::string GetText() const { return text_; }   // the bytes last given

private:
    const layer::CreationStep& creationStep() override;
    std::string text_;
};
