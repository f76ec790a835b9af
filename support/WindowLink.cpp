/*
 * Holds one process-wide function pointer that is kept non-null, so destroy calls it unchecked.
 */
#include "support/WindowLink.h"

namespace windowlink {

namespace {

void doNothing(HWND) {}

Destroyer current = &doNothing;

}  // namespace

void setDestroyer(Destroyer destroyer) { current = destroyer ? destroyer : &doNothing; }

void destroy(HWND window) { current(window); }

}  // namespace windowlink
