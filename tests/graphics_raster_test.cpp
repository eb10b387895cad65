// Palette, current position, pixels, lines and circles on real pixels.
#include "platform/graphics.h"
#include "platform/screen_state.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vantorel {
namespace {

using i64 = std::int64_t;

class RasterTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::open_graphics(); }
};

// A copy of the framebuffer, for comparing whole screens.
struct Picture {
    std::uint8_t px[SCREEN_HEIGHT][SCREEN_WIDTH] = {};

    void put(i64 x, i64 y, int colour) {
        if (x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT) {
            px[y][x] = static_cast<std::uint8_t>(colour);
        }
    }
    bool operator==(const Picture& other) const {
        return std::memcmp(px, other.px, sizeof px) == 0;
    }
};

Picture current_screen() {
    Picture p;
    std::memcpy(p.px, screen.pixels, sizeof p.px);
    return p;
}

int count_set() {
    return SCREEN_WIDTH * SCREEN_HEIGHT - testing::count_colour(0, 0, 0, 639, 479);
}

// The first pixel that differs, for a readable failure message.
std::string first_difference(const Picture& want, const Picture& got) {
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            if (want.px[y][x] != got.px[y][x]) {
                return "(" + std::to_string(x) + "," + std::to_string(y) + ") want " +
                       std::to_string(want.px[y][x]) + " got " + std::to_string(got.px[y][x]);
            }
        }
    }
    return "none";
}

// Reference line: every step of the whole line whose major coordinate is on
// the screen, with the minor offset i * d / n rounded half up in 128-bit
// arithmetic, plotted if on screen.
Picture reference_line(i64 x1, i64 y1, i64 x2, i64 y2, unsigned pattern, bool thick, int colour) {
    Picture p;
    i64 adx = x2 > x1 ? x2 - x1 : x1 - x2;
    i64 ady = y2 > y1 ? y2 - y1 : y1 - y2;
    int sx = x2 >= x1 ? 1 : -1;
    int sy = y2 >= y1 ? 1 : -1;
    bool x_major = adx > ady;
    i64 n = x_major ? adx : ady;
    i64 d = x_major ? ady : adx;
    const i64 major0 = x_major ? x1 : y1;
    const int major_step = x_major ? sx : sy;
    const i64 major_max = x_major ? SCREEN_WIDTH - 1 : SCREEN_HEIGHT - 1;
    i64 lo = major_step > 0 ? -major0 : major0 - major_max;
    i64 hi = major_step > 0 ? major_max - major0 : major0;
    if (lo < 0)
        lo = 0;
    if (hi > n)
        hi = n;
    for (i64 i = lo; i <= hi; i++) {
        if (((pattern >> (15 - (i & 15))) & 1u) == 0)
            continue;
        i64 off = n == 0 ? 0
                         : static_cast<i64>((static_cast<__int128>(2) * i * d + n) /
                                            (static_cast<__int128>(2) * n));
        i64 x = x_major ? x1 + sx * i : x1 + sx * off;
        i64 y = x_major ? y1 + sy * off : y1 + sy * i;
        for (int k = thick ? -1 : 0; k <= (thick ? 1 : 0); k++) {
            if (x_major) {
                p.put(x, y + k, colour);
            } else {
                p.put(x + k, y, colour);
            }
        }
    }
    return p;
}

// Reference midpoint circle walk, mirrored into eight octants.
void reference_circle(Picture& p, i64 cx, i64 cy, i64 r, int colour) {
    if (r == 0) {
        p.put(cx, cy, colour);
        return;
    }
    i64 x = 0, y = r, d = 1 - r;
    while (x <= y) {
        const i64 pts[8][2] = {{x, y}, {-x, y}, {x, -y}, {-x, -y},
                               {y, x}, {-y, x}, {y, -x}, {-y, -x}};
        for (const auto& pt : pts)
            p.put(cx + pt[0], cy + pt[1], colour);
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            y--;
        }
        x++;
    }
}

// ---- Palette and colour ---------------------------------------------------

TEST_F(RasterTest, StartupPaletteAndMaskedSetpalette) {
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(getpalette_entry(i), STARTUP_PALETTE[i]) << i;
    putpixel(10, 10, 9);
    setpalette(9, 64 + 12); // masked to 6 bits
    EXPECT_EQ(getpalette_entry(9), 12);
    setpalette(16, 3); // out of range entries are ignored
    setpalette(-1, 3);
    EXPECT_EQ(getpalette_entry(16), 0);
    for (int i = 0; i < 16; i++) {
        if (i != 9) {
            EXPECT_EQ(getpalette_entry(i), STARTUP_PALETTE[i]) << i;
        }
    }
    // The pixel keeps its colour number; only what it shows changed.
    EXPECT_EQ(getpixel(10, 10), 9);
}

