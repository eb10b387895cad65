// The yes/no answer: which keys answer, and "(y/n)" replaced in place.
#include "dialogue/yes_no.h"

#include "dialogue/waiting_wheel.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "tests/support/dialogue_start.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorel {
namespace {

// Asks a drawn question with scripted keys and checks the value returned, the keys left waiting
// and the redrawn line. ask_yes_no is given only a gap, so the question must be drawn just before
// it, leaving the current position at the end of "(y/n)". The expected line is built by
// answered_line on the same screen, which it clears, so that comes before the question is drawn.
constexpr int YELLOW = 14;
constexpr int LINE_Y = 297;
constexpr const char* ASKED = "Change load Impedance (50 ohms)?  ";
constexpr const char* QUESTION = "Change load Impedance (50 ohms)?  (y/n)";

void text_style() {
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
}

void draw_question() {
    text_style();
    setcolor(15);
    moveto(10, LINE_Y);
    outtext(QUESTION);
}

// The question's line with "(y/n)" gone and the answer in yellow at x.
std::vector<int> answered_line(const char* answer, int x) {
    // Draws the wording without its choices instead of painting over them, so a comparison with
    // these rows also catches scraps of the old "(y/n)".
    cleardevice();
    text_style();
    setcolor(15);
    moveto(10, LINE_Y);
    outtext(ASKED);
    setcolor(YELLOW);
    moveto(x, LINE_Y);
    outtext(answer);
    std::vector<int> expected = testing::rows(252, SCREEN_HEIGHT - 1);
    cleardevice();
    return expected;
}

class YesNoTest : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
    static void start() { testing::start_dialogue(); }
};

TEST_F(YesNoTest, TheFirstYOrNAnswersAndOtherKeysAreIgnored) {
    struct Case {
        const char* keys;
        int answer;
        int left_waiting; // keys still in the buffer afterwards
    } cases[] = {
        {"y", 1, 0},     {"Y", 1, 0},  {"n", 0, 0},  {"N", 0, 0},    {"\r 5x-y", 1, 0},
        {"\b0qN", 0, 0}, {"yn", 1, 1}, {"nY", 0, 1}, {"abcn", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.keys)));
        start();
        // With no gap between them the keys arrive together, so those behind the answer are still
        // in the buffer: "yn" gives 1 and leaves the n.
        headless::text_at(100, c.keys, 0);
        draw_question();
        EXPECT_EQ(ask_yes_no(2), c.answer);
        int waiting = 0;
        while (kbhit() != 0) {
            getch();
            waiting++;
        }
        EXPECT_EQ(waiting, c.left_waiting);
    }
}

TEST_F(YesNoTest, TheAnswerReplacesTheChoicesTheGapFurtherLeft) {
    struct Case {
        int key;
        int gap;
        const char* answer;
    } cases[] = {
        {'y', 0, "(Y)"}, {'Y', 2, "(Y)"}, {'n', 3, "(N)"}, {'N', 0, "(N)"}, {'y', 3, "(Y)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<char>(c.key) << " gap " << c.gap);
        start();
        // textwidth measures in the current font, so the style has to be set before the two
        // positions are worked out.
        text_style();
        int end_x = 10 + textwidth(QUESTION);
        // The gap moves the answer left into the two spaces that end the wording.
        int answer_x = end_x - textwidth("(y/n)") - c.gap;
        std::vector<int> expected = answered_line(c.answer, answer_x);
        headless::key_at(300, c.key);
        draw_question();
        // If the question did not end here, the answer's place would be measured from the wrong
        // point.
        ASSERT_EQ(getx(), end_x);
        ask_yes_no(static_cast<std::int16_t>(c.gap));
        EXPECT_TRUE(testing::rows(252, SCREEN_HEIGHT - 1) == expected)
            << "no trace of (y/n), answer at its place";
        EXPECT_EQ(getcolor(), YELLOW);
        // The position is left just behind the answer and the colour stays yellow, so later
        // drawing must set its own.
        EXPECT_EQ(getx(), answer_x + textwidth(c.answer));
        EXPECT_EQ(gety(), LINE_Y);
    }
}

TEST_F(YesNoTest, IgnoredKeysLeaveTheQuestionAsItWas) {
    draw_question();
    std::vector<int> asked = testing::rows(252, SCREEN_HEIGHT - 1);
    headless::text_at(100, "\r 7q\b-", 50);
    // None of the six keys answers, so the run ends while the question is still waiting.
    testing::RunOutcome outcome = testing::run([] { return ask_yes_no(3); });
    ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended);
    EXPECT_TRUE(testing::rows(252, SCREEN_HEIGHT - 1) == asked);
    EXPECT_EQ(testing::count_colour(YELLOW, 0, 0, 639, 479), 0);
}

TEST_F(YesNoTest, AKeyWaitingAtEntryIsTakenWithoutAFrame) {
    headless::key_at(0, 'n');
    draw_question();
    EXPECT_EQ(ask_yes_no(3), 0);
    EXPECT_EQ(headless::now_us(), 0);
    // Rows 0 to 251 hold the wheel's whole area; one frame would have left a red dot there.
    EXPECT_EQ(testing::count_colour(0, 0, 0, 639, 251), 640 * 252); // no wheel drawn
}

} // namespace
} // namespace vantorel
