// The animated line as a looping GIF of one period in the 16 colours of the
// result screens, for slides.
#pragma once

#include "figures/line_animation.h"

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

namespace vantorel {

constexpr int LINE_GIF_FRAMES = 48; // frames in one period
constexpr int LINE_GIF_COLOURS = 16;

// The RGB of the 16 colour numbers in the GIF: the start-up colours, or with
// contrast the projector palette's.
void line_gif_colours(bool contrast, std::uint8_t rgb[LINE_GIF_COLOURS][3]);

// The colour number (0 to 15) whose start-up colour lies nearest an RGB colour.
std::uint8_t nearest_colour_number(const std::uint8_t rgb[3]);

// Frames of colour numbers, width x height each, row by row, as a GIF that
// loops for ever with the 16 start-up colours as its colour table. On failure
// returns false with a one-line reason.
// Each frame after the first is stored only where it differs from the one
// before, in the form that compresses smallest. colours_rgb, when given,
// holds the 16 colours' RGB instead of the start-up colours.
bool encode_gif(const std::vector<std::vector<std::uint8_t>>& frames, int width, int height,
                int delay_centiseconds, std::string* gif, std::string* error,
                const std::uint8_t (*colours_rgb)[3] = nullptr);

// One period of the animated line of the reflection coefficient gamma,
// matched as `match` says, each frame rendered at scale drawing pixels per unit.
// With contrast, in the projector palette.
bool line_animation_gif(std::complex<double> gamma, int scale, std::string* gif, std::string* error,
                        const LineWaveMatch& match = {}, bool contrast = false);

// Writes that GIF to path as a whole file (a temporary first, renamed when
// complete); the folder must exist. On failure returns false with a
// one-line reason.
bool write_line_gif(const std::string& path, std::complex<double> gamma, int scale,
                    std::string* error, const LineWaveMatch& match = {}, bool contrast = false);

// Frames given as SVG documents of width x height units, each rendered at
// scale pixels a unit into the 16 colours, as a looping GIF.
bool svg_frames_gif(const std::vector<std::string>& svgs, int width, int height, int scale,
                    int delay_centiseconds, bool contrast, std::string* gif, std::string* error);

// A GIF written to path as a whole file, as write_line_gif writes its own.
bool write_gif_file(const std::string& path, const std::string& gif, std::string* error);

} // namespace vantorel
