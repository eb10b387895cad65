// Writes a screen of colour numbers as an indexed PNG through a palette of
// 6-bit colour values.
#pragma once

#include <cstdint>
#include <string>

namespace vantorel {

// RGB of a 6-bit colour value: bits 0-2 add two-thirds blue, green, red,
// bits 3-5 one-third.
void palette_rgb(int value, std::uint8_t rgb[3]);

bool write_screen_png(const char* path, const std::uint8_t* pixels, int width, int height,
                      const std::uint8_t palette[16], std::string* error);

} // namespace vantorel
