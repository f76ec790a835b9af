// One catalog file made into the index's rows.
#include "search/CatalogRows.h"

#include <algorithm>

#include "catalog/CatalogHeader.h"
#include "catalog/CatalogValues.h"
#include "catalog/TCatalog.h"
#include "search/Schema.h"
#include "support/Alert.h"
#include "support/DisplayText.h"
#include "support/FileOf.h"

namespace search {

namespace {

// A null text becomes an empty string; trimming comes before the decoding to UTF-8.
std::string trimmed(const char* text) { return displayUtf8(catalogvalue::trimmed(text ? text : "")); }

// The catalog's title by the directory scan's rules, or why there is none.
Kind headerOf(const std::string& path, const std::string& name, std::string& title) {
    FileOf<char> reader(path.c_str());
    reader.open("r");
    // A file that does not open is Unreadable; one that opens but yields no title is NotACatalog.
    if (!reader.isopen()) return Kind::Unreadable;
    std::optional<std::string> known = catalogheader::readTitle(reader, name);
    if (!known) return Kind::NotACatalog;
    title = std::move(*known);
    return Kind::Catalog;
}

}  // namespace

// Answers at once as if OK had been chosen, so the reading thread never waits for a user.
int quietAlert(const char*, const char*, unsigned) { return alert::kIdOk; }

PreparedCatalog prepareCatalog(const std::string& path, const std::string& name, const std::optional<Stamp>& stamp) {
    PreparedCatalog prepared;
    prepared.path = path;
    prepared.stamp = stamp;
    // Without a stamp the file is not even opened.
    prepared.kind = stamp ? headerOf(path, name, prepared.title) : Kind::Unreadable;
    if (prepared.kind != Kind::Catalog) return prepared;
    TCatalog catalog(prepared.title.c_str(), path.c_str());
    // A catalog without a first entry is opened and holds none.
    if (!catalog.open(0, nullptr) && !catalog.isOpen()) {
        // The title is already set by now, so callers must go by the kind, not by a title being
        // there.
        prepared.kind = Kind::Unreadable;
        return prepared;
    }
    OwnList<CatalogEntry>& list = catalog.entries();
    // The full count is kept even when the cap below cuts the rows short, so it can exceed
    // entries.size().
    prepared.count = list.count();
    prepared.entries.reserve(static_cast<std::size_t>(std::min<long long>(prepared.count, kPlacesPerCatalog)));
    // The list holds the file's last entry first.
    long place = 0;
    // Walking from the list's end leftwards gives file order, so entries[0] is the file's first
    // entry and a row's index is its place.
    for (list.tolast(); !list.offleft() && place < kPlacesPerCatalog; list.toleft(), ++place) {
        const CatalogEntry& e = *list.item();
        PreparedEntry& row = prepared.entries.emplace_back();
        row.owner = trimmed(e.owner());
        row.file = trimmed(e.filename());
        row.title = trimmed(e.title());
        row.keywords = trimmed(e.keywords());
        // Only decoded, not trimmed as the other texts are.
        row.description = displayUtf8(e.description().text());
        row.date = trimmed(e.dateUploaded());
        row.downloads = trimmed(e.downloadCount());
        row.bytes = trimmed(e.totalBytes());
        // The sortable values are taken from the row's trimmed texts, so those must be filled in
        // first.
        row.datekey = catalogvalue::sortableDate(row.date);
        row.downloadCount = catalogvalue::number(row.downloads);
        row.totalBytes = catalogvalue::number(row.bytes);
    }
    return prepared;
}

}  // namespace search
