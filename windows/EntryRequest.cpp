/*
 * Finds the list entry a search result names. The entries are first lined up in file order, the
 * named place is tried, and only if that fails are all entries searched for the nearest that
 * agrees.
 */
#include "EntryRequest.h"
#include <cstdlib>
#include <vector>

namespace {

// Keeps ASCII letters, lowered, and digits: "Disk-1 (A)" gives "disk1a". A null text gives an
// empty string, and bytes above 127 are dropped.
std::string lettersAndDigits(const char* text) {
    std::string out;
    for (const char* p = text; p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 'A' && c <= 'Z') out += char(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += char(c);
    }
    return out;
}

}  // namespace

bool agrees(const CatalogEntry& entry, const EntryRequest& request) {
    return lettersAndDigits(entry.title()) == lettersAndDigits(request.title.c_str()) &&
           lettersAndDigits(entry.filename()) == lettersAndDigits(request.file.c_str());
}

CatalogEntry* entryFor(OwnList<CatalogEntry>& entries, const EntryRequest& request) {
    std::vector<CatalogEntry*> inFileOrder;
    inFileOrder.reserve(entries.count());
    for (entries.tolast(); !entries.offleft(); entries.toleft()) inFileOrder.push_back(entries.item());

    const long n = long(inFileOrder.size());
    if (request.place >= 0 && request.place < n && agrees(*inFileOrder[std::size_t(request.place)], request))
        return inFileOrder[std::size_t(request.place)];
    CatalogEntry* nearest = nullptr;
    long distance = 0;
    for (long i = 0; i < n; ++i) {
        if (!agrees(*inFileOrder[std::size_t(i)], request)) continue;
        const long d = std::labs(i - request.place);
        // The strict comparison keeps the earlier of two equally near entries: for place 5, entry
        // 3 wins over entry 7.
        if (!nearest || d < distance) {
            nearest = inFileOrder[std::size_t(i)];
            distance = d;
        }
    }
    return nearest;
}
