// The closing screen: its hatch, shadows and colour cycle, the answer keys,
// and the palette and screen it hands back.
#include "screens/end_screen.h"

#include "hosts/headless/headless.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vantorel {
namespace {

constexpr int HATCH = 8;
constexpr int SHADOW = 5;
constexpr int CYCLING = 9;
constexpr int WHITE = 15;

testing::RunOutcome run_the_end() {
    return testing::run([] { return static_cast<int>(show_the_end()); });
}

// Runs the screen with no key until the host ends it in the colour-cycle
// wait that starts at time_ms (a multiple of 100).
void run_until_cycle_wait(std::int64_t time_ms) {
    headless::Options options;
    options.idle_limit_ms = time_ms - 50;
    headless::open_graphics(options);
    testing::RunOutcome outcome = run_the_end();
    ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended);
    ASSERT_EQ(outcome.time_us, time_ms * 1000);
}

void expect_start_up_palette_and_blank_screen() {
    EXPECT_EQ(getpalette_entry(0), 0);
    EXPECT_EQ(getpalette_entry(SHADOW), 5);
    EXPECT_EQ(getpalette_entry(CYCLING), 57);
    EXPECT_EQ(testing::count_colour(0, 0, 0, 639, 479), 640 * 480);
}

// Every pixel of the text in colour ink has shadow copies at the nine
// offsets below and right of it, covered only by the text itself.
void expect_shadow_under(int ink, int y0, int y1) {
    int checked = 0;
    for (int y = y0; y <= y1; y++) {
        for (int x = 0; x < 640; x++) {
            if (headless::pixel(x, y) != ink)
                continue;
            checked++;
            for (int i = 1; i <= 9; i++) {
                int p = headless::pixel(x + i, y + i);
                ASSERT_TRUE(p == SHADOW || p == ink) << x << "," << y << " +" << i << ": " << p;
            }
        }
    }
    EXPECT_GT(checked, 200);
}

TEST(TheEndTest, OnlyYOrCapitalYAsksForAnotherPass) {
    struct Case {
        int key;
        bool two_part;
        int result;
    } cases[] = {
        {'y', false, 1}, {'Y', false, 1}, {'n', false, 0}, {'N', false, 0},
        {13, false, 0},  {27, false, 0},  {' ', false, 0}, {21, true, 0}, // Alt+Y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << (c.two_part ? " (two-part)" : ""));
        headless::open_graphics();
        if (c.two_part)
            headless::extended_key_at(1000, c.key);
        else
            headless::key_at(1000, c.key);
        testing::RunOutcome outcome = run_the_end();
        ASSERT_EQ(outcome.kind, testing::RunOutcome::Returned);
        EXPECT_EQ(outcome.status, c.result);
        expect_start_up_palette_and_blank_screen();
        // A two-part key's second value is left for the driver to discard.
        EXPECT_EQ(kbhit() != 0, c.two_part);
    }
}

TEST(TheEndTest, AKeyWaitingAtEntryNeverChangesTheCyclingEntry) {
    headless::open_graphics();
    headless::key_at(0, 'y');
    testing::RunOutcome outcome = run_the_end();
    ASSERT_EQ(outcome.kind, testing::RunOutcome::Returned);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(headless::now_us(), 0);
    for (const headless::PaletteChange& change : headless::palette_changes())
        EXPECT_NE(change.entry, CYCLING) << "at " << change.time_us;
    expect_start_up_palette_and_blank_screen();
}

TEST(TheEndTest, RestartCyclesThroughEveryNonBlackValueEveryTenthOfASecond) {
    run_until_cycle_wait(6500);
    int shown = 0;
    for (const headless::PaletteChange& change : headless::palette_changes()) {
        if (change.entry != CYCLING)
            continue;
        EXPECT_EQ(change.time_us, shown * 100000);
        EXPECT_EQ(change.value, shown % 63 + 1) << "change " << shown;
        shown++;
    }
    EXPECT_EQ(shown, 66); // 1 to 63, then 1, 2 and 3 again
}

TEST(TheEndTest, HatchedGreyBackgroundAndShadowedTexts) {
    run_until_cycle_wait(1000);
    EXPECT_EQ(getpalette_entry(0), 7);
    EXPECT_EQ(getpalette_entry(SHADOW), 0);
    EXPECT_EQ(getpalette_entry(CYCLING), 11);
    testing::snapshot("the_end_1s");

    // One-pixel lines on every fourth row and column, light grey between.
    for (int y = 0; y < 100; y++) {
        for (int x = 0; x < 100; x++) {
            int expected = (x % 4 == 0 || y % 4 == 0) ? HATCH : 0;
            ASSERT_EQ(headless::pixel(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(headless::pixel(639, 479), (639 % 4 == 0 || 479 % 4 == 0) ? HATCH : 0);

    expect_shadow_under(WHITE, 150, 300);
    expect_shadow_under(CYCLING, 300, 440);
    EXPECT_EQ(testing::count_colour(WHITE, 0, 300, 639, 479), 0);
    EXPECT_EQ(testing::count_colour(CYCLING, 0, 0, 639, 299), 0);

    run_until_cycle_wait(4000);
    EXPECT_EQ(getpalette_entry(CYCLING), 41);
    testing::snapshot("the_end_4s");
}

} // namespace
} // namespace vantorel
