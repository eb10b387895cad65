// Flood fill on real pixels: the region it covers and the pattern it paints.
#include "platform/graphics.h"
#include "platform/screen_state.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vantorel {
namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;

class FillTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::open_graphics(); }
};

struct Picture {
    std::uint8_t px[H][W] = {};
};

Picture current_screen() {
    Picture p;
    std::memcpy(p.px, screen.pixels, sizeof p.px);
    return p;
}

bool hatch_on(int x, int y) {
    static const int rows[8] = {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88};
    return (rows[y % 8] & (0x80 >> (x % 8))) != 0;
}

// The 4-connected region of non-border pixels through (x, y), by a plain
// breadth-first search.
Picture reference_region(const Picture& before, int x, int y, int border) {
    Picture region;
    if (before.px[y][x] == border)
        return region;
    std::vector<int> queue{y * W + x};
    region.px[y][x] = 1;
    for (std::size_t i = 0; i < queue.size(); i++) {
        int cx = queue[i] % W, cy = queue[i] / W;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            int nx = cx + s[0], ny = cy + s[1];
            if (nx < 0 || ny < 0 || nx >= W || ny >= H)
                continue;
            if (region.px[ny][nx] != 0 || before.px[ny][nx] == border)
                continue;
            region.px[ny][nx] = 1;
            queue.push_back(ny * W + nx);
        }
    }
    return region;
}

// What the screen must hold after filling: the pattern inside the region,
// the old pixels elsewhere.
std::string check_fill(const Picture& before, const Picture& region, int pattern, int colour) {
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++) {
            int want = before.px[y][x];
            if (region.px[y][x] != 0) {
                want = pattern == EMPTY_FILL                      ? 0
                       : pattern == HATCH_FILL && !hatch_on(x, y) ? 0
                                                                  : colour;
            }
            if (screen.pixels[y][x] != want) {
                return "(" + std::to_string(x) + "," + std::to_string(y) + ") want " +
                       std::to_string(want) + " got " + std::to_string(screen.pixels[y][x]);
            }
        }
    }
    return "";
}

// Fills and compares with the reference region and pattern.
std::string fill_and_check(int x, int y, int border, int pattern, int colour) {
    Picture before = current_screen();
    Picture region = reference_region(before, x, y, border);
    setfillstyle(pattern, colour);
    floodfill(x, y, border);
    return check_fill(before, region, pattern, colour);
}

