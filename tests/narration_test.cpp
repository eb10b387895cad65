// What the program tells a host about the stage it is at and the dialogue,
// for a window title or a page's text panel: checked at the point where a
// scripted run stops and waits for a key.
#include "flow/driver.h"
#include "flow/line_text.h"
#include "platform/narration.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel {
namespace {

struct Case {
    const char* name;
    const char* keys; // typed 100 ms apart from 100 ms on; '\b' is Backspace, '\r' Enter
    int stage;
    int screen;
    const char* last_line; // nullptr: no dialogue line written yet
    const char* typed;
};

const Case CASES[] = {
    {"title", "", STAGE_TITLE, 0, nullptr, ""},
    {"yes_answer", "ky", STAGE_QUESTIONS, 0, "What is the new Impedance? ", ""},
    {"no_answer", "kn", STAGE_QUESTIONS, 0, "Change load Impedance (50 ohms)?  (y/n)", ""},
    {"load_answer", "kny", STAGE_QUESTIONS, 0, "Select:  O - open,  S - short,  U - user value.",
     ""},
    {"typing", "ky75", STAGE_QUESTIONS, 0, "What is the new Impedance? ", "75"},
    {"taken_back", "ky75\b", STAGE_QUESTIONS, 0, "What is the new Impedance? ", "7"},
    {"load_choice", "knyu", STAGE_QUESTIONS, 0, "What is the Real part? ", ""},
    {"reactance", "knyu20\r-13", STAGE_QUESTIONS, 0, "What value is the 'j' multiplier? ", "-13"},
    {"screen_1", "knn", STAGE_RESULT, 1, "Change load Impedance (50 ohms)?  (y/n)", "(N)"},
    {"screen_3", "knn  ", STAGE_RESULT, 3, "Change load Impedance (50 ohms)?  (y/n)", "(N)"},
    {"back_to_1", "knn \b", STAGE_RESULT, 1, "Change load Impedance (50 ohms)?  (y/n)", "(N)"},
    {"closing", "knn    ", STAGE_CLOSING, 0, "Change load Impedance (50 ohms)?  (y/n)", "(N)"},
    {"second_pass", "knn    y", STAGE_QUESTIONS, 0,
     "Change the characteristic Impedance (50 ohms)?  (y/n)", ""},
};

class Narration : public ::testing::TestWithParam<Case> {};

TEST_P(Narration, SaysWhereTheProgramWaits) {
    const Case& c = GetParam();
    headless::reset();
    // Keys 2 s apart, so that each one finds its stage waiting for it.
    headless::text_at(100, c.keys, 2000);
    testing::RunOutcome outcome = testing::run([] { return static_cast<int>(vantorel_main()); });
    ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended) << outcome.where;
    const auto& told = headless::narration();
    EXPECT_EQ(told.stage, c.stage);
    EXPECT_EQ(told.screen, c.screen);
    if (c.last_line == nullptr) {
        EXPECT_TRUE(told.lines.empty());
    } else {
        ASSERT_FALSE(told.lines.empty());
        EXPECT_EQ(told.lines.back(), c.last_line);
    }
    EXPECT_EQ(told.typed, c.typed);
}

INSTANTIATE_TEST_SUITE_P(Stages, Narration, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The result screens name the line they show, in whole ohms and the one load
// notation, and the closing screen leaves that name standing.
TEST(NarrationLine, TheResultScreensNameTheLine) {
    struct LineCase {
        const char* keys;
        int stage;
        const char* line;
    };
    const LineCase cases[] = {
        {"knn", STAGE_RESULT, "50 ohm line, load 50+j0 ohm"},
        {"ky75\ryu20\r-130\r", STAGE_RESULT, "75 ohm line, load 20-j130 ohm"},
        {"ky300\ryo    ", STAGE_CLOSING, "300 ohm line, load open"},
        {"kn", STAGE_QUESTIONS, ""},
    };
    name_lines_with(line_text);
    for (const LineCase& c : cases) {
        headless::reset();
        headless::text_at(100, c.keys, 2000);
        testing::RunOutcome outcome =
            testing::run([] { return static_cast<int>(vantorel_main()); });
        ASSERT_EQ(outcome.kind, testing::RunOutcome::Ended) << outcome.where;
        EXPECT_EQ(headless::narration().stage, c.stage) << c.keys;
        EXPECT_EQ(headless::narration().line, c.line) << c.keys;
    }
    name_lines_with(nullptr);
}

} // namespace
} // namespace vantorel
