// The waiting wheel: the chain of hands, how the hands advance frame by
// frame, and what a wait leaves on the screen.
#include "dialogue/waiting_wheel.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vantorel {
namespace {

// Drives the wheel with set angles and timed keys, then counts pixels to see what was drawn,
// erased and left. Three hands of 40 pixels form a chain from (320, 130), with 0 degrees to the
// right and 90 up. Angles 0 to 2 place the chain being erased and 3 to 5 the one being drawn, so
// the two halves must agree for an erase to be complete. idle_wheel runs 5 ms frames until a key
// waits, and leaves that key for getch.
constexpr int MAGENTA = 5;
constexpr int RED = 4;
constexpr std::int64_t WALL_CLOCK = 1767225600; // what time() gives at virtual time 0

void set_angles(int a0, int a1, int a2) {
    wheel_angles[0] = wheel_angles[3] = static_cast<std::int16_t>(a0);
    wheel_angles[1] = wheel_angles[4] = static_cast<std::int16_t>(a1);
    wheel_angles[2] = wheel_angles[5] = static_cast<std::int16_t>(a2);
}

class WaitingWheelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::open_graphics();
        // The pixel counts below hold only for lines one pixel thick.
        setlinestyle(SOLID_LINE, 0xFFFF, NORM_WIDTH);
        set_angles(0, 0, 0);
    }
};

TEST_F(WaitingWheelTest, DrawsAtTheNextAnglesAndErasesAtTheShownOnes) {
    wheel_angles[0] = wheel_angles[1] = wheel_angles[2] = 0; // shown: all right
    wheel_angles[3] = 0;                                     // next: right,
    wheel_angles[4] = 90;                                    // up,
    wheel_angles[5] = 180;                                   // left
    // The chain runs from (320, 130) right to (360, 130), up to (360, 90) and left to (320, 90),
    // where the current position stays.
    draw_wheel_hands(1);
    EXPECT_EQ(getcolor(), MAGENTA);
    EXPECT_EQ(getx(), 320);
    EXPECT_EQ(gety(), 90);
    EXPECT_EQ(headless::pixel(340, 130), MAGENTA);
    EXPECT_EQ(headless::pixel(360, 110), MAGENTA);
    EXPECT_EQ(headless::pixel(340, 90), MAGENTA);
    // The first hand covers 41 pixels with both its ends; the other two share their starting joint
    // with the hand before and add 40 each.
    EXPECT_EQ(testing::count_colour(MAGENTA, 0, 0, 639, 479), 41 + 40 + 40);

    draw_wheel_hands(0); // the shown chain runs straight right to (440, 130)
    EXPECT_EQ(getcolor(), 0);
    EXPECT_EQ(getx(), 440);
    EXPECT_EQ(gety(), 130);
    // The straight erase crosses only the row of hand 0. It takes the joint at (360, 130) too,
    // which was counted with hand 0, so 80 pixels stay.
    EXPECT_EQ(testing::count_colour(MAGENTA, 0, 0, 639, 479), 40 + 40); // hand 0 erased

    // Now the shown angles match the chain that was drawn, and the same call removes the rest.
    wheel_angles[1] = 90;
    wheel_angles[2] = 180;
    draw_wheel_hands(0);
    EXPECT_EQ(testing::count_colour(0, 0, 0, 639, 479), 640 * 480);
}

TEST_F(WaitingWheelTest, AKeyWaitingAtEntryEndsTheCallAtOnce) {
    set_angles(10, 20, 30);
    headless::key_at(0, 'k');
    EXPECT_NE(idle_wheel(), 0);
    EXPECT_EQ(headless::now_us(), 0);
    EXPECT_EQ(testing::count_colour(0, 0, 0, 639, 479), 640 * 480);
    EXPECT_EQ(wheel_angles[5], 30);
    EXPECT_EQ(getch(), 'k'); // left for the caller
}

