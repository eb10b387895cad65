// Whole passes of the question screen: what the answers write into the line
// state, and what the screen shows at each step.
#include "dialogue/question_sequence.h"

#include "dialogue/waiting_wheel.h"
#include "model/line_state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "platform/screen_state.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantorel {
namespace {

// Scripts keys into the headless host, runs ask_line_setup on them, then checks the line state and
// the lower screen. The fixture opens graphics and resets the line state; pass() queues keys and
// reports whether the run returned or ended while still waiting for one. Page draws the expected
// text with its own calls, and expected_screen captures it before the run, because both use the
// one screen. The clock and the line state carry over from pass to pass, so a case that needs
// fresh ones calls start() first.
constexpr int WHITE = colour::WHITE;
constexpr int YELLOW = colour::YELLOW;
constexpr int KEY_GAP_MS = 30;
constexpr std::int64_t WALL_CLOCK = 1767225600; // what time() gives at virtual time 0

constexpr const char* INTRO = "Before starting the analysis I have a few questions.";
constexpr const char* LINE_QUESTION = "Change the characteristic Impedance (50 ohms)?  (y/n)";
constexpr const char* WARNING = "Whole numbers only. Must be greater than Zero.";
constexpr const char* LINE_PROMPT = "What is the new Impedance? ";
constexpr const char* LOAD_QUESTION = "Change load Impedance (50 ohms)?  (y/n)";
constexpr const char* SELECT = "Select:  O - open,  S - short,  U - user value.";
constexpr const char* ENTER_LOAD = "Enter the Load Impedance.";
constexpr const char* REAL_PROMPT = "What is the Real part? ";
constexpr const char* IMAG_PROMPT = "What value is the 'j' multiplier? ";

bool screen_is_black() {
    return testing::count_colour(0, 0, 0, 639, 479) == 640 * 480;
}

// Draws the question screen's lines independently, for comparison.
struct Page {
    int step = 0;
    // The font is set before measuring, because textheight and textwidth answer for the style in
    // force. The division drops a half: a height of 13 would give a step of 19.
    Page() {
        settextstyle(SMALL_FONT, HORIZ_DIR, 6);
        settextjustify(LEFT_TEXT, BOTTOM_TEXT);
        step = textheight("HELP") * 3 / 2;
    }
    int y(int line) const { return 275 + line * step; }
    void put(int line, int colour, const char* text) const {
        setcolor(colour);
        moveto(10, y(line));
        outtext(text);
    }
    // Continues where the last outtext stopped, since left-justified horizontal text moves the
    // current position to its end. Call it straight after put or another then.
    static void then(int colour, const char* text) {
        setcolor(colour);
        outtext(text);
    }
    // A question whose "(y/n)" became the answer, gap pixels further left.
    void answered(int line, const char* question, int gap, const char* answer) const {
        // The question must end in "(y/n)", whose start is found by measuring back from the end.
        // If the widths were 400 and 40, a gap of 3 would put the answer at 10 + 400 - 40 - 3 =
        // 367.
        int x = 10 + textwidth(question) - textwidth("(y/n)") - gap;
        std::string asked(question);
        put(line, WHITE, asked.substr(0, asked.size() - 5).c_str());
        setcolor(YELLOW);
        moveto(x, y(line));
        outtext(answer);
    }
    // Lines 0 to 2 once the first answer is in and the impedance is shown.
    void impedance_shown(const char* answer, const char* value) const {
        put(0, WHITE, INTRO);
        answered(1, LINE_QUESTION, 3, answer);
        put(2, WHITE, "Characteristic Impedance is ");
        then(YELLOW, value);
        then(WHITE, " ohms.");
    }
};

// The lower screen as drawn by the given lines on a cleared screen.
std::vector<int> expected_screen(const std::function<void(const Page&)>& draw) {
    // Graphics must be open already. Anything on the screen is lost, so take the expected rows
    // before the pass, not after it.
    cleardevice();
    Page page;
    draw(page);
    // Row 252 lies below the wheel, which reaches down to 130 + 3 * 40 = 250 at most, so turning
    // hands cannot upset the comparison.
    std::vector<int> expected = testing::rows(252, SCREEN_HEIGHT - 1);
    cleardevice();
    return expected;
}

class QuestionSequenceTest : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
    static void start() {
        headless::Options options;
        // Makes a pass that has run out of scripted keys finish as Ended, which the tests of
        // half-finished passes depend on.
        options.idle_limit_ms = 400;
        headless::open_graphics(options);
        reset_line_state();
    }
    // Values that a pass must either overwrite or keep.
    static void earlier_pass() {
        // The numbers differ from the defaults 50, 50 and 0, so a value left unwritten shows up.
        // LOAD_USER is also the default kind, so only the open and short cases show that load_kind
        // is written.
        char_impedance = 999;
        load_kind = LOAD_USER;
        load_real = 123;
        load_imag = -45;
    }
    // Keys from from_ms on, KEY_GAP_MS apart; then a whole pass.
    static testing::RunOutcome pass(const char* keys, std::int64_t from_ms = 100) {
        // Key times are points on the virtual clock, not delays from this call, so a second pass
        // has to start from now_ms() + 100. An empty string adds no keys, for tests that queue
        // their own.
        headless::text_at(from_ms, keys, KEY_GAP_MS);
        return testing::run([] {
            ask_line_setup();
            return 0;
        });
    }
};

