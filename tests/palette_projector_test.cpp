// The projector palette: every colour stands out from black by at least
// 4.5:1 in relative luminance, colours that differed still differ in hue and
// lightness, and the PC's own colours stay where asked for.
#include "platform/palette.h"
#include "platform/palette_projector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vantorel {
namespace {

double linear(std::uint8_t c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double contrast_on_black(const std::uint8_t rgb[3]) {
    double y = 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
    return (y + 0.05) / 0.05;
}

struct Lab {
    double l, a, b;
};

// Oklab, a perceptual colour space: distances there track how different
// two colours look.
Lab oklab(const std::uint8_t rgb[3]) {
    double r = linear(rgb[0]), g = linear(rgb[1]), b = linear(rgb[2]);
    double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

constexpr std::uint8_t START_PALETTE[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                            56, 57, 58, 59, 60, 61, 62, 63};

TEST(ProjectorPaletteTest, EveryColourStandsOutFromBlack) {
    std::uint8_t rgb[3];
    projector_rgb(0, rgb);
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
    for (int value = 1; value < 64; value++) {
        projector_rgb(value, rgb);
        EXPECT_GE(contrast_on_black(rgb), 4.5) << "value " << value;
    }
    // The ones that were hard to read: blue and red.
    palette_rgb(1, rgb);
    EXPECT_LT(contrast_on_black(rgb), 2);
    palette_rgb(4, rgb);
    EXPECT_LT(contrast_on_black(rgb), 3);
}

TEST(ProjectorPaletteTest, ColoursKeepTheirHueAndStayApart) {
    Lab shown[16];
    for (int i = 1; i < 16; i++) {
        std::uint8_t pc[3], lifted[3];
        palette_rgb(START_PALETTE[i], pc);
        projector_rgb(START_PALETTE[i], lifted);
        Lab before = oklab(pc);
        shown[i] = oklab(lifted);
        EXPECT_GE(shown[i].l, before.l - 1e-9) << "entry " << i << " got darker";
        double chroma = std::hypot(before.a, before.b);
        if (chroma > 0.02) {
            double turn =
                std::remainder(std::atan2(shown[i].b, shown[i].a) - std::atan2(before.b, before.a),
                               2 * std::numbers::pi);
            EXPECT_LT(std::fabs(turn) * 180 / std::numbers::pi, 15) << "entry " << i;
        }
    }
    for (int i = 1; i < 16; i++) {
        for (int j = i + 1; j < 16; j++) {
            double d = std::hypot(shown[i].l - shown[j].l, shown[i].a - shown[j].a,
                                  shown[i].b - shown[j].b);
            EXPECT_GT(d, 0.07) << "entries " << i << " and " << j;
        }
    }
}

TEST(ProjectorPaletteTest, AppliesOnBlackOnlyAndOnlyWhenAskedFor) {
    std::uint8_t palette[16];
    std::copy(std::begin(START_PALETTE), std::end(START_PALETTE), palette);
    std::uint8_t plain[16][3], lifted[16][3], expected[3];
    entry_rgb(palette, false, plain);
    entry_rgb(palette, true, lifted);
    for (int i = 0; i < 16; i++) {
        palette_rgb(palette[i], expected);
        EXPECT_TRUE(std::equal(expected, expected + 3, plain[i])) << "entry " << i;
        projector_rgb(palette[i], expected);
        EXPECT_TRUE(std::equal(expected, expected + 3, lifted[i])) << "entry " << i;
    }
    // A palette change reaches the projector colours too.
    palette[1] = 57;
    entry_rgb(palette, true, lifted);
    projector_rgb(57, expected);
    EXPECT_TRUE(std::equal(expected, expected + 3, lifted[1]));
    // On the light grey of the title and closing screens, the PC's colours.
    palette[0] = 7;
    entry_rgb(palette, true, lifted);
    for (int i = 0; i < 16; i++) {
        palette_rgb(palette[i], expected);
        EXPECT_TRUE(std::equal(expected, expected + 3, lifted[i])) << "entry " << i;
    }
}

} // namespace
} // namespace vantorel
