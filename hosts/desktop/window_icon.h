// The window's icon: data/vantorel.svg, the icon of the menus and the page,
// rendered by librsvg at build time (render_icon.cpp writes the pixels into
// window_icon_pixels.cpp in the build folder).
#pragma once

#include <cstdint>

namespace vantorel {

constexpr int ICON_SIZE = 64;

// ICON_SIZE x ICON_SIZE pixels, row by row, as 0xAARRGGBB, not premultiplied.
extern const std::uint32_t WINDOW_ICON[ICON_SIZE * ICON_SIZE];

} // namespace vantorel
