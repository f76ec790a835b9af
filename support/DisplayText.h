#pragma once
#include <string>
#include <string_view>

// Catalog bytes as UTF-8, decoded as the display decodes them: a text that is
// valid UTF-8 as it stands, any other text byte by byte as Windows-1252 (the
// five bytes that code unassigned keep their C1 code points).
std::string displayUtf8(std::string_view bytes);

// Whether the bytes are valid UTF-8 throughout (no overlong forms, no
// surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view bytes);