// In "y\b12\ryu99999\r-99999\r", y opens the impedance field, Backspace finds it empty, 12 is
// entered, y and u ask for a load, and its parts stop at 32767 and -32767. An empty or zero
// impedance or real part becomes 50; an empty imaginary part becomes 0. The default load stays 50
// even when the impedance is 75.
TEST_F(QuestionSequenceTest, AnswersWriteTheLineState) {
    struct Case {
        const char* keys;
        float impedance;
        std::int16_t kind;
        float real, imag;
    } cases[] = {
        {"nn", 50, LOAD_USER, 50, 0},
        {"NN", 50, LOAD_USER, 50, 0},
        {"y\rn", 50, LOAD_USER, 50, 0},
        {"y0\rn", 50, LOAD_USER, 50, 0},
        {"y75\rn", 75, LOAD_USER, 50, 0},
        {"Y40000\rn", 32767, LOAD_USER, 50, 0},
        {"nyo", 50, LOAD_OPEN, 123, -45},
        {"nyO", 50, LOAD_OPEN, 123, -45},
        {"nys", 50, LOAD_SHORT, 123, -45},
        {"y300\ryS", 300, LOAD_SHORT, 123, -45},
        {"nyu\r\r", 50, LOAD_USER, 50, 0},
        {"nyU120\r-35\r", 50, LOAD_USER, 120, -35},
        {"nyu0\r5-\r", 50, LOAD_USER, 50, 5},
        {"y\b12\ryu99999\r-99999\r", 12, LOAD_USER, 32767, -32767},
        {"nyx1 \r-qS", 50, LOAD_SHORT, 123, -45}, // keys other than o, s, u ignored
        {"nyau7\r\r", 50, LOAD_USER, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.keys)));
        start();
        earlier_pass();
        testing::RunOutcome outcome = pass(c.keys);
        ASSERT_EQ(outcome.kind, testing::RunOutcome::Returned) << outcome.where;
        EXPECT_TRUE(headless::script_done());
        EXPECT_EQ(char_impedance, c.impedance);
        EXPECT_EQ(load_kind, c.kind);
        EXPECT_EQ(load_real, c.real);
        EXPECT_EQ(load_imag, c.imag);
        EXPECT_TRUE(screen_is_black());
        // cleardevice sends the current position to the origin, so 0, 0 shows that no text moved
        // it after the last clear.
        EXPECT_EQ(getx(), 0);
        EXPECT_EQ(gety(), 0);
    }
}