TEST_F(WaitingWheelTest, HandsAdvanceAsTheSeededGeneratorDecides) {
    // Keys at 3 s and 3.6 s: 600 frames, then 120 more in a second call,
    // which seeds again from the clock.
    set_angles(0, 0, 100);
    headless::key_at(3000, 'a');
    headless::key_at(3600, 'b');
    idle_wheel();
    getch();
    idle_wheel();
    int advance[3] = {0, 0, 0};
    struct Call {
        std::int64_t seconds;
        int frames;
    } calls[] = {{0, 600}, {3, 120}};
    for (const Call& call : calls) {
        // The replay must seed once for each call of idle_wheel, with the clock at its start:
        // WALL_CLOCK, then three seconds later.
        srand(static_cast<std::uint16_t>(WALL_CLOCK + call.seconds));
        for (int frame = 0; frame < call.frames; frame++) {
            // Draws run from 0 to 32767, so 10923 of 32768 values move hand 0 and 16384 move hand
            // 1. The order matters: hand 0 draws first, then hand 1, and hand 2 takes no draw, or
            // the replay would drift from the wheel.
            if (rand() <= 10922)
                advance[0]++; // one frame in three
            if (rand() <= 16383)
                advance[1]++; // one frame in two
            advance[2]++;
        }
    }
    EXPECT_NEAR(advance[0], 240, 40);
    EXPECT_NEAR(advance[1], 360, 40);
    for (int hand = 0; hand < 3; hand++) {
        SCOPED_TRACE(hand);
        int start = hand == 2 ? 100 : 0;
        EXPECT_EQ(wheel_angles[3 + hand], (start + advance[hand]) % 360);
        EXPECT_EQ(wheel_angles[hand], wheel_angles[3 + hand]);
    }
    // 820 % 360 is 100, so hand 2 is back at its start after two full turns.
    EXPECT_EQ(wheel_angles[2], (100 + 720) % 360);
}

TEST_F(WaitingWheelTest, AnglesWrapToZeroNeverReaching360) {
    struct Case {
        int start;
        int after_one_frame;
    } cases[] = {{358, 359}, {359, 0}, {360, 1}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // Starts the clock again at 0. Otherwise the key at 5 ms would already be waiting in the
        // second case and no frame would run.
        headless::open_graphics();
        set_angles(c.start, c.start, c.start);
        headless::key_at(5, 'k');
        idle_wheel();
        EXPECT_EQ(wheel_angles[5], c.after_one_frame);
        EXPECT_EQ(wheel_angles[2], c.after_one_frame);
        // Hands 0 and 1 may stand still in this frame, so only their range is checked.
        for (int hand = 0; hand < 2; hand++) {
            EXPECT_GE(wheel_angles[3 + hand], 0);
            EXPECT_LT(wheel_angles[3 + hand], 360);
        }
    }
}

TEST_F(WaitingWheelTest, BetweenWaitsOnlyRedDotsRemainAboveTheText) {
    struct Case {
        int a0, a1, a2;
    } cases[] = {{0, 0, 0}, {270, 270, 270}, {90, 180, 300}, {225, 270, 315}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a0 << " " << c.a1 << " " << c.a2);
        headless::open_graphics();
        set_angles(c.a0, c.a1, c.a2);
        // Five waits of 150 frames each, with a key taken after each.
        for (int k = 1; k <= 5; k++)
            headless::key_at(750 * k, 'k');
        for (int k = 1; k <= 5; k++) {
            idle_wheel();
            // Without taking the key, the next wait would end at once.
            getch();
            int red = testing::count_colour(RED, 0, 0, 639, 479);
            EXPECT_GT(red, 0);
            EXPECT_EQ(red + testing::count_colour(0, 0, 0, 639, 479), 640 * 480)
                << "only red dots on black";
            for (int y = 0; y < 480; y++) {
                for (int x = 0; x < 640; x++) {
                    if (headless::pixel(x, y) == 0)
                        continue;
                    int dx = x - 320, dy = y - 130;
                    // Three hands in a straight line reach 120 pixels, the furthest a dot can lie
                    // from the pivot.
                    EXPECT_LE(dx * dx + dy * dy, 120 * 120) << x << "," << y;
                }
            }
            // A chain hanging straight down ends at row 250, so the 229 rows from 251 on stay
            // black.
            EXPECT_EQ(testing::count_colour(0, 0, 251, 639, 479), 640 * 229);
        }
    }
}

TEST_F(WaitingWheelTest, LeavesTheTipDotAtTheCurrentPosition) {
    headless::key_at(5, 'k');
    idle_wheel();
    // One frame from 0, 0, 0: the chain was erased where it was drawn, and
    // the dot marks its tip.
    EXPECT_EQ(getx(), 440);
    EXPECT_EQ(gety(), 130);
    EXPECT_EQ(headless::pixel(440, 130), RED);
    EXPECT_EQ(testing::count_colour(RED, 0, 0, 639, 479), 1);
    EXPECT_EQ(getcolor(), 0);
}

} // namespace
} // namespace vantorel
