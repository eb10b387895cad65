// A projector palette: the same 6-bit colour values shown brighter, so that
// every colour stands out from a black background (a contrast of at least
// 4.8:1 by relative luminance), with its hue kept and the order of
// lightness kept, so that colours that differed still differ.
#pragma once

#include <cstdint>

namespace vantorel {

// RGB of a 6-bit colour value in the projector palette. 0 stays black.
void projector_rgb(int value, std::uint8_t rgb[3]);

// The colour each of the 16 entries shows. With contrast on a black
// background (entry 0 black) the projector palette; otherwise, as on the
// title and closing screens, whose colours are chosen for their light
// background, the PC's own colours.
void entry_rgb(const std::uint8_t palette[16], bool contrast, std::uint8_t rgb[16][3]);

} // namespace vantorel
