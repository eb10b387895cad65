/*
 * Draws the window icon in code, without an image file. Each pixel of draw_icon takes a grid of
 * points, asks sample for the colour at each and averages them into one straight-alpha value. The
 * sample function tests the point against each shape in turn and composites the hits, so the order
 * of its tests is the stacking order. Everything is computed from the constants, with no state
 * kept between calls.
 */
#include "hosts/desktop/sdl_icon.h"

#include <algorithm>
#include <cmath>

namespace vantorel {

namespace {

// Shapes in the icon's 64 x 64 units, each a coverage test at a point.
constexpr double LINE_Y = 32;
constexpr double LOBE_START = 6;   // the generator end
// The lobes end at 6 + 2 * 22 = 50, just short of the load's white rim at 51.25.
constexpr double LOBE_LENGTH = 22; // two lobes, each half a wavelength
constexpr double LOBE_HEIGHT = 14;
constexpr double LINE_END = 52;

// Channels run from 0 to 255 and alpha from 0 to 1; the channels are not multiplied by alpha.
struct Colour {
    double r, g, b, a;
};

constexpr Colour BACKGROUND{0x10, 0x10, 0x4a, 1};
constexpr Colour ENVELOPE{0xff, 0xff, 0x55, 1};
constexpr Colour ENVELOPE_FILL{0xff, 0xff, 0x55, 0.35};
constexpr Colour LINE{0x55, 0xff, 0xff, 1};
constexpr Colour LOAD{0xff, 0x55, 0x55, 1};
constexpr Colour WHITE{0xff, 0xff, 0xff, 1};

bool in_rounded_rect(double x, double y, double x0, double y0, double x1, double y1, double r) {
    // Clamping to the rectangle shrunk by r gives the nearest corner centre, or the point itself
    // when well inside. The radius must not exceed half of either side, or clamp's bounds would
    // cross.
    double cx = std::clamp(x, x0 + r, x1 - r);
    double cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && x >= x0 && x <= x1 && y >= y0 &&
           y <= y1;
}

// Half the envelope's width at x: parabolic lobes, zero at their ends.
double envelope_at(double x) {
    double u = (x - LOBE_START) / LOBE_LENGTH;
    // The value -1 marks points beyond the lobes, since 0 is a real width at their ends. At x =
    // 17, u is 0.5 and the result is 14, the full height.
    if (u < 0 || u > 2)
        return -1;
    double t = u - std::floor(u);
    return 4 * LOBE_HEIGHT * t * (1 - t);
}

// How far (y, x) lies from the envelope's edge, roughly, in units.
double envelope_distance(double x, double y) {
    double h = envelope_at(x);
    if (h < 0)
        return 1e9;
    double u = (x - LOBE_START) / LOBE_LENGTH;
    double t = u - std::floor(u);
    // Dividing the vertical gap by the length of the slope approximates the perpendicular
    // distance, so the outline keeps an even thickness where the curve is steep: at a lobe's end
    // the slope is 56 / 22, about 2.5.
    double slope = 4 * LOBE_HEIGHT * (1 - 2 * t) / LOBE_LENGTH;
    return std::fabs(std::fabs(y - LINE_Y) - h) / std::sqrt(1 + slope * slope);
}

// The colour at a point, painted back to front.
Colour sample(double x, double y) {
    Colour c{0, 0, 0, 0};
    auto over = [&c](const Colour& top) {
        double a = top.a + c.a * (1 - top.a);
        if (a <= 0)
            return;
        // Dividing by the combined alpha keeps the result unmultiplied. The fill over the
        // background gives red 255 * 0.35 + 16 * 0.65, about 100, at alpha 1.
        c.r = (top.r * top.a + c.r * c.a * (1 - top.a)) / a;
        c.g = (top.g * top.a + c.g * c.a * (1 - top.a)) / a;
        c.b = (top.b * top.a + c.b * c.a * (1 - top.a)) / a;
        c.a = a;
    };
    if (in_rounded_rect(x, y, 2, 2, 62, 62, 10))
        over(BACKGROUND);
    double h = envelope_at(x);
    if (h >= 0 && std::fabs(y - LINE_Y) <= h)
        over(ENVELOPE_FILL);
    if (envelope_distance(x, y) <= 1)
        over(ENVELOPE);
    if (x >= LOBE_START - 1.5 && x <= LINE_END && std::fabs(y - LINE_Y) <= 1.5)
        over(LINE);
    // The white box reaches 1.5 units past the load on every side and must be painted first to
    // remain as a rim.
    if (in_rounded_rect(x, y, 51.25, 21.25, 59.75, 42.75, 2))
        over(WHITE);
    if (in_rounded_rect(x, y, 52.75, 22.75, 58.25, 41.25, 1))
        over(LOAD);
    return c;
}

} // namespace

// Each pixel averages 4 x 4 samples, for smooth edges.
void draw_icon(std::uint32_t* pixels) {
    constexpr int SAMPLES = 4;
    for (int py = 0; py < ICON_SIZE; py++) {
        for (int px = 0; px < ICON_SIZE; px++) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < SAMPLES; sy++) {
                for (int sx = 0; sx < SAMPLES; sx++) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 within the pixel. One pixel is
                    // one icon unit, so another ICON_SIZE would crop or pad the drawing, not scale
                    // it.
                    Colour c = sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES);
                    // Weighting by alpha keeps transparent samples, whose colour is black, from
                    // darkening the rounded corners.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            std::uint32_t value = 0;
            if (a > 0) {
                auto channel = [a](double v) {
                    return static_cast<std::uint32_t>(std::lround(std::clamp(v / a, 0.0, 255.0)));
                };
                // Here a is the sum of 16 alphas: eight opaque samples give 127.5, rounded to 128.
                auto alpha = static_cast<std::uint32_t>(std::lround(a * 255 / (SAMPLES * SAMPLES)));
                value = (alpha << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
            }
            pixels[py * ICON_SIZE + px] = value;
        }
    }
}

} // namespace vantorel
