// The window's title names the line on the result and closing screens, as
// the report writes the load, and is the program's name elsewhere: the line
// in words as the program narrates it, in the title as the window host
// writes it.
#include "flow/line_text.h"
#include "hosts/desktop/window_title.h"
#include "model/line_state.h"
#include "platform/narration.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel {
namespace {

std::string title(int stage) {
    char out[96];
    window_title(stage, line_text().c_str(), out, sizeof out);
    return out;
}

TEST(WindowTitleTest, NamesTheLineOnceTheResultsShowIt) {
    struct Case {
        std::int16_t kind;
        float z0, real, imag;
        const char* shown;
    };
    const Case cases[] = {
        {LOAD_USER, 75, 20, -130, "Vantorel: 75 ohm line, load 20-j130 ohm"},
        {LOAD_USER, 50, 50, 0, "Vantorel: 50 ohm line, load 50+j0 ohm"},
        {LOAD_USER, 32767, 32767, 32767, "Vantorel: 32767 ohm line, load 32767+j32767 ohm"},
        {LOAD_USER, 1, 1, -32767, "Vantorel: 1 ohm line, load 1-j32767 ohm"},
        {LOAD_OPEN, 300, 0, 0, "Vantorel: 300 ohm line, load open"},
        {LOAD_SHORT, 50, 0, 0, "Vantorel: 50 ohm line, load short"},
    };
    for (const Case& c : cases) {
        load_kind = c.kind;
        char_impedance = c.z0;
        load_real = c.real;
        load_imag = c.imag;
        EXPECT_EQ(title(STAGE_RESULT), c.shown);
        EXPECT_EQ(title(STAGE_CLOSING), c.shown);
        for (int stage : {STAGE_TITLE, STAGE_QUESTIONS, STAGE_STAND_BY})
            EXPECT_EQ(title(stage), "Vantorel") << stage;
    }
    reset_line_state();
}

TEST(WindowTitleTest, ASmallBufferGetsACutTitle) {
    load_kind = LOAD_OPEN;
    char_impedance = 75;
    char out[12];
    window_title(STAGE_RESULT, line_text().c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), "Vantorel: 7");
    reset_line_state();
}

} // namespace
} // namespace vantorel