TEST_F(RasterTest, PaletteChangeReachesTheHostWithTheWholeScreenDirty) {
    show_screen(true);
    setpalette(9, 0);
    EXPECT_EQ(screen.dirty.x0, 0);
    EXPECT_EQ(screen.dirty.y0, 0);
    EXPECT_EQ(screen.dirty.x1, 639);
    EXPECT_EQ(screen.dirty.y1, 479);
    show_screen(true);
    const auto& changes = headless::palette_changes();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().entry, 9);
    EXPECT_EQ(changes.back().value, 0);
}

TEST_F(RasterTest, BackgroundShowsAColourAndReturnsToItsOwnValue) {
    putpixel(3, 3, 0);
    setbkcolor(7);
    EXPECT_EQ(getpalette_entry(0), 7);
    setbkcolor(0);
    EXPECT_EQ(getpalette_entry(0), 0);

    setpalette(3, 33); // setbkcolor copies the value colour 3 shows now
    setbkcolor(3);
    EXPECT_EQ(getpalette_entry(0), 33);
    setbkcolor(0);
    EXPECT_EQ(getpalette_entry(0), 0);

    setpalette(0, 9); // entry 0's own value, restored by setbkcolor(0)
    setbkcolor(14);
    EXPECT_EQ(getpalette_entry(0), 62);
    setbkcolor(0);
    EXPECT_EQ(getpalette_entry(0), 9);
    setbkcolor(16); // not a colour: ignored
    EXPECT_EQ(getpalette_entry(0), 9);
    EXPECT_EQ(getpixel(3, 3), 0);

    // Opening graphics again starts from a black background.
    headless::open_graphics();
    setbkcolor(0);
    EXPECT_EQ(getpalette_entry(0), 0);
}

TEST_F(RasterTest, ColourPixelsAndClear) {
    setcolor(18);
    EXPECT_EQ(getcolor(), 2);
    putpixel(639, 479, 21);
    EXPECT_EQ(getpixel(639, 479), 5);
    putpixel(-1, 0, 3); // off screen: nothing, no fault
    putpixel(640, 0, 3);
    putpixel(0, 480, 3);
    putpixel(INT_MIN, INT_MAX, 3);
    EXPECT_EQ(getpixel(-1, 0), 0);
    EXPECT_EQ(getpixel(INT_MAX, INT_MIN), 0);
    EXPECT_EQ(count_set(), 1);

    line(0, 0, 639, 479);
    moveto(100, 200);
    screen.dirty = {1, 1, 0, 0};
    cleardevice();
    EXPECT_EQ(count_set(), 0);
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(gety(), 0);
    EXPECT_EQ(screen.dirty.x0, 0);
    EXPECT_EQ(screen.dirty.x1, 639);
    EXPECT_EQ(screen.dirty.y1, 479);
}

// ---- Current position -----------------------------------------------------

TEST_F(RasterTest, CurrentPositionRules) {
    moveto(10, 20);
    line(0, 0, 100, 100);
    circle(50, 50, 10);
    putpixel(5, 5, 3);
    EXPECT_EQ(getx(), 10);
    EXPECT_EQ(gety(), 20);
    moverel(5, -3);
    EXPECT_EQ(getx(), 15);
    EXPECT_EQ(gety(), 17);
    linerel(10, 0);
    EXPECT_EQ(getx(), 25);
    EXPECT_EQ(gety(), 17);
    EXPECT_EQ(getpixel(15, 17), 15);
    EXPECT_EQ(getpixel(25, 17), 15);
    lineto(25, 40);
    EXPECT_EQ(getx(), 25);
    EXPECT_EQ(gety(), 40);
    EXPECT_EQ(getpixel(25, 40), 15);

    // Relative moves at the ends of the int range stay at the ends.
    moveto(INT_MAX - 1, INT_MIN + 1);
    moverel(10, -10);
    EXPECT_EQ(getx(), INT_MAX);
    EXPECT_EQ(gety(), INT_MIN);
    linerel(INT_MAX, INT_MIN);
    EXPECT_EQ(getx(), INT_MAX);
    EXPECT_EQ(gety(), INT_MIN);
}

// ---- Lines ----------------------------------------------------------------

