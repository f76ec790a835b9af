/*
 * Gives the hand-over slots their storage; all start out empty.
 */
#include "HandOver.h"

namespace handover {
HWND frameWindow = 0;
TCatalog* currentCatalog = nullptr;
CatalogEntry* currentEntry = nullptr;
}  // namespace handover