TEST_F(FillTest, WholeScreenHatch) {
    setbkcolor(7);
    const Picture blank = current_screen();
    double fill = testing::least_seconds([] {
        cleardevice();
        screen.dirty = {1, 1, 0, 0};
        setfillstyle(HATCH_FILL, 8);
        floodfill(1, 1, 15);
    });
    // A plain search of the same region, as a reference for what the fill
    // may cost, taken in the same run; the corner each search found is kept,
    // so that none is left out.
    int searched = 0;
    double search = testing::least_seconds(
        [&] { searched += reference_region(blank, 1, 1, 15).px[H - 1][W - 1]; });
    EXPECT_EQ(searched, 5);
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++) {
            ASSERT_EQ(getpixel(x, y), hatch_on(x, y) ? 8 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(screen.dirty.x0, 0);
    EXPECT_EQ(screen.dirty.y0, 0);
    EXPECT_EQ(screen.dirty.x1, 639);
    EXPECT_EQ(screen.dirty.y1, 479);
    // A fill that went over pixels again and again would cost many times more.
    EXPECT_LT(fill, search) << fill * 1e3 << " ms against " << search * 1e3
                            << " ms for a plain search";

    // Filling the hatched screen again covers it all again: the colour-0
    // holes the pattern left are part of the region, and the fill ends.
    EXPECT_EQ(fill_and_check(0, 0, 15, SOLID_FILL, 3), "");
    EXPECT_EQ(testing::count_colour(3, 0, 0, 639, 479), W * H);
}

TEST_F(FillTest, HatchInsideACircleStopsAtItsBorder) {
    setcolor(15);
    circle(320, 240, 50);
    line(0, 240, 639, 240); // splits the disc: only the upper half is filled
    screen.dirty = {1, 1, 0, 0};
    EXPECT_EQ(fill_and_check(320, 220, 15, HATCH_FILL, 8), "");
    EXPECT_EQ(testing::count_colour(8, 0, 241, 639, 479), 0);
    EXPECT_GT(testing::count_colour(8, 270, 190, 370, 239), 500);
    // The dirty rectangle covers the half disc and no more.
    EXPECT_GE(screen.dirty.x0, 270);
    EXPECT_LE(screen.dirty.x1, 370);
    EXPECT_GE(screen.dirty.y0, 190);
    EXPECT_EQ(screen.dirty.y1, 239);

    // Outside the circle and above the line: everything else in the top half.
    EXPECT_EQ(fill_and_check(5, 5, 15, SOLID_FILL, 2), "");
    EXPECT_EQ(testing::count_colour(2, 300, 230, 340, 239), 0);
}

TEST_F(FillTest, PatternsAndBorderColours) {
    struct Case {
        int pattern, colour, border;
    };
    const Case cases[] = {
        {SOLID_FILL, 15, 15}, // paints the border colour inside the border
        {EMPTY_FILL, 9, 15},  // empty paints colour 0
        {HATCH_FILL, 0, 15},  // a hatch in colour 0
        {3, 6, 15},           // other patterns paint solid
        {SOLID_FILL, 4, 16},  // no pixel has this border colour: the whole screen
    };
    for (const Case& c : cases) {
        cleardevice();
        setcolor(15);
        setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
        circle(200, 200, 40);
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        setcolor(5);
        line(170, 200, 230, 200); // not border: filled over
        setfillstyle(HATCH_FILL, 11);
        floodfill(200, 180, 15); // a hatch already inside
        ASSERT_EQ(fill_and_check(200, 180, c.border, c.pattern, c.colour), "")
            << c.pattern << " " << c.colour << " " << c.border;
    }
}

TEST_F(FillTest, SeedOffScreenOrOnTheBorderFillsNothing) {
    setcolor(15);
    circle(100, 100, 20);
    Picture before = current_screen();
    setfillstyle(SOLID_FILL, 4);
    const int seeds[][2] = {{100, 80}, {-1, 0}, {640, 0}, {0, 480}, {INT_MIN, INT_MAX}};
    for (const auto& s : seeds) {
        floodfill(s[0], s[1], 15);
        ASSERT_EQ(std::memcmp(before.px, screen.pixels, sizeof before.px), 0) << s[0];
    }
}

// Shapes that make many short runs: the fill must still cover exactly the
// connected region, with its stack bounded.
TEST_F(FillTest, ComplicatedRegionsMatchASearch) {
    // A checkerboard of border pixels: each free pixel is its own region.
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++)
            putpixel(x, y, (x + y) % 2 == 0 ? 15 : 0);
    }
    EXPECT_EQ(fill_and_check(1, 0, 15, SOLID_FILL, 4), "");
    EXPECT_EQ(testing::count_colour(4, 0, 0, 639, 479), 1);

    // Columns with a free pixel on every other row: the most runs a screen
    // can hold, all in one region through the free column at x = 0.
    cleardevice();
    for (int y = 0; y < H; y++) {
        for (int x = 1; x < W; x += 2)
            putpixel(x, y, 15);
        if (y % 2 == 0) {
            for (int x = 1; x < W; x += 2)
                putpixel(x, y, 0);
        }
    }
    EXPECT_EQ(fill_and_check(0, 0, 15, HATCH_FILL, 12), "");

    // A serpentine corridor, then noise: compared with the search.
    cleardevice();
    setcolor(15);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    for (int y = 4; y < H; y += 4) {
        if ((y / 4) % 2 == 0) {
            line(0, y, 635, y);
        } else {
            line(4, y, 639, y);
        }
    }
    EXPECT_EQ(fill_and_check(320, 1, 15, HATCH_FILL, 6), "");

    std::uint32_t seed = 99;
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++) {
            seed = seed * 1103515245u + 12345u;
            int v = static_cast<int>((seed >> 16) % 100);
            putpixel(x, y, v < 40 ? 15 : v % 3);
        }
    }
    putpixel(320, 240, 1);
    EXPECT_EQ(fill_and_check(320, 240, 15, SOLID_FILL, 9), "");
}

TEST_F(FillTest, SetfillstyleMasksTheColour) {
    setfillstyle(SOLID_FILL, 17);
    floodfill(10, 10, 15);
    EXPECT_EQ(getpixel(10, 10), 1);
    EXPECT_EQ(testing::count_colour(1, 0, 0, 639, 479), W * H);
}

} // namespace
} // namespace vantorel
