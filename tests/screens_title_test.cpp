// The title: its ray tables, the sweep's colours and prompt on the virtual
// clock, and what it leaves behind.
#include "screens/title_screen.h"

#include "hosts/headless/headless.h"
#include "platform/console.h"
#include "platform/console_internal.h"
#include "platform/graphics.h"
#include "screens/polar_pen.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vantorel {
namespace {

constexpr int BLUE = 1;
constexpr int YELLOW = 14;
constexpr std::int64_t STEP_MS = EMPTY_POLL_INTERVAL_US / 1000;

testing::RunOutcome run_title() {
    return testing::run([] {
        show_title();
        return 0;
    });
}

// Runs the title with no key until exactly `steps` rays (1 or more) are
// drawn. Each key poll that finds nothing takes one STEP_MS, and the host
// ends a keyless run in the first poll that starts after its idle limit; the
// poll before step k starts at (k - 1) * STEP_MS.
testing::RunOutcome run_title_for(int steps) {
    headless::Options options;
    options.idle_limit_ms = STEP_MS * (steps - 1) - STEP_MS / 2;
    headless::open_graphics(options);
    testing::RunOutcome outcome = run_title();
    EXPECT_EQ(outcome.kind, testing::RunOutcome::Ended);
    EXPECT_EQ(title_steps_drawn, steps);
    return outcome;
}

std::vector<int> pixels_in(int x0, int y0, int x1, int y1) {
    std::vector<int> pixels;
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++)
            pixels.push_back(headless::pixel(x, y));
    }
    return pixels;
}

// Half the title font's text height, the unit the title lines are placed in.
int title_unit() {
    settextstyle(SMALL_FONT, HORIZ_DIR, 8);
    return textheight("HELLO") / 2;
}

class TitleTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::open_graphics(); }
};

TEST_F(TitleTest, RayTableFollowsTheCoarseFactorAndTruncation) {
    struct Case {
        int degree, length;
    } lengths[] = {{0, 120}, {90, 40}, {180, 119}, {270, 40}, {120, 79}, {300, 79}};
    for (const Case& c : lengths) {
        SCOPED_TRACE(::testing::Message() << "degree " << c.degree);
        std::int16_t x = 0, y = 0, length = 0;
        title_ray(static_cast<std::int16_t>(c.degree), &x, &y, &length);
        EXPECT_EQ(length, c.length);
    }
    struct Start {
        int degree, x, y;
    } starts[] = {{0, 503, 240}, {90, 320, 57}, {180, 137, 240}, {270, 320, 423}};
    for (const Start& s : starts) {
        SCOPED_TRACE(::testing::Message() << "degree " << s.degree);
        std::int16_t x = 0, y = 0, length = 0;
        title_ray(static_cast<std::int16_t>(s.degree), &x, &y, &length);
        EXPECT_EQ(x, s.x);
        EXPECT_EQ(y, s.y);
    }
}

TEST_F(TitleTest, EveryRayStaysOnTheScreen) {
    int left = 640, right = -1, top = 480, bottom = -1;
    for (int i = 0; i < 360; i++) {
        std::int16_t x = 0, y = 0, length = 0;
        title_ray(static_cast<std::int16_t>(i), &x, &y, &length);
        EXPECT_GE(length, 40) << "degree " << i;
        EXPECT_LE(length, 120) << "degree " << i;
        moveto(x, y);
        polar_linerel(static_cast<std::int16_t>(i), length);
        left = std::min(left, getx());
        right = std::max(right, getx());
        top = std::min(top, gety());
        bottom = std::max(bottom, gety());
        if (i == 0 || i == 180) {
            EXPECT_EQ(getx(), i == 0 ? 623 : 18);
            EXPECT_EQ(gety(), 240);
        }
    }
    EXPECT_EQ(left, 18);
    EXPECT_EQ(right, 623);
    EXPECT_GE(top, 5);
    EXPECT_LE(bottom, 475);
}