TEST_F(QuestionSequenceTest, EachPassStartsAgainFromTheDefaults) {
    ASSERT_EQ(pass("y75\ryu120\r-35\r").kind, testing::RunOutcome::Returned);
    EXPECT_EQ(char_impedance, 75);
    EXPECT_EQ(load_real, 120);
    EXPECT_EQ(load_imag, -35);

    // The clock runs on from the first pass. Two answers of no must bring back the defaults rather
    // than keep 75, 120 and -35.
    ASSERT_EQ(pass("nn", headless::now_ms() + 100).kind, testing::RunOutcome::Returned);
    EXPECT_EQ(char_impedance, 50);
    EXPECT_EQ(load_kind, LOAD_USER);
    EXPECT_EQ(load_real, 50);
    EXPECT_EQ(load_imag, 0);

    ASSERT_EQ(pass("nyu9\r-1\r", headless::now_ms() + 100).kind, testing::RunOutcome::Returned);
    ASSERT_EQ(pass("y8\ryo", headless::now_ms() + 100).kind, testing::RunOutcome::Returned);
    EXPECT_EQ(char_impedance, 8);
    EXPECT_EQ(load_kind, LOAD_OPEN);
    EXPECT_EQ(load_real, 9); // not written for an open load
    EXPECT_EQ(load_imag, -1);

    // The questions read the same in a later pass.
    std::vector<int> asked = expected_screen([](const Page& p) {
        p.put(0, WHITE, INTRO);
        p.put(1, WHITE, LINE_QUESTION);
    });
    ASSERT_EQ(pass("", headless::now_ms() + 100).kind, testing::RunOutcome::Ended);
    EXPECT_TRUE(testing::rows(252, SCREEN_HEIGHT - 1) == asked);
}

TEST_F(QuestionSequenceTest, OpenOrShortClearsTheScreenAtOnce) {
    const int keys[] = {'o', 'O', 's', 'S'};
    for (int key : keys) {
        SCOPED_TRACE(static_cast<char>(key));
        start();
        earlier_pass();
        headless::text_at(100, "ny", KEY_GAP_MS);
        headless::key_at(1000, key);
        ASSERT_EQ(pass("").kind, testing::RunOutcome::Returned);
        // The pass spends no time after the key; one more wheel frame of 5 ms would make this
        // 1005.
        EXPECT_EQ(headless::now_ms(), 1000);
        EXPECT_TRUE(screen_is_black());
        EXPECT_EQ(load_real, 123);
        EXPECT_EQ(load_imag, -45);
    }
}

TEST_F(QuestionSequenceTest, LeavesTheTextStyleInForce) {
    ASSERT_EQ(pass("nn").kind, testing::RunOutcome::Returned);
    EXPECT_EQ(screen.text.font, SMALL_FONT);
    EXPECT_EQ(screen.text.direction, HORIZ_DIR);
    EXPECT_EQ(screen.text.size, 6);
    EXPECT_EQ(screen.text.horizontal, LEFT_TEXT);
    EXPECT_EQ(screen.text.vertical, BOTTOM_TEXT);
}

