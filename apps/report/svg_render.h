// Renders an SVG document to pixels or to a PNG, through librsvg and cairo.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vantorel {

// The document drawn to fill width x height pixels, as rows of 8-bit RGBA
// (not premultiplied). False with a one-line reason when it cannot be read.
bool render_svg_rgba(const std::string& svg, int width, int height, std::vector<std::uint8_t>* rgba,
                     std::string* reason);

// The same written to an open stream as a PNG; the stream stays open.
bool write_svg_png(const std::string& svg, int width, int height, std::FILE* file,
                   std::string* reason);

} // namespace vantorel
