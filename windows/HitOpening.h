#pragma once
// Opening the entry that a row of a list of results names, as the Find and
// the Your files windows do: the catalog is read again if it changed since
// it was indexed, and the list, filled anew, must still name that entry.
#include <functional>
#include <string>

#include "search/Concordance.h"

class TIdxWindow;

// The same entry of the same catalog, as a list of results shows it.
bool sameEntry(const search::Hit& a, const search::Hit& b);

// Shows hit's entry in its catalog's window, opening the window if need be.
// refillAndSelect(confirmed) fills the list anew and selects the row of hit
// when confirmed; it answers whether it found that row. Gives "" once the
// entry is shown, else the note that says why nothing was opened
// (whenChanged when the list no longer names the entry).
std::string openHit(const search::Hit& hit, search::Concordance& concordance, TIdxWindow* catalogs,
                    const std::function<bool(bool confirmed)>& refillAndSelect, const char* whenChanged);
