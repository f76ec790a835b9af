/*
 * Stores a UTF-8 name on the window's widget; null clears it.
 */
#include "WindowNames.h"
#include <QWidget>
#include "Element.h"

void SetAccessibleName(HWND window, const char* name) {
    if (QWidget* w = layer::widgetOf(window)) w->setAccessibleName(QString::fromUtf8(name ? name : ""));
}