TEST_F(RasterTest, ThickAlternatingRowLine) {
    setcolor(7);
    setlinestyle(USERBIT_LINE, 0xAAAA, THICK_WIDTH);
    line(110, 100, 590, 100);
    for (int x = 105; x <= 595; x++) {
        bool on = x >= 110 && x <= 590 && (x - 110) % 2 == 0;
        for (int y = 97; y <= 103; y++) {
            int want = (on && y >= 99 && y <= 101) ? 7 : 0;
            ASSERT_EQ(getpixel(x, y), want) << x << "," << y;
        }
    }
    EXPECT_EQ(count_set(), 241 * 3);
}

TEST_F(RasterTest, ThinDottedColumnLine) {
    setcolor(8);
    setlinestyle(USERBIT_LINE, 0x9999, NORM_WIDTH);
    line(170, 0, 170, 465);
    int on = 0;
    for (int y = 0; y <= 479; y++) {
        // 1001 repeating: the first and fourth pixel of every four.
        int want = (y <= 465 && (y % 4 == 0 || y % 4 == 3)) ? 8 : 0;
        ASSERT_EQ(getpixel(170, y), want) << y;
        on += want != 0;
    }
    EXPECT_EQ(count_set(), on);
}

TEST_F(RasterTest, PatternStartsAtEachLinesFirstPixel) {
    setlinestyle(USERBIT_LINE, 0xF000, NORM_WIDTH);
    line(20, 5, 10, 5); // drawn right to left: the pattern starts at x = 20
    EXPECT_EQ(testing::count_colour(15, 17, 5, 20, 5), 4);
    EXPECT_EQ(count_set(), 4);

    cleardevice();
    setlinestyle(USERBIT_LINE, 0x8000, NORM_WIDTH);
    moveto(0, 10);
    linerel(5, 0);
    linerel(5, 0);
    EXPECT_EQ(getpixel(0, 10), 15);
    EXPECT_EQ(getpixel(5, 10), 15);
    EXPECT_EQ(count_set(), 2);

    // Only the low 16 bits of the pattern count.
    cleardevice();
    setlinestyle(USERBIT_LINE, 0xF0000u, NORM_WIDTH);
    line(0, 0, 100, 0);
    EXPECT_EQ(count_set(), 0);
}

TEST_F(RasterTest, StylesAndThicknessSettings) {
    struct Case {
        int style;
        unsigned pattern;
        int thickness;
        int set_of_16; // pixels drawn of a 16-pixel line
        int rows;      // rows it covers
    };
    const Case cases[] = {
        {SOLID_LINE, 0x0000, NORM_WIDTH, 16, 1}, // the pattern word plays no part
        {SOLID_LINE, 0x0000, THICK_WIDTH, 16, 3},
        {SOLID_LINE, 0xFFFF, 2, 16, 1}, // other thicknesses draw thin
        {9, 0x0000, NORM_WIDTH, 16, 1}, // unknown style: solid
        {USERBIT_LINE, 0x00FF, NORM_WIDTH, 8, 1},
    };
    for (const Case& c : cases) {
        cleardevice();
        setlinestyle(c.style, c.pattern, c.thickness);
        line(100, 100, 115, 100);
        EXPECT_EQ(count_set(), c.set_of_16 * c.rows) << c.style << " " << c.thickness;
        EXPECT_EQ(testing::count_colour(15, 100, 100, 115, 100), c.set_of_16) << c.style;
    }
    // The predefined broken styles leave gaps but draw most of a line.
    for (int style = 1; style <= 3; style++) {
        cleardevice();
        setlinestyle(style, 0, NORM_WIDTH);
        line(0, 0, 159, 0);
        EXPECT_GT(count_set(), 40) << style;
        EXPECT_LT(count_set(), 160) << style;
    }
}

TEST_F(RasterTest, ThickLinesWidenAcrossTheirDirection) {
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    // Steep and diagonal lines widen in x: three pixels in every row.
    line(50, 50, 53, 60);
    line(200, 50, 210, 60);
    for (int y = 50; y <= 60; y++) {
        EXPECT_EQ(testing::count_colour(15, 40, y, 70, y), 3) << y;
        EXPECT_EQ(testing::count_colour(15, 190, y, 220, y), 3) << y;
    }
    // Shallow lines widen in y: three pixels in every column.
    line(300, 50, 310, 53);
    for (int x = 300; x <= 310; x++)
        EXPECT_EQ(testing::count_colour(15, x, 40, x, 70), 3) << x;
}