// What the screen shows while the sequence waits after the keys given.
TEST_F(QuestionSequenceTest, TheScreenAtEachStep) {
    // Each script stops where the sequence needs another key, and lines draws what should be
    // showing then. The name also labels the snapshot, so keep it unique.
    struct Case {
        const char* name;
        const char* keys;
        std::function<void(const Page&)> lines;
    } cases[] = {
        {"question_before_answer", "",
         [](const Page& p) {
             p.put(0, WHITE, INTRO);
             p.put(1, WHITE, LINE_QUESTION);
         }},
        {"question_number_entry", "y12",
         [](const Page& p) {
             p.put(0, WHITE, INTRO);
             p.answered(1, LINE_QUESTION, 3, "(Y)");
             p.put(2, WHITE, WARNING);
             p.put(3, WHITE, LINE_PROMPT);
             Page::then(YELLOW, "12");
         }},
        {"question_impedance_typed", "y\b123\b4\r",
         [](const Page& p) {
             // Backspace does nothing on the empty field, then 123 loses its 3 and gains a 4.
             // Enter puts the value in the warning's place and the load question in the prompt's.
             p.impedance_shown("(Y)", "124");
             p.put(3, WHITE, LOAD_QUESTION);
         }},
        {"question_impedance_kept", "n",
         [](const Page& p) {
             p.impedance_shown("(N)", "50");
             p.put(3, WHITE, LOAD_QUESTION);
         }},
        {"question_impedance_nothing_typed", "y\r",
         [](const Page& p) {
             p.impedance_shown("(Y)", "50");
             p.put(3, WHITE, LOAD_QUESTION);
         }},
        {"question_impedance_too_large", "y40000\r",
         [](const Page& p) {
             p.impedance_shown("(Y)", "32767");
             p.put(3, WHITE, LOAD_QUESTION);
         }},
        {"question_load_select", "ny",
         [](const Page& p) {
             p.impedance_shown("(N)", "50");
             p.answered(3, LOAD_QUESTION, 2, "(Y)");
             p.put(4, WHITE, SELECT);
         }},
        {"question_load_select_ignored_keys", "nyx1 \r-",
         [](const Page& p) {
             // The same picture as the case before, because x, 1, Space, Enter and minus neither
             // choose a load nor leave a mark.
             p.impedance_shown("(N)", "50");
             p.answered(3, LOAD_QUESTION, 2, "(Y)");
             p.put(4, WHITE, SELECT);
         }},
        {"question_real_part_entry", "nyu88",
         [](const Page& p) {
             p.impedance_shown("(N)", "50");
             p.answered(3, LOAD_QUESTION, 2, "(Y)");
             p.put(4, WHITE, ENTER_LOAD);
             p.put(5, WHITE, REAL_PROMPT);
             Page::then(YELLOW, "88");
         }},
        {"question_load_given", "y75\ryu99999\r-35",
         [](const Page& p) {
             p.impedance_shown("(Y)", "75");
             p.answered(3, LOAD_QUESTION, 2, "(Y)");
             p.put(4, WHITE, "The real part of the Load Impedance is ");
             Page::then(YELLOW, "32767");
             p.put(5, WHITE, IMAG_PROMPT);
             Page::then(YELLOW, "-35");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        std::vector<int> expected = expected_screen(c.lines);
        testing::RunOutcome outcome = pass(c.keys);
        ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended);
        EXPECT_TRUE(testing::rows(252, SCREEN_HEIGHT - 1) == expected);
        testing::snapshot(c.name);
    }
}

TEST_F(QuestionSequenceTest, TheWheelStartsAtRandomAnglesSeededByTheClock) {
    // Both keys are waiting when the pass starts, so no frame moves the hands and their random
    // starting angles can still be read afterwards.
    headless::text_at(0, "nn");
    ASSERT_EQ(pass("").kind, testing::RunOutcome::Returned);
    EXPECT_EQ(headless::now_us(), 0); // keys waiting: no frame ran
    // Seeding with the same low 16 bits of the clock, 47360, replays the draws that set the
    // angles.
    srand(static_cast<std::uint16_t>(WALL_CLOCK));
    for (int hand = 0; hand < 3; hand++) {
        SCOPED_TRACE(hand);
        std::int64_t r = rand();
        // Scales a draw to degrees: 16384 gives 180, and the largest draw, 32767, gives 360 rather
        // than 359.
        EXPECT_EQ(wheel_angles[hand], r * 360 / 32767);
        EXPECT_EQ(wheel_angles[hand + 3], wheel_angles[hand]);
    }
}

TEST_F(QuestionSequenceTest, TheWheelTurnsBeforeEveryKey) {
    // Keys 50 ms apart from 50 ms on: ten frames before each, whichever
    // question, answer or field is waiting for it.
    const char* keys = "y1\b2\ryxu5\r-2\r";
    headless::text_at(50, keys, 50);
    ASSERT_EQ(pass("").kind, testing::RunOutcome::Returned);
    // 13 keys with ten 5 ms frames before each make 130 frames.
    int frames = static_cast<int>(std::string(keys).size()) * 10;
    srand(static_cast<std::uint16_t>(WALL_CLOCK));
    // The first two draws belong to hands 0 and 1. Hand 2 is the one checked because it turns a
    // degree in every frame, so its end needs no replay of later draws: from 300 it would reach
    // 430 % 360 = 70.
    rand();
    rand();
    std::int64_t start = rand() * 360 / 32767;
    EXPECT_EQ(wheel_angles[2], (start + frames) % 360);
}

} // namespace
} // namespace vantorel