TEST_F(TitleTest, RingAndTitleLinesOnLightGrey) {
    run_title_for(1000);
    EXPECT_EQ(getpalette_entry(0), 7);
    for (int r = 176; r <= 180; r++) {
        EXPECT_EQ(headless::pixel(320 + r, 240), BLUE) << "radius " << r;
        EXPECT_EQ(headless::pixel(320, 240 - r), BLUE) << "radius " << r;
    }
    // Inside the ring there is nothing but the five lines, top to bottom.
    const int x0 = 200, y0 = 115, x1 = 440, y1 = 365;
    std::vector<int> drawn = pixels_in(x0, y0, x1, y1);

    int h = title_unit();
    ASSERT_GT(h, 0);
    cleardevice();
    setcolor(BLUE);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    struct Line {
        int units;
        const char* text;
    } lines[] = {{-6, "Vantorel"}, {-3, "Analysis"}, {0, "by"}, {3, "Ostrevan"}, {6, "Bramholt"}};
    for (const Line& l : lines)
        outtextxy(320, 240 + l.units * h, l.text);
    EXPECT_GT(testing::count_colour(BLUE, x0, y0, x1, y1), 500);
    EXPECT_EQ(drawn, pixels_in(x0, y0, x1, y1));
}

TEST_F(TitleTest, FirstColourChangeComesWithRay270OfTheFirstLap) {
    // Ray 270 points straight down from (320, 423) to (320, 463); rays 269
    // and 271 at thickness 3 stay three pixels to its sides.
    run_title_for(270);
    EXPECT_EQ(headless::pixel(317, 450), YELLOW);
    EXPECT_EQ(testing::count_colour(BLUE, 300, 424, 340, 479), 0);

    run_title_for(271);
    EXPECT_EQ(headless::pixel(317, 450), YELLOW);
    for (int y = 424; y <= 463; y++)
        EXPECT_EQ(headless::pixel(320, y), BLUE) << "y " << y;
    EXPECT_EQ(headless::pixel(320, 464), 0);
}

TEST_F(TitleTest, PressAKeyFirstAppearsAfter2001Steps) {
    auto prompt_pixels = [] {
        int h = title_unit();
        return testing::count_colour(BLUE, 220, 240 + 9 * h, 420, 240 + 11 * h);
    };
    run_title_for(2000);
    EXPECT_EQ(prompt_pixels(), 0);

    testing::RunOutcome outcome = run_title_for(2001);
    EXPECT_GT(prompt_pixels(), 100);
    EXPECT_GE(outcome.time_us, 6000000);
    EXPECT_LE(outcome.time_us, 10000000);
    testing::snapshot("title");
}

TEST_F(TitleTest, AKeyPressedDuringSetUpEndsTheTitleBeforeAnyRay) {
    headless::key_at(0, 'x');
    EXPECT_EQ(run_title().kind, testing::RunOutcome::Returned);
    EXPECT_EQ(title_steps_drawn, 0);
    EXPECT_EQ(kbhit(), 0);

    // A two-part key leaves its second part for the driver to discard.
    headless::open_graphics();
    headless::extended_key_at(0, 59);
    EXPECT_EQ(run_title().kind, testing::RunOutcome::Returned);
    EXPECT_EQ(title_steps_drawn, 0);
    ASSERT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), 59);
}

TEST_F(TitleTest, LeavesThinSolidLinesOnAClearedBlackScreen) {
    headless::key_at(3000, ' ');
    EXPECT_EQ(run_title().kind, testing::RunOutcome::Returned);
    EXPECT_GT(title_steps_drawn, 360);
    EXPECT_EQ(getpalette_entry(0), 0);
    EXPECT_EQ(testing::count_colour(0, 0, 0, 639, 479), 640 * 480);

    setcolor(15);
    line(100, 100, 200, 100);
    EXPECT_EQ(testing::count_colour(15, 0, 0, 639, 479), 101);
}

} // namespace
} // namespace vantorel
