#pragma once
#include <cstdint>
#include "framework/Win.h"

// The font of the lists that show catalog data. Every window that sets up a
// list makes a new font from the request and takes one use of it; the font is
// deleted when the last window that uses it lets go, so a handle replaced in a
// shared variable stays alive for the lists that still show it.
class ListFont {
public:
    // Face "Courier Bold (True Type)", 14 high, 5 wide, everything else 0
    // except the pitch and family given.
    static LOGFONT request(std::uint8_t pitchAndFamily);

    // A new font from the request with one use taken; 0 when none could be made.
    static HFONT make(std::uint8_t pitchAndFamily);
    // Gives up one use; the last one deletes the font. 0 is ignored.
    static void release(HFONT font);
    // How many windows use the font (0 for one that was deleted or never made).
    static int uses(HFONT font);
};
