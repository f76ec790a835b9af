#pragma once
#include <cstdint>

// A window as the layers below the window layer see it: a handle value.
// 0 is the null handle; handles are never reused, so a dead one stays dead.
using HWND = std::uint32_t;

namespace windowlink {

// The window layer installs the real destroyer; until then destroying does nothing.
using Destroyer = void (*)(HWND);
void setDestroyer(Destroyer destroyer);
void destroy(HWND window);

}  // namespace windowlink
