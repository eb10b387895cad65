#include "platform/palette_projector.h"

#include "platform/palette.h"

#include <algorithm>
#include <cmath>

namespace vantorel {

namespace {

// The lift is strongest for the darkest colours and fades out for bright
// ones: luminance y becomes y + LIFT * (1 - y)^2, at least LIFT + a little
// for any colour but black. 0.19 gives (0.19 + 0.05) / 0.05 = 4.8:1.
constexpr double LIFT = 0.19;
constexpr double WEIGHTS[3] = {0.2126, 0.7152, 0.0722}; // relative luminance of R, G, B

double to_linear(std::uint8_t c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

std::uint8_t to_srgb(double v) {
    v = std::clamp(v, 0.0, 1.0);
    double s = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(s * 255));
}

struct Table {
    std::uint8_t rgb[64][3];
};

// Each colour is first made brighter as it is, as far as its strongest
// primary allows, and only then mixed with white, in linear light, which
// keeps its hue.
Table make_table() {
    Table table{};
    for (int value = 1; value < 64; value++) {
        std::uint8_t pc[3];
        palette_rgb(value, pc);
        double c[3];
        double y = 0;
        double strongest = 0;
        for (int k = 0; k < 3; k++) {
            c[k] = to_linear(pc[k]);
            y += WEIGHTS[k] * c[k];
            strongest = std::max(strongest, c[k]);
        }
        double target = y + LIFT * (1 - y) * (1 - y);
        double gain = std::min(target / y, 1 / strongest);
        double lifted = y * gain;
        double white = lifted < target ? (target - lifted) / (1 - lifted) : 0;
        for (int k = 0; k < 3; k++) {
            double v = c[k] * gain;
            table.rgb[value][k] = to_srgb(v + white * (1 - v));
        }
    }
    return table;
}

} // namespace

void projector_rgb(int value, std::uint8_t rgb[3]) {
    static const Table table = make_table();
    for (int k = 0; k < 3; k++)
        rgb[k] = table.rgb[value & 63][k];
}

void entry_rgb(const std::uint8_t palette[16], bool contrast, std::uint8_t rgb[16][3]) {
    bool on_black = (palette[0] & 63) == 0;
    for (int i = 0; i < 16; i++) {
        if (contrast && on_black)
            projector_rgb(palette[i], rgb[i]);
        else
            palette_rgb(palette[i], rgb[i]);
    }
}

} // namespace vantorel
