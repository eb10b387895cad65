// Where the picture goes in a window or on a screen, and how a fractional
// scale blends it: the largest 4:3 size, whole-number scales where they
// fill, and edges no wider than one screen pixel.
#include "hosts/desktop/picture_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantorel {
namespace {

TEST(PictureScaleTest, TakesTheLargestFourByThreeSizeThatFits) {
    struct Case {
        int room_w, room_h;
        PictureFit fit;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480, 1}},       {1280, 1024, {0, 32, 1280, 960, 2}},
        {1280, 1000, {0, 20, 1280, 960, 2}},   {1366, 768, {171, 0, 1024, 768, 0}},
        {1920, 1080, {240, 0, 1440, 1080, 0}}, {1920, 1440, {0, 0, 1920, 1440, 3}},
        {700, 480, {30, 0, 640, 480, 1}},      {1000, 2000, {0, 625, 1000, 750, 0}},
        {320, 240, {-160, -120, 640, 480, 1}}, // too small: unscaled, cropped
    };
    for (const Case& c : cases) {
        PictureFit f = fit_picture(c.room_w, c.room_h);
        EXPECT_EQ(f.x, c.fit.x) << c.room_w << "x" << c.room_h;
        EXPECT_EQ(f.y, c.fit.y) << c.room_w << "x" << c.room_h;
        EXPECT_EQ(f.w, c.fit.w) << c.room_w << "x" << c.room_h;
        EXPECT_EQ(f.h, c.fit.h) << c.room_w << "x" << c.room_h;
        EXPECT_EQ(f.whole, c.fit.whole) << c.room_w << "x" << c.room_h;
    }
}

// One line of picture pixels scaled up to dest screen pixels through the
// taps: 0 or 256 per picture pixel in, blended screen pixels out.
std::vector<int> scale_line(const std::vector<int>& line, int dest) {
    std::vector<ScaleTap> taps(static_cast<std::size_t>(dest));
    scale_taps(static_cast<int>(line.size()), dest, taps.data());
    std::vector<int> out;
    for (const ScaleTap& t : taps) {
        int first = line[static_cast<std::size_t>(t.first)];
        int second = t.weight == 256 ? 0 : line[static_cast<std::size_t>(t.first) + 1];
        out.push_back((first * t.weight + second * (256 - t.weight)) / 256);
    }
    return out;
}

TEST(PictureScaleTest, EachPicturePixelKeepsItsShareAndItsEdgesStaySharp) {
    for (int dest : {641, 700, 1024, 1100, 1279, 1440, 1800}) {
        for (int lit = 0; lit < 640; lit += 37) {
            std::vector<int> line(640, 0);
            line[static_cast<std::size_t>(lit)] = 256;
            std::vector<int> out = scale_line(line, dest);
            int total = 0, first = -1, last = -1, partial = 0;
            for (int d = 0; d < dest; d++) {
                int v = out[static_cast<std::size_t>(d)];
                total += v;
                if (v > 0) {
                    first = first < 0 ? d : first;
                    last = d;
                }
                partial += v > 2 && v < 254;
            }
            // As wide as its neighbours: dest / 640 screen pixels of light.
            EXPECT_NEAR(total, 256.0 * dest / 640, 256.0 / 64) << dest << " " << lit;
            // Lit only where it lies, blended at most one pixel each side.
            EXPECT_GE(first, lit * dest / 640 - 1) << dest << " " << lit;
            EXPECT_LE(last, (lit + 1) * dest / 640 + 1) << dest << " " << lit;
            EXPECT_LE(partial, 2) << dest << " " << lit;
            int span_first = 0, span_last = 0;
            screen_span(640, dest, lit, lit, &span_first, &span_last);
            EXPECT_LE(span_first, first) << dest << " " << lit;
            EXPECT_GE(span_last, last) << dest << " " << lit;
        }
    }
}

TEST(PictureScaleTest, AStepIsBlendedOverOneScreenPixelAtMost) {
    for (int dest : {641, 1024, 1440}) {
        for (int edge = 1; edge < 640; edge += 53) {
            std::vector<int> line(640, 0);
            for (int s = edge; s < 640; s++)
                line[static_cast<std::size_t>(s)] = 256;
            std::vector<int> out = scale_line(line, dest);
            int partial = 0;
            for (int d = 1; d < dest; d++) {
                EXPECT_GE(out[static_cast<std::size_t>(d)], out[static_cast<std::size_t>(d) - 1]);
                partial += out[static_cast<std::size_t>(d)] % 256 != 0;
            }
            EXPECT_LE(partial, 1) << dest << " " << edge;
        }
    }
}

} // namespace
} // namespace vantorel