TEST_F(RasterTest, ZeroLengthLinePlotsItsPoint) {
    struct Case {
        unsigned pattern;
        int thickness;
        int pixels;
    };
    const Case cases[] = {{0xFFFF, NORM_WIDTH, 1},
                          {0xFFFF, THICK_WIDTH, 3},
                          {0x7FFF, NORM_WIDTH, 0},
                          {0x8000, THICK_WIDTH, 3}};
    for (const Case& c : cases) {
        cleardevice();
        setlinestyle(USERBIT_LINE, c.pattern, c.thickness);
        line(320, 240, 320, 240);
        EXPECT_EQ(count_set(), c.pixels) << std::hex << c.pattern << " " << c.thickness;
        if (c.pixels > 0) {
            EXPECT_EQ(getpixel(320, 240), 15);
        }
    }
}

// Lines that run off the screen draw exactly the on-screen pixels of the
// whole line, with the pattern phase of the whole line.
TEST_F(RasterTest, ClippedLinesMatchTheWholeLine) {
    struct Case {
        int x1, y1, x2, y2;
    };
    std::vector<Case> cases = {
        {-32768, -32768, 32767, 32767},
        {32767, 32767, -32768, -32768},
        {-32768, 100, 32767, 300},
        {330, -32768, 310, 32767},
        {-1000, 240, 1000, 250},
        {700, 100, -50, 300},
        {639, 0, 0, 479},
        {-3, -1, 5, 481},
        {-1, -1, -1, 479},
        {0, -1, 639, -1}, // just off: thick lines still show
        {640, -20, 640, 500},
        {-20000, 479, 20000, 480},
        {32767, -32768, -32768, 32767},
        {100, 100, 100, -32768},
    };
    // And a fixed set of pseudo-random lines around and across the screen.
    std::uint32_t seed = 12345;
    auto next = [&seed](int span) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(span)) - span / 2;
    };
    for (int k = 0; k < 60; k++) {
        int s = k % 2 == 0 ? 3000 : 70000;
        cases.push_back({320 + next(s), 240 + next(s), 320 + next(s), 240 + next(s)});
    }
    const unsigned patterns[] = {0xFFFF, 0xE4B1};
    for (const Case& c : cases) {
        for (unsigned pattern : patterns) {
            for (bool thick : {false, true}) {
                cleardevice();
                setcolor(6);
                setlinestyle(USERBIT_LINE, pattern, thick ? THICK_WIDTH : NORM_WIDTH);
                line(c.x1, c.y1, c.x2, c.y2);
                Picture want = reference_line(c.x1, c.y1, c.x2, c.y2, pattern, thick, 6);
                Picture got = current_screen();
                ASSERT_TRUE(want == got) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2
                                         << " pattern " << std::hex << pattern << " thick " << thick
                                         << ": " << first_difference(want, got);
            }
        }
    }
}

TEST_F(RasterTest, LinesAcrossTheWholeIntRange) {
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    for (int k = 0; k < 480; k++)
        ASSERT_EQ(getpixel(k, k), 15) << k;
    EXPECT_EQ(count_set(), 480);

    // Nearly flat across 2^32 columns: one pixel in each screen column, at
    // the row the whole line's rounding gives.
    const unsigned patterns[] = {0xFFFF, 0xE4B1};
    for (unsigned pattern : patterns) {
        cleardevice();
        setlinestyle(USERBIT_LINE, pattern, THICK_WIDTH);
        line(INT_MIN, 0, INT_MAX, 479);
        Picture want = reference_line(INT_MIN, 0, INT_MAX, 479, pattern, true, 15);
        Picture got = current_screen();
        ASSERT_TRUE(want == got) << first_difference(want, got);
        EXPECT_GT(count_set(), 0);
    }
    line(INT_MAX, INT_MIN, INT_MIN, INT_MAX); // must not fault
    line(INT_MIN, INT_MIN, INT_MIN, INT_MAX);
}

