// Whole runs of the program on the headless host: the order of the stages,
// the flushes between them, paging and restarting.
#include "flow/driver.h"
#include "model/analysis.h"
#include "model/line_state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/narration.h"
#include "platform/screen_state.h"
#include "screens/plot_screens.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vantorel {

// Keys typed while the analysis runs: the test links every call of
// analyse_line through here (see tests/CMakeLists.txt).
int spaces_during_analysis = 0;
int lost_during_analysis = 0;
void real_analyse_line() asm("__real__ZN8vantorel12analyse_lineEv");
void typing_analyse_line() asm("__wrap__ZN8vantorel12analyse_lineEv");
void typing_analyse_line() {
    real_analyse_line();
    for (int i = 0; i < spaces_during_analysis; i++)
        if (!console_queue_key(' ', 0))
            lost_during_analysis++;
}

namespace {

constexpr int SPACE = ' ';
constexpr int BACKSPACE = 8;

// Times of a pass whose answers are both no: the title ends at 100 ms, the
// questions at 300 ms, and Stand By is over well before 2 s.
constexpr std::int64_t FIRST_SCREEN_MS = 2000;

void script_title_and_no_no() {
    headless::key_at(100, 'k');
    headless::key_at(200, 'n');
    headless::key_at(300, 'n');
}

testing::RunOutcome run_program() {
    return testing::run([] { return static_cast<int>(vantorel_main()); });
}

// Which result screen is up: the screen above the hint line must match what
// draw_plot_screen draws for that number.
int result_screen_shown() {
    static std::uint8_t shown[480][640];
    std::memcpy(shown, screen.pixels, sizeof shown);
    int found = 0;
    for (int n = 1; n <= RESULT_SCREENS && found == 0; n++) {
        draw_plot_screen(static_cast<std::int16_t>(n));
        if (std::memcmp(shown, screen.pixels, 640 * 460) == 0)
            found = n;
    }
    std::memcpy(screen.pixels, shown, sizeof shown);
    return found;
}

// How many times the screen turned light grey: once for the title and once
// for every closing screen.
int grey_backgrounds() {
    int n = 0;
    for (const auto& change : headless::palette_changes()) {
        if (change.entry == 0 && change.value == 7)
            n++;
    }
    return n;
}

class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Options options;
        options.idle_limit_ms = 20000;
        headless::reset(options);
        reset_line_state();
        spaces_during_analysis = 0;
        lost_during_analysis = 0;
    }
};

TEST_F(DriverTest, AWholePassEndsWithStatusZeroAndGraphicsClosed) {
    script_title_and_no_no();
    for (int i = 0; i < 4; i++)
        headless::key_at(FIRST_SCREEN_MS + 1000 * i, SPACE);
    headless::key_at(FIRST_SCREEN_MS + 5000, 'x');
    ::testing::internal::CaptureStdout();
    auto outcome = run_program();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "a normal run prints nothing";
    EXPECT_EQ(outcome.kind, testing::RunOutcome::Returned) << outcome.where;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_FALSE(screen.open);
    EXPECT_EQ(char_impedance, 50.0f);
    EXPECT_EQ(load_kind, LOAD_USER);
    EXPECT_EQ(load_real, 50.0f);
    EXPECT_EQ(grey_backgrounds(), 2);
}

TEST_F(DriverTest, KeysTypedBeforeTheStartNeverReachTheTitle) {
    headless::key_at(0, 'k');
    auto outcome = run_program();
    ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended);
    EXPECT_EQ(outcome.where, "waiting in a key poll") << "the title's rays are still sweeping";
    EXPECT_EQ(screen.palette[0], 7) << "the title's grey background is up";
}

