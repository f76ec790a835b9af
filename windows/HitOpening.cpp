/*
 * Takes a search hit through finding its catalog, confirming it, refilling the list and opening
 * the entry; a failed step ends with a note.
 */
#include "windows/HitOpening.h"

#include "windows/EntryRequest.h"
#include "windows/TCatalogWnd.h"
#include "windows/TIdxWindow.h"

bool sameEntry(const search::Hit& a, const search::Hit& b) {
    return a.catalogPath == b.catalogPath && a.place == b.place && a.title == b.title && a.file == b.file;
}

std::string openHit(const search::Hit& hit, search::Concordance& concordance, TIdxWindow* catalogs,
                    const std::function<bool(bool confirmed)>& refillAndSelect, const char* whenChanged) {
    TCatalog* catalog = catalogs ? catalogs->catalogOfFile(hit.catalogPath) : nullptr;
    if (!catalog) return "That catalog is no longer in the catalogs directory";
    if (!refillAndSelect(concordance.confirm(hit))) return whenChanged;
    // The request is left before the window is opened, because the window looks for it when its
    // build ends. If opening fails it is withdrawn, lest a later window act on it.
    TCatalogWnd::showEntry(catalog, EntryRequest{hit.place, hit.title, hit.file});
    if (!TCatalogWnd::windowFor(catalog) && !catalogs->openCatalog(catalog)) {
        TCatalogWnd::forgetRequest(catalog);
        return "The catalog window could not be opened";
    }
    return {};
}
