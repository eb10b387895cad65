// The 16-colour mode's palette: the colour numbers by name, the 6-bit value
// each shows after start-up, and the RGB a 6-bit value shows. Public to the
// whole program and to what draws beside it (figures, reports, tests).
#pragma once

#include <cstdint>

namespace vantorel {

// Colour numbers, as the start-up palette shows them.
namespace colour {
constexpr int BLACK = 0;
constexpr int BLUE = 1;
constexpr int GREEN = 2;
constexpr int CYAN = 3;
constexpr int RED = 4;
constexpr int MAGENTA = 5;
constexpr int BROWN = 6;
constexpr int LIGHT_GREY = 7;
constexpr int DARK_GREY = 8;
constexpr int LIGHT_BLUE = 9;
constexpr int LIGHT_GREEN = 10;
constexpr int LIGHT_CYAN = 11;
constexpr int LIGHT_RED = 12;
constexpr int LIGHT_MAGENTA = 13;
constexpr int YELLOW = 14;
constexpr int WHITE = 15;
} // namespace colour

// The name of each colour number, for the page's colour properties and tests.
inline constexpr const char* COLOUR_NAMES[16] = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white"};

// The 6-bit value each colour number shows after start-up.
inline constexpr std::uint8_t STARTUP_PALETTE[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                                     56, 57, 58, 59, 60, 61, 62, 63};

// RGB of a 6-bit colour value rgbRGB: bits 0-2 add two-thirds blue, green,
// red, bits 3-5 one-third.
constexpr void palette_rgb(int value, std::uint8_t rgb[3]) {
    rgb[0] = static_cast<std::uint8_t>(((value >> 2) & 1) * 0xAA + ((value >> 5) & 1) * 0x55);
    rgb[1] = static_cast<std::uint8_t>(((value >> 1) & 1) * 0xAA + ((value >> 4) & 1) * 0x55);
    rgb[2] = static_cast<std::uint8_t>((value & 1) * 0xAA + ((value >> 3) & 1) * 0x55);
}

} // namespace vantorel
