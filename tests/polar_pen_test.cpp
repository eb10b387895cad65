// The polar pen and the phasor arrow, on real pixels of the headless screen.
#include "screens/polar_pen.h"

#include "hosts/headless/headless.h"
#include "platform/graphics.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vantorel {
namespace {

constexpr int INK = 15;

struct Point {
    int x;
    int y;
};

class PolarPenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::open_graphics();
        start();
    }
    // A cleared screen, thin solid lines in INK.
    static void start() {
        cleardevice();
        setcolor(INK);
        setlinestyle(SOLID_LINE, 0xFFFF, NORM_WIDTH);
    }
    static bool lit(Point p) { return headless::pixel(p.x, p.y) == INK; }
    static Point position() { return {getx(), gety()}; }
    static std::vector<int> screen_pixels() {
        std::vector<int> pixels;
        pixels.reserve(640 * 480);
        for (int y = 0; y < 480; y++) {
            for (int x = 0; x < 640; x++)
                pixels.push_back(headless::pixel(x, y));
        }
        return pixels;
    }
    // Whether every lit pixel lies inside the inclusive box.
    static bool all_ink_inside(int x0, int y0, int x1, int y1) {
        int total = testing::count_colour(INK, 0, 0, 639, 479);
        return total == testing::count_colour(INK, x0, y0, x1, y1);
    }
};

TEST_F(PolarPenTest, LineEndsAtTruncatedOffsetsAndLightsOneThinLine) {
    struct Case {
        int angle, length, dx, dy;
    } cases[] = {
        {0, 100, 100, 0},   {90, 100, 0, -100}, {180, 183, -183, 0},
        {270, 100, 0, 100}, {30, 100, 86, -49}, {60, 100, 50, -86},
        {0, -50, -50, 0},   {90, -28, 0, 28},   {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " length " << c.length);
        start();
        moveto(320, 240);
        polar_linerel(static_cast<std::int16_t>(c.angle), static_cast<std::int16_t>(c.length));
        EXPECT_EQ(getx(), 320 + c.dx);
        EXPECT_EQ(gety(), 240 + c.dy);
        EXPECT_TRUE(lit({320, 240}));
        EXPECT_TRUE(lit({320 + c.dx, 240 + c.dy}));
        // A thin line lights one pixel per step along its longer axis.
        EXPECT_EQ(testing::count_colour(INK, 0, 0, 639, 479),
                  std::max(std::abs(c.dx), std::abs(c.dy)) + 1);
        EXPECT_TRUE(all_ink_inside(std::min(320, 320 + c.dx), std::min(240, 240 + c.dy),
                                   std::max(320, 320 + c.dx), std::max(240, 240 + c.dy)));
    }
}

TEST_F(PolarPenTest, ArrowBarbsEndWhereTruncationPutsThem) {
    struct Case {
        int angle, length;
        Point tip, first_barb, second_barb;
    } cases[] = {
        {0, 56, {156, 100}, {151, 97}, {151, 102}}, // 6-pixel barbs, a pixel apart in reach
        {0, 10, {110, 100}, {109, 99}, {109, 100}}, // the second barb ends on the shaft
        {90, 28, {100, 72}, {99, 74}, {101, 74}},
        {0, 0, {100, 100}, {99, 99}, {99, 100}},  // no shaft, 2-pixel barbs
        {0, -56, {44, 100}, {43, 99}, {43, 100}}, // shaft reversed, 2-pixel barbs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " length " << c.length);
        start();
        moveto(100, 100);
        draw_phasor(static_cast<std::int16_t>(c.angle), static_cast<std::int16_t>(c.length));
        EXPECT_EQ(position().x, c.second_barb.x);
        EXPECT_EQ(position().y, c.second_barb.y);
        EXPECT_TRUE(lit({100, 100}));
        EXPECT_TRUE(lit(c.tip));
        EXPECT_TRUE(lit(c.first_barb));
        EXPECT_TRUE(lit(c.second_barb));
        int x0 = std::min({100, c.tip.x, c.first_barb.x, c.second_barb.x});
        int y0 = std::min({100, c.tip.y, c.first_barb.y, c.second_barb.y});
        int x1 = std::max({100, c.tip.x, c.first_barb.x, c.second_barb.x});
        int y1 = std::max({100, c.tip.y, c.first_barb.y, c.second_barb.y});
        EXPECT_TRUE(all_ink_inside(x0, y0, x1, y1));
    }
}

TEST_F(PolarPenTest, AnglesBeyondOneTurnDrawLikeTheirDirection) {
    // The angle is not reduced, so only whole turns that leave the single-
    // precision result unchanged draw alike; for these pairs that holds.
    struct Case {
        int angle, same_as;
    } cases[] = {{390, 30}, {750, 30}, {32767, 7}, {-32768, 352}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.angle);
        start();
        moveto(320, 240);
        draw_phasor(static_cast<std::int16_t>(c.same_as), 100);
        Point expected_end = position();
        std::vector<int> expected = screen_pixels();

        start();
        moveto(320, 240);
        draw_phasor(static_cast<std::int16_t>(c.angle), 100);
        EXPECT_EQ(position().x, expected_end.x);
        EXPECT_EQ(position().y, expected_end.y);
        // At 32767 the barb angles pass the 16-bit range; they must still lean
        // back from the shaft rather than wrap round to another direction.
        EXPECT_TRUE(screen_pixels() == expected);
    }
}

TEST_F(PolarPenTest, LongestLengthsKeepTheirDirection) {
    // Length -32768 reversed at 180 degrees is +32768 pixels: to the right.
    moveto(320, 240);
    polar_linerel(180, -32768);
    EXPECT_EQ(getx(), 320 + 32768);
    EXPECT_EQ(gety(), 240);
    EXPECT_TRUE(lit({639, 240}));
    EXPECT_FALSE(lit({319, 240}));

    start();
    moveto(320, 240);
    polar_linerel(90, -32768);
    EXPECT_EQ(getx(), 320);
    EXPECT_EQ(gety(), 240 + 32768);
    EXPECT_TRUE(lit({320, 479}));
    EXPECT_FALSE(lit({320, 239}));

    start();
    moveto(320, 240);
    draw_phasor(0, 32767);
    EXPECT_TRUE(lit({639, 240}));
    EXPECT_FALSE(lit({319, 240}));
}

} // namespace
} // namespace vantorel
