// The colour a 6-bit palette value shows.
#pragma once

#include <cstdint>

namespace vantorel {

// RGB of a 6-bit colour value rgbRGB: bits 0-2 add two-thirds blue, green,
// red, bits 3-5 one-third.
inline void palette_rgb(int value, std::uint8_t rgb[3]) {
    rgb[0] = static_cast<std::uint8_t>(((value >> 2) & 1) * 0xAA + ((value >> 5) & 1) * 0x55);
    rgb[1] = static_cast<std::uint8_t>(((value >> 1) & 1) * 0xAA + ((value >> 4) & 1) * 0x55);
    rgb[2] = static_cast<std::uint8_t>((value & 1) * 0xAA + ((value >> 3) & 1) * 0x55);
}

} // namespace vantorel
