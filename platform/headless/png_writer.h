// Writes a screen of colour numbers as an indexed PNG through a palette of
// 6-bit colour values.
#pragma once

#include <cstdint>
#include <string>

namespace vantorel {

bool write_screen_png(const char* path, const std::uint8_t* pixels, int width, int height,
                      const std::uint8_t palette[16], std::string* error);

} // namespace vantorel
