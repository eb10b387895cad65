// Paging keys, the idle hint and its beep, on the virtual clock.
#include "flow/page_prompt.h"
#include "platform/graphics.h"
#include "platform/screen_state.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

constexpr int YELLOW = 14;

class PagePromptTest : public ::testing::Test {
  protected:
    // Opening the graphics also resets the virtual clock and the recorded tones, so tests with
    // several cases call it again before each one.
    void SetUp() override { headless::open_graphics(); }
    static int hint_pixels() { return testing::count_colour(YELLOW, 0, 0, 639, 479); }
};

TEST_F(PagePromptTest, AWaitingPagingKeyIsTakenAtOnce) {
    struct Case {
        int key;
        // The step is the prompt's return value: 1 for Space and -1 for Backspace, code 8.
        int step;
    } cases[] = {{' ', 1}, {8, -1}};
    for (const Case& c : cases) {
        headless::open_graphics();
        headless::key_at(0, c.key);
        EXPECT_EQ(page_prompt(), c.step);
        EXPECT_EQ(headless::now_us(), 0);
        EXPECT_TRUE(headless::tones().empty());
        EXPECT_EQ(hint_pixels(), 0);
    }
}

TEST_F(PagePromptTest, HintAndBeepAfterEightyOneIdlePeriodsAndEveryEightyOneAfter) {
    // An idle period is 100 ms, so the first beep comes at 81 x 100 = 8100 ms. Counting restarts
    // when its 5 ms end, which puts the second at 8105 + 8100 = 16205 ms. This key arrives well
    // before a third at 24310 ms.
    headless::key_at(16300, ' ');
    EXPECT_EQ(page_prompt(), 1);
    const auto& tones = headless::tones();
    ASSERT_EQ(tones.size(), 2U);
    EXPECT_EQ(tones[0].hertz, 1000U);
    EXPECT_EQ(tones[0].start_us, 8100000);
    EXPECT_EQ(tones[0].length_us, 5000);
    EXPECT_EQ(tones[1].start_us, 8105000 + 8100000);
    EXPECT_EQ(tones[1].length_us, 5000);

    // The hint is yellow, centred along the bottom, below the scale labels' baseline.
    int top = 480, bottom = -1, left = 640, right = -1;
    // Find the box around all yellow pixels. The starting values lie outside the screen, so the
    // first hit replaces them.
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            if (headless::pixel(x, y) != YELLOW)
                continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    // This must come before the box checks: with no yellow pixel, the starting top of 480 would
    // pass the next check.
    ASSERT_GT(hint_pixels(), 100);
    EXPECT_GT(top, 463);
    EXPECT_LE(bottom, 479);
    EXPECT_GE(left, 0);
    EXPECT_LE(right, 639);
    EXPECT_NEAR((left + right) / 2.0, 320, 4);
    testing::snapshot("page_prompt_hint");
}

TEST_F(PagePromptTest, TheHintFollowsTheEightyFirstPeriod) {
    // A key seen by the poll after the 80th period comes before any hint; one
    // that arrives during the 81st period comes after it.
    headless::key_at(8000, ' ');
    EXPECT_EQ(page_prompt(), 1);
    EXPECT_TRUE(headless::tones().empty());
    EXPECT_EQ(hint_pixels(), 0);

    headless::open_graphics();
    // One millisecond after the poll at 8000 ms, the key has to wait for the 81st period and the
    // beep, so the prompt returns at 8100 + 5 = 8105 ms.
    headless::key_at(8001, ' ');
    EXPECT_EQ(page_prompt(), 1);
    EXPECT_EQ(headless::tones().size(), 1U);
    EXPECT_EQ(headless::now_ms(), 8105);
}

TEST_F(PagePromptTest, AnotherKeyEndsHintsAndBeeps) {
    const int others[] = {'a', 13, 27, '0'};
    for (int other : others) {
        headless::open_graphics();
        headless::key_at(1000, other);
        // The 59 s of silence before this key would hold seven hints if the idle count went on
        // after the other key.
        headless::key_at(60000, 8);
        EXPECT_EQ(page_prompt(), -1);
        EXPECT_TRUE(headless::tones().empty()) << other;
        EXPECT_EQ(hint_pixels(), 0) << other;
        EXPECT_EQ(headless::now_ms(), 60000);
    }
}

TEST_F(PagePromptTest, EachValueOfATwoPartKeyIsJudgedAlone) {
    headless::extended_key_at(0, 32); // Alt+D: 0 then 32
    // The 0 does not page and the prompt reads on; the 32 equals the code of Space, so it pages
    // forward.
    EXPECT_EQ(page_prompt(), 1);
    headless::open_graphics();
    headless::extended_key_at(0, 72); // Up: neither value pages
    headless::key_at(500, 8);
    EXPECT_EQ(page_prompt(), -1);
}

TEST_F(PagePromptTest, LeavesCentredSmallYellowText) {
    headless::key_at(0, ' ');
    // The key is already waiting and no hint is drawn, yet the text settings and colour below are
    // still left behind.
    page_prompt();
    EXPECT_EQ(screen.text.horizontal, CENTER_TEXT);
    EXPECT_EQ(screen.text.vertical, 1);
    EXPECT_EQ(screen.text.font, SMALL_FONT);
    EXPECT_EQ(screen.text.size, 4);
    EXPECT_EQ(getcolor(), YELLOW);
}

TEST_F(PagePromptTest, WithoutAudioTheHintStillComes) {
    headless::Options options;
    options.audio = false;
    headless::open_graphics(options);
    headless::key_at(9000, ' ');
    EXPECT_EQ(page_prompt(), 1);
    EXPECT_TRUE(headless::tones().empty());
    EXPECT_GT(hint_pixels(), 100);
    // The beep's 5 ms pass even without audio. Polls then fall at 8105 plus multiples of 100 ms,
    // so the key from 9000 ms is found at 9005.
    EXPECT_EQ(headless::now_ms(), 9005);
}

} // namespace
} // namespace vantorel
