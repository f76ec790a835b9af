/*
 * Words the line from the first entry whose byte count equals the total; later ones are not looked
 * at.
 */
#include "OwnCopyLine.h"
#include "yourfiles/FileMatch.h"

std::string ownCopyLine(const std::vector<search::Hit>& named, std::string_view totalBytes) {
    const auto bytes = yourfiles::FileMatch::byteCount(totalBytes);
    for (const search::Hit& hit : named) {
        if (yourfiles::FileMatch::byteCount(hit.bytes) != bytes) continue;
        // A matching entry without a copy ends the search.
        if (hit.have == search::Hit::Have::None || hit.ownPath.empty()) return {};
        return "Your copy: " + hit.ownPath +
               (hit.have == search::Hit::Have::Same ? " (same size)" : " (another size)");
    }
    return {};
}
