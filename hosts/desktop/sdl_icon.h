// The window's icon, drawn here: a line ending in a load, with the
// standing-wave envelope along it, as in the desktop entry's icon.
#pragma once

#include <cstdint>

namespace vantorel {

constexpr int ICON_SIZE = 64;

// Fills ICON_SIZE x ICON_SIZE pixels, row by row, as 0xAARRGGBB.
void draw_icon(std::uint32_t* pixels);

} // namespace vantorel
