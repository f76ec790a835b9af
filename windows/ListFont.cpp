/*
 * Makes list fonts and counts the uses of each handle in one map shared by the whole program. A
 * handle is in the map only while its count is above zero.
 */
#include "ListFont.h"
#include <cstring>
#include <map>

namespace {
std::map<HFONT, int>& useCounts() {
    static std::map<HFONT, int> counts;
    return counts;
}
}  // namespace

LOGFONT ListFont::request(std::uint8_t pitchAndFamily) {
    LOGFONT font;
    font.lfHeight = 14;
    font.lfWidth = 5;
    font.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(font.lfFaceName, "Courier Bold (True Type)", sizeof font.lfFaceName - 1);
    return font;
}

HFONT ListFont::make(std::uint8_t pitchAndFamily) {
    LOGFONT font = request(pitchAndFamily);
    HFONT handle = CreateFontIndirect(&font);
    // A handle not yet in the map starts at 0, so its first use makes 1.
    if (handle != 0) ++useCounts()[handle];
    return handle;
}

void ListFont::release(HFONT font) {
    auto& counts = useCounts();
    auto it = counts.find(font);
    // Handles without a count, 0 among them, are never passed to DeleteObject.
    if (it == counts.end()) return;
    if (--it->second > 0) return;
    counts.erase(it);
    DeleteObject(font);
}

int ListFont::uses(HFONT font) {
    auto& counts = useCounts();
    auto it = counts.find(font);
    return it == counts.end() ? 0 : it->second;
}
