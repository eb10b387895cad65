// The Stand By zoom: one frame at a time, sampled at its waits on the
// virtual clock, and what the screen and the settings are at the end.
#include "screens/stand_by_screen.h"

#include "hosts/headless/headless.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vantorel {
namespace {

constexpr int WHITE = 15;
constexpr int FRAMES = 14;
constexpr std::int64_t FRAME_MS = 20;

std::vector<int> screen_pixels() {
    std::vector<int> pixels;
    pixels.reserve(640 * 480);
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++)
            pixels.push_back(headless::pixel(x, y));
    }
    return pixels;
}

// "Stand By" alone on a black screen at scale s/7.
std::vector<int> stand_by_at(int s) {
    cleardevice();
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setusercharsize(s, 7, s, 7);
    setcolor(WHITE);
    outtextxy(320, 200, "Stand By");
    return screen_pixels();
}

// Adds "Working..." in white Gothic size 7, centred its height above the bottom.
void add_working() {
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 7);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(WHITE);
    outtextxy(320, 479 - textheight("Working..."), "Working...");
}

testing::RunOutcome run_stand_by() {
    return testing::run([] {
        show_stand_by();
        return 0;
    });
}

TEST(StandByTest, FourteenFramesEachAloneOnABlackScreen) {
    // The host ends a keyless run in the first wait that starts after its
    // idle limit. Frame k's 20 ms wait starts at k * 20 ms, so a limit just
    // below that stops the run showing frame k; the fifteenth wait is the
    // one before "Working...".
    std::vector<int> previous;
    for (int k = 0; k <= FRAMES; k++) {
        SCOPED_TRACE(::testing::Message() << "frame " << k);
        headless::Options options;
        options.idle_limit_ms = k * FRAME_MS - FRAME_MS / 2;
        headless::open_graphics(options);
        testing::RunOutcome outcome = run_stand_by();
        ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended);
        EXPECT_EQ(outcome.where, "waiting in delay");
        EXPECT_EQ(outcome.time_us, k * FRAME_MS * 1000);
        std::vector<int> shown = screen_pixels();

        int s = k < FRAMES ? 2 * k + 1 : 27;
        EXPECT_EQ(shown, stand_by_at(s));
        EXPECT_GT(testing::count_colour(WHITE, 0, 0, 639, 479), 0);
        if (k > 0 && k < FRAMES) {
            EXPECT_NE(shown, previous);
        }
        previous = shown;
    }
}

TEST(StandByTest, EndsWithTheLastFrameAndWorkingAndItsSettings) {
    headless::open_graphics();
    headless::key_at(100, 'x'); // typed during the zoom; left for the driver
    ASSERT_EQ(run_stand_by().kind, testing::RunOutcome::Returned);
    EXPECT_GE(headless::now_ms(), 14 * FRAME_MS + 100);
    EXPECT_EQ(getcolor(), WHITE);
    std::vector<int> shown = screen_pixels();
    testing::snapshot("stand_by");

    stand_by_at(27);
    add_working();
    EXPECT_EQ(shown, screen_pixels());

    // Gothic size 7, centred both ways, is what the next text is drawn in.
    cleardevice();
    outtextxy(320, 240, "Gothic");
    std::vector<int> left_as_is = screen_pixels();
    cleardevice();
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 7);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(320, 240, "Gothic");
    EXPECT_EQ(left_as_is, screen_pixels());

    ASSERT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), 'x');
}

} // namespace
} // namespace vantorel
