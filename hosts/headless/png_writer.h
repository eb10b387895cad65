// Writes a screen of colour numbers as an indexed PNG through a palette of
// 6-bit colour values.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vantorel {

bool write_screen_png(const char* path, const std::uint8_t* pixels, int width, int height,
                      const std::uint8_t palette[16], std::string* error);

// The same into an open stream, each pixel as scale x scale pixels. Every
// failure, libpng's own included, is one reason in *error (with the system's
// reason where there is one); nothing is printed. The stream is not closed.
// With contrast, the colours are the projector palette's where the screen's
// background is black.
bool write_indexed_png(std::FILE* file, const std::uint8_t* pixels, int width, int height,
                       const std::uint8_t palette[16], int scale, std::string* error,
                       bool contrast = false);

} // namespace vantorel
