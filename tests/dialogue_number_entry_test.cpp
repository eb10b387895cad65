// The number fields: values from scripted keys, the yellow echo behind the
// prompt, Backspace, and a screen left as the prompt alone.
#include "dialogue/number_entry.h"

#include "dialogue/waiting_wheel.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "tests/support/dialogue_start.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vantorel {
namespace {

constexpr int YELLOW = 14;
constexpr int PROMPT_Y = 300;
constexpr const char* PROMPT = "What is the new Impedance? ";
constexpr int KEY_GAP_MS = 40; // eight wheel frames between keys

// Draws the prompt as the question screen does, leaving the position behind it.
void draw_prompt() {
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    setcolor(15);
    moveto(10, PROMPT_Y);
    outtext(PROMPT);
}

// The lower screen with the prompt and, behind it, the echo in yellow.
std::vector<int> prompt_with_echo(const char* echo) {
    cleardevice();
    draw_prompt();
    setcolor(YELLOW);
    outtext(echo);
    std::vector<int> expected = testing::rows(252, SCREEN_HEIGHT - 1);
    cleardevice();
    return expected;
}

class NumberEntryTest : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
    static void start() { testing::start_dialogue(); }
    // Types keys from 100 ms on, gap_ms apart, into a field behind the prompt.
    static float type_into(float (*field)(), const std::string& keys,
                           std::int64_t gap_ms = KEY_GAP_MS) {
        headless::text_at(100, keys.c_str(), gap_ms);
        draw_prompt();
        return field();
    }
    // Types keys and then none, so that the run ends while the field waits.
    static testing::RunOutcome stop_after(float (*field)(), const std::string& keys) {
        headless::text_at(100, keys.c_str(), KEY_GAP_MS);
        draw_prompt();
        return testing::run([field] {
            field();
            return 0;
        });
    }
};

struct ValueCase {
    const char* keys;
    float value;
};

TEST_F(NumberEntryTest, WholeNumberValues) {
    const ValueCase cases[] = {
        {"\r", 50},         {"0\r", 50},
        {"00\r", 50},       {"000\r", 50},
        {"007\r", 7},       {"1\r", 1},
        {"32767\r", 32767}, {"32768\r", 32767},
        {"99999\r", 32767}, {"9999999999", 32767},
        {"0000000042", 42}, {"0000000000", 50},
        {"\b\b12\r", 12},   {"123\b4\r", 124},
        {"5\b\r", 50},      {"1-2\r", 12},
        {"a 3.+x\r", 3},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.keys)));
        start();
        EXPECT_EQ(type_into(read_whole_number, c.keys), c.value);
        EXPECT_TRUE(headless::script_done());
        EXPECT_EQ(kbhit(), 0);
    }
}

TEST_F(NumberEntryTest, SignedNumberValues) {
    const ValueCase cases[] = {
        {"\r", 0},
        {"0\r", 0},
        {"-5\r", -5},
        {"5-\r", 5},
        {"-\r", 0},
        {"--7\r", -7},
        {"-32767\r", -32767},
        {"-32768\r", -32767},
        {"-999999999", -32767},
        {"32768\r", 32767},
        {"-\b-3\r", -3},
        {"-\b3\r", 3},
        {"-000000042", -42},
        {"0012\r", 12},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.keys)));
        start();
        float value = type_into(read_signed_number, c.keys);
        EXPECT_EQ(value, c.value);
        EXPECT_FALSE(std::signbit(value) && value == 0.0f) << "negative zero";
        EXPECT_TRUE(headless::script_done());
        EXPECT_EQ(kbhit(), 0);
    }
}

TEST_F(NumberEntryTest, TheTenthCharacterEndsTheFieldAndLeavesLaterKeys) {
    struct Case {
        float (*field)();
        const char* keys;
        float value;
    } cases[] = {
        {read_whole_number, "12345678901", 32767},
        {read_signed_number, "-1234567895", -32767},
        {read_signed_number, "-0000000075", -7}, // the minus is one of the ten
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        start();
        // All at once, so the eleventh is waiting when the field ends.
        EXPECT_EQ(type_into(c.field, c.keys, 0), c.value);
        ASSERT_NE(kbhit(), 0);
        EXPECT_EQ(getch(), static_cast<unsigned char>(c.keys[10]));
    }
}

TEST_F(NumberEntryTest, TheEchoIsYellowBehindThePromptWhileTyping) {
    struct Case {
        float (*field)();
        const char* keys;
        const char* shown;
    } cases[] = {
        {read_whole_number, "007", "007"},
        {read_whole_number, "123\b", "12"},   // Backspace redraws the rest from the start
        {read_whole_number, "123\b4", "124"}, // and the next digit follows the 2
        {read_whole_number, "\b\bx 9", "9"},
        {read_whole_number, "5\b", ""},
        {read_signed_number, "-42", "-42"},
        {read_signed_number, "4-2", "42"},
        {read_signed_number, "-\b-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        start();
        std::vector<int> expected = prompt_with_echo(c.shown);
        testing::RunOutcome outcome = stop_after(c.field, c.keys);
        ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended);
        EXPECT_TRUE(testing::rows(252, SCREEN_HEIGHT - 1) == expected);
    }
}

TEST_F(NumberEntryTest, TheEchoIsErasedAndTheColourLeftAtZero) {
    struct Case {
        float (*field)();
        const char* keys;
    } cases[] = {
        {read_whole_number, "\r"},          {read_whole_number, "007\r"},
        {read_whole_number, "12\b3\r"},     {read_whole_number, "8888888888"},
        {read_signed_number, "-12345\r"},   {read_signed_number, "-\r"},
        {read_signed_number, "-888888888"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.keys)));
        start();
        std::vector<int> expected = prompt_with_echo("");
        type_into(c.field, c.keys);
        EXPECT_TRUE(testing::rows(252, SCREEN_HEIGHT - 1) == expected);
        EXPECT_EQ(testing::count_colour(YELLOW, 0, 0, 639, 479), 0);
        EXPECT_EQ(getcolor(), 0);
    }
}

TEST_F(NumberEntryTest, TheWheelTurnsWhileEachKeyIsAwaited) {
    headless::text_at(1000, "7\r", 1000);
    draw_prompt();
    EXPECT_EQ(read_whole_number(), 7);
    // 400 frames of 5 ms; hand 2 turns one degree in each.
    EXPECT_EQ(wheel_angles[2], 400 - 360);
    EXPECT_GT(testing::count_colour(4, 0, 0, 639, 251), 0);
}

} // namespace
} // namespace vantorel