TEST_F(DriverTest, KeysTypedDuringStandByNeverReachTheFirstPrompt) {
    script_title_and_no_no();
    headless::key_at(320, SPACE);
    headless::key_at(400, SPACE);
    headless::key_at(500, 'y');
    auto outcome = run_program();
    ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended);
    EXPECT_EQ(result_screen_shown(), 1);
    EXPECT_FALSE(headless::tones().empty()) << "screen 1's prompt waited long enough to beep";
}

TEST_F(DriverTest, OnePromptMovesAtMostOneScreen) {
    script_title_and_no_no();
    for (int i = 0; i < 6; i++)
        headless::key_at(FIRST_SCREEN_MS, SPACE);
    auto outcome = run_program();
    ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended);
    EXPECT_EQ(result_screen_shown(), 2);
}

TEST_F(DriverTest, PagingForwardAndBackStaysWithinTheScreens) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int screen;
    } cases[] = {
        {"backspace on screen 1 redraws it", {BACKSPACE}, 1},
        {"twice back from 1", {BACKSPACE, BACKSPACE}, 1},
        {"forward twice", {SPACE, SPACE}, 3},
        {"forward and back", {SPACE, SPACE, BACKSPACE}, 2},
        {"to screen 4", {SPACE, SPACE, SPACE}, 4},
        {"other keys do not page", {'a', 13, 27, SPACE}, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        script_title_and_no_no();
        std::int64_t t = FIRST_SCREEN_MS;
        for (int key : c.keys)
            headless::key_at(t += 500, key);
        auto outcome = run_program();
        ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended) << c.name;
        EXPECT_EQ(outcome.where, "waiting in delay") << c.name << ": the page prompt's idle loop";
        EXPECT_EQ(result_screen_shown(), c.screen) << c.name;
    }
}

TEST_F(DriverTest, SpaceOnScreenFourShowsTheClosingScreen) {
    script_title_and_no_no();
    for (int i = 0; i < 4; i++)
        headless::key_at(FIRST_SCREEN_MS + 500 * i, SPACE);
    auto outcome = run_program();
    ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended);
    EXPECT_EQ(grey_backgrounds(), 2) << "the closing screen's grey background is up";
    EXPECT_EQ(result_screen_shown(), 0);
}

TEST_F(DriverTest, YesRestartsAtTheQuestionsAndAnyOtherKeyEnds) {
    struct Case {
        const char* name;
        int key;
        int scan;
        bool restarts;
    } cases[] = {
        {"y", 'y', 0, true},
        {"Y", 'Y', 0, true},
        {"n", 'n', 0, false},
        {"Enter", 13, 0, false},
        {"Escape", 27, 0, false},
        {"Space", SPACE, 0, false},
        {"Alt+Y (two-part)", 0, 21, false},
    };
    for (const Case& c : cases) {
        SetUp();
        script_title_and_no_no();
        for (int i = 0; i < 4; i++)
            headless::key_at(FIRST_SCREEN_MS + 500 * i, SPACE);
        if (c.key == 0) {
            headless::extended_key_at(FIRST_SCREEN_MS + 3000, c.scan);
        } else {
            headless::key_at(FIRST_SCREEN_MS + 3000, c.key);
        }
        auto outcome = run_program();
        if (c.restarts) {
            // The second pass waits at its first question; the title is not shown again.
            ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended) << c.name;
            EXPECT_EQ(grey_backgrounds(), 2) << c.name;
            EXPECT_EQ(screen.palette[0], 0) << c.name;
            EXPECT_GT(testing::count_colour(15, 0, 252, 639, 479), 0)
                << c.name << ": question text";
        } else {
            EXPECT_EQ(outcome.kind, testing::RunOutcome::Returned) << c.name;
            EXPECT_EQ(outcome.status, 0) << c.name;
            EXPECT_FALSE(screen.open) << c.name;
            EXPECT_EQ(kbhit(), 0) << c.name << ": the last flush leaves no key behind";
        }
    }
}

