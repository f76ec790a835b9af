#include "WindowNames.h"
#include <QWidget>
#include "Element.h"

void SetAccessibleName(HWND window, const char* name) {
    if (QWidget* w = layer::widgetOf(window)) w->setAccessibleName(QString::fromUtf8(name ? name : ""));
}

void SetToolTip(HWND window, const char* text) {
    if (QWidget* w = layer::widgetOf(window)) w->setToolTip(QString::fromUtf8(text ? text : ""));
}