TEST_F(RasterTest, DirtyRectangleCoversWhatALineDrew) {
    struct Case {
        int x1, y1, x2, y2, thickness;
    };
    const Case cases[] = {{10, 0, 100, 0, THICK_WIDTH},
                          {-50, 470, 700, 479, THICK_WIDTH},
                          {300, -100, 310, 200, NORM_WIDTH},
                          {639, 479, 600, 400, THICK_WIDTH}};
    for (const Case& c : cases) {
        cleardevice();
        setlinestyle(SOLID_LINE, 0, c.thickness);
        screen.dirty = {1, 1, 0, 0};
        line(c.x1, c.y1, c.x2, c.y2);
        const DirtyRect d = screen.dirty;
        ASSERT_LE(d.x0, d.x1);
        EXPECT_GE(d.x0, 0);
        EXPECT_GE(d.y0, 0);
        EXPECT_LE(d.x1, 639);
        EXPECT_LE(d.y1, 479);
        int inside = testing::count_colour(15, d.x0, d.y0, d.x1, d.y1);
        EXPECT_EQ(inside, count_set()) << c.x1 << "," << c.y1;
    }
    // Nothing on screen: nothing dirty.
    screen.dirty = {1, 1, 0, 0};
    line(-100, -100, -10, -50);
    circle(-1000, -1000, 10);
    EXPECT_GT(screen.dirty.x0, screen.dirty.x1);
}

// ---- Circles --------------------------------------------------------------

TEST_F(RasterTest, ThinCircleIsTheMidpointWalk) {
    struct Centre {
        int x, y;
    };
    const Centre centres[] = {{320, 240}, {3, 4}, {636, 477}, {320, -30}};
    setcolor(12);
    setlinestyle(USERBIT_LINE, 0x0001, NORM_WIDTH); // the line pattern does not apply
    for (const Centre& c : centres) {
        for (int r = 0; r <= 90; r++) {
            cleardevice();
            circle(c.x, c.y, r);
            Picture want;
            reference_circle(want, c.x, c.y, r, 12);
            Picture got = current_screen();
            ASSERT_TRUE(want == got)
                << c.x << "," << c.y << " r " << r << ": " << first_difference(want, got);
        }
    }
    cleardevice();
    circle(320, 240, -1);
    EXPECT_EQ(count_set(), 0);
}

TEST_F(RasterTest, HugeThinCirclesMatchTheWalk) {
    struct Case {
        int x, y, r;
    };
    const Case cases[] = {{320, 240 + 32767, 32767},
                          {-32000, 240, 32767},
                          {320 + 20000, 240 + 25000, 32015},
                          {320, 240, 32767}}; // around the screen: nothing
    for (const Case& c : cases) {
        cleardevice();
        circle(c.x, c.y, c.r);
        Picture want;
        reference_circle(want, c.x, c.y, c.r, 15);
        Picture got = current_screen();
        ASSERT_TRUE(want == got) << c.x << "," << c.y << " r " << c.r << ": "
                                 << first_difference(want, got);
    }
    EXPECT_EQ(count_set(), 0);

    // The leftmost point of a circle of the largest radius touches x = 0.
    cleardevice();
    circle(INT_MAX, 240, INT_MAX);
    EXPECT_EQ(getpixel(0, 240), 15);
    circle(INT_MIN, INT_MIN, INT_MAX); // must not fault
    circle(0, 0, INT_MAX);
}

// A thick circle is a ring without holes that holds the thin circles of
// radii r - 1, r and r + 1 and keeps within 1.5 pixels of radius r.
TEST_F(RasterTest, ThickCircleIsASolidRing) {
    setcolor(4);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    struct Case {
        int x, y, r;
    };
    std::vector<Case> cases;
    for (int r = 1; r <= 70; r++)
        cases.push_back({320, 240, r});
    cases.push_back({5, 400, 30});
    cases.push_back({320, 240 + 20000, 20100});
    for (const Case& c : cases) {
        cleardevice();
        circle(c.x, c.y, c.r);
        Picture thin;
        for (int k = -1; k <= 1; k++)
            reference_circle(thin, c.x, c.y, c.r + k, 4);
        const double r = c.r;
        int near = 0; // set pixels near the ring; there must be no others
        for (int y = 0; y < SCREEN_HEIGHT; y++) {
            if (std::abs(y - c.y) > c.r + 3)
                continue;
            for (int x = 0; x < SCREEN_WIDTH; x++) {
                if (std::abs(x - c.x) > c.r + 3)
                    continue;
                double dx = x - c.x, dy = y - c.y;
                double dist = std::sqrt(dx * dx + dy * dy);
                int got = getpixel(x, y);
                near += got != 0;
                if (thin.px[y][x] != 0) {
                    ASSERT_EQ(got, 4) << "thin point " << x << "," << y;
                }
                if (dist >= r - 1 && dist <= r + 1) {
                    ASSERT_EQ(got, 4) << "hole " << x << "," << y;
                }
                if (dist > r + 1.5 || (r >= 2 && dist < r - 1.5)) {
                    ASSERT_EQ(got, 0) << "stray " << x << "," << y << " r " << c.r;
                }
            }
        }
        ASSERT_EQ(near, count_set()) << "r " << c.r;
    }
    // Radius 0 is the centre widened to a 3 x 3 block.
    cleardevice();
    circle(100, 100, 0);
    EXPECT_EQ(testing::count_colour(4, 99, 99, 101, 101), 9);
    EXPECT_EQ(count_set(), 9);
}