// Keys left over from one stage, or typed while a stage that reads none
// runs, neither reach the next stage nor fill the 15-key buffer so that later
// keys are lost. Each case is there for one flush of the run order.
TEST_F(DriverTest, EachFlushDiscardsWhatItsStageLeftBehind) {
    struct Case {
        const char* flush;
        int with_last_answer; // Spaces typed at once with the second "n"
        int during_stand_by;
        int during_analysis;
    } cases[] = {
        {"after the questions", 14, 2, 0},
        {"after Stand By", 0, 14, 2},
        {"after the analysis", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        script_title_and_no_no();
        for (int i = 0; i < c.with_last_answer; i++)
            headless::key_at(300, SPACE);
        for (int i = 0; i < c.during_stand_by; i++)
            headless::key_at(400, SPACE);
        spaces_during_analysis = c.during_analysis;
        auto outcome = run_program();
        ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended) << c.flush;
        EXPECT_EQ(headless::dropped_keys() + lost_during_analysis, 0)
            << c.flush << ": no key was lost";
        EXPECT_EQ(result_screen_shown(), 1) << c.flush << ": screen 1 waits for its own key";
        EXPECT_EQ(headless::narration().screen, 1) << c.flush;
    }
}

// A key left waiting when a pass begins would answer its first question: the
// second value of a two-part key that ended the title (Alt+2 gives 0, then
// 121, a "y"), or a second "y" typed with the one that restarts.
TEST_F(DriverTest, APassBeginsWithNothingWaiting) {
    struct Case {
        const char* name;
        void (*script)();
    } cases[] = {
        {"Alt+2 ends the title",
         [] {
             headless::extended_key_at(100, 121);
             headless::text_at(200, "nn", 100);
         }},
        {"y y restarts",
         [] {
             script_title_and_no_no();
             for (int i = 0; i < 4; i++)
                 headless::key_at(FIRST_SCREEN_MS + 500 * i, SPACE);
             headless::text_at(FIRST_SCREEN_MS + 3000, "yy");
             headless::text_at(FIRST_SCREEN_MS + 3500, "nn", 100);
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.script();
        auto outcome = run_program();
        ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended) << c.name;
        const auto& told = headless::narration();
        EXPECT_EQ(told.stage, STAGE_RESULT) << c.name << ": no, no leads to screen 1";
        EXPECT_EQ(told.screen, 1) << c.name;
        EXPECT_EQ(result_screen_shown(), 1) << c.name;
    }
}

TEST_F(DriverTest, TwoPassesWithDifferentLoadsShowTheirOwnResults) {
    headless::key_at(100, 'k');
    // First pass: an open load.
    headless::key_at(200, 'n');
    headless::key_at(300, 'y');
    headless::key_at(400, 'o');
    for (int i = 0; i < 4; i++)
        headless::key_at(FIRST_SCREEN_MS + 500 * i, SPACE);
    headless::key_at(FIRST_SCREEN_MS + 2000, 'y');
    // Second pass: 75 ohms into 100 + j50.
    std::int64_t t = FIRST_SCREEN_MS + 2500;
    headless::key_at(t += 100, 'y');
    headless::text_at(t += 100, "75\r", 50);
    headless::key_at(t += 500, 'y');
    headless::key_at(t += 100, 'u');
    headless::text_at(t += 100, "100\r", 50);
    headless::text_at(t += 500, "50\r", 50);
    t += 2000;
    for (int i = 0; i < 4; i++)
        headless::key_at(t + 500 * i, SPACE);
    headless::key_at(t + 3000, 'n');
    auto outcome = run_program();
    ASSERT_EQ(outcome.kind, testing::RunOutcome::Returned) << outcome.where;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(char_impedance, 75.0f);
    EXPECT_EQ(load_kind, LOAD_USER);
    EXPECT_EQ(load_real, 100.0f);
    EXPECT_EQ(load_imag, 50.0f);
    EXPECT_EQ(plot_table[V_REFLECTED][0] > 0, true);
}

} // namespace
} // namespace vantorel