// ---- Determinism and speed ------------------------------------------------

// Lines at many angles, in every style and both thicknesses, and circles.
void draw_card_shapes(int colour) {
    setcolor(colour);
    const unsigned patterns[] = {0xAAAA, 0x9999, 0xE4B1};
    for (int k = 0; k < 48; k++) {
        int style = k % 6 < 4 ? k % 6 : USERBIT_LINE;
        setlinestyle(style, patterns[k % 3], k % 2 == 0 ? THICK_WIDTH : NORM_WIDTH);
        // A star of rays from one centre, the far ends on a square.
        int side = k / 12, t = (k % 12) * 20;
        int ex = side == 0 ? 40 + t : side == 1 ? 280 : side == 2 ? 280 - t : 40;
        int ey = side == 0 ? 20 : side == 1 ? 20 + t : side == 2 ? 260 : 260 - t;
        line(160, 140, ex, ey);
    }
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    for (int r = 5; r <= 45; r += 10)
        circle(420, 120, r);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    for (int r = 5; r <= 45; r += 10)
        circle(540, 120, r);
    circle(620, 460, 60); // clipped
    moveto(330, 300);
    setlinestyle(USERBIT_LINE, 0xF0F0, THICK_WIDTH);
    lineto(630, 300);
    linerel(-100, 150);
    linerel(-200, -150);
    line(-500, 470, 1200, 420); // off both sides
}

TEST_F(RasterTest, RedrawingInColourZeroErasesExactly) {
    draw_card_shapes(11);
    Picture first = current_screen();
    EXPECT_GT(count_set(), 1000);
    cleardevice();
    draw_card_shapes(11);
    EXPECT_TRUE(first == current_screen());
    draw_card_shapes(0);
    EXPECT_EQ(count_set(), 0);
}

TEST_F(RasterTest, FarOffScreenShapesCostNoMoreThanShapesAcrossTheScreen) {
    // Lines and circles billions of pixels long or wide, each crossing the
    // screen or passing near it, and as many shapes of the same kinds that
    // lie across the screen.
    auto far_off = [] {
        setlinestyle(USERBIT_LINE, 0xE4B1, THICK_WIDTH);
        for (int k = 0; k < 100; k++) {
            line(INT_MIN, INT_MIN + k, INT_MAX, INT_MAX - k);
            line(INT_MIN + k, INT_MAX, INT_MAX, INT_MIN);
            line(-32768, -32768 + k, 32767, 32767);
            circle(320, 240 + k, INT_MAX);
            circle(INT_MAX, 240, INT_MAX - k);
            circle(320, 240 + 32767, 32767 - k);
        }
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        for (int k = 0; k < 100; k++)
            circle(320 + 20000, 240 + 25000, 32015 + k);
    };
    auto across = [] {
        setlinestyle(USERBIT_LINE, 0xE4B1, THICK_WIDTH);
        for (int k = 0; k < 100; k++) {
            line(0, k, 639, 479 - k);
            line(k, 479, 639, 0);
            line(0, k, 639, 479);
            circle(320, 240 + k, 300);
            circle(639, 240, 400 - k);
            circle(320, 479, 479 - k);
        }
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        for (int k = 0; k < 100; k++)
            circle(320, 240, 250 + k);
    };
    double far = testing::least_seconds(far_off);
    double near = testing::least_seconds(across);
    // Only the visible parts are drawn: stepping through the far-off shapes
    // would cost thousands of times more.
    EXPECT_LT(far, 4 * near) << far * 1e3 << " ms against " << near * 1e3
                             << " ms across the screen";
}

TEST_F(RasterTest, TestCard) {
    draw_card_shapes(14);
    setcolor(15);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    circle(160, 380, 70);
    setfillstyle(HATCH_FILL, 9);
    floodfill(160, 380, 15);
    testing::snapshot("raster_card");
    EXPECT_EQ(getpixel(160, 380), 9); // (160, 380): row 4 of the hatch is full
}

} // namespace
} // namespace vantorel
