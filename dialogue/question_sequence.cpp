/*
 * Runs the question screen: it asks for the line's impedance, then for the load, and leaves the
 * answers in char_impedance, load_real, load_imag and load_kind. Text sits on numbered lines, and
 * a line is freed for new words by drawing the old ones again in colour 0. A question must be the
 * last thing drawn before ask_yes_no or a number field runs, since both take their place from the
 * current position.
 */
#include "dialogue/question_sequence.h"

#include "dialogue/number_display.h"
#include "dialogue/number_entry.h"
#include "dialogue/waiting_wheel.h"
#include "dialogue/yes_no.h"
#include "model/line_state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/narration.h"
#include "platform/palette.h"

#include <cstdint>

namespace vantorel {

namespace {

constexpr int QUESTION_COLOUR = colour::WHITE;
constexpr int VALUE_COLOUR = colour::YELLOW;
constexpr int LINE_X = 10;
constexpr int FIRST_LINE_Y = 275;
constexpr int TEXT_SIZE = 6;

constexpr const char* INTRO = "Before starting the analysis I have a few questions.";
constexpr const char* LINE_QUESTION = "Change the characteristic Impedance (50 ohms)?  (y/n)";
constexpr const char* WHOLE_WARNING = "Whole numbers only. Must be greater than Zero.";
constexpr const char* LINE_PROMPT = "What is the new Impedance? ";
constexpr const char* LINE_SHOWN = "Characteristic Impedance is ";
constexpr const char* OHMS = " ohms.";
constexpr const char* LOAD_QUESTION = "Change load Impedance (50 ohms)?  (y/n)";
constexpr const char* LOAD_SELECT = "Select:  O - open,  S - short,  U - user value.";
constexpr const char* LOAD_ENTER = "Enter the Load Impedance.";
constexpr const char* REAL_PROMPT = "What is the Real part? ";
constexpr const char* REAL_SHOWN = "The real part of the Load Impedance is ";
constexpr const char* IMAG_PROMPT = "What value is the 'j' multiplier? ";

// Draws text from the start of line k, step pixels apart, in the colour given.
void write_line(std::int16_t step, int k, int colour, const char* text) {
    // Colour and position are set on every call because the waiting wheel changes both. Colour 0
    // erases, so it is not narrated.
    setcolor(colour);
    moveto(LINE_X, FIRST_LINE_Y + k * step);
    outtext(text);
    if (colour != 0)
        narrate_line(text);
}

// Gives every hand of the wheel a random start angle, 0 to 360.
void start_wheel() {
    for (int hand = 0; hand < 3; hand++) {
        std::int32_t r = rand();
        // Shown and next angles start equal. The product stays below 12 million for r up to 32767,
        // which needs the 32-bit r.
        auto angle = static_cast<std::int16_t>((r * 360) / RAND_LIMIT);
        wheel_angles[hand] = angle;
        wheel_angles[hand + 3] = angle;
    }
}

void ask_char_impedance(std::int16_t step) {
    write_line(step, 0, QUESTION_COLOUR, INTRO);
    write_line(step, 1, QUESTION_COLOUR, LINE_QUESTION);
    std::int16_t change = ask_yes_no(3);
    char_impedance = DEFAULT_OHMS;
    if (change == 1) {
        write_line(step, 2, QUESTION_COLOUR, WHOLE_WARNING);
        write_line(step, 3, QUESTION_COLOUR, LINE_PROMPT);
        char_impedance = read_whole_number();
        write_line(step, 2, 0, WHOLE_WARNING);
        write_line(step, 3, 0, LINE_PROMPT);
    }
    write_line(step, 2, QUESTION_COLOUR, LINE_SHOWN);
    setcolor(VALUE_COLOUR);
    print_whole_number(static_cast<std::int16_t>(char_impedance));
    setcolor(QUESTION_COLOUR);
    outtext(OHMS);
}

void ask_user_load(std::int16_t step) {
    load_kind = LOAD_USER;
    write_line(step, 4, 0, LOAD_SELECT);
    write_line(step, 4, QUESTION_COLOUR, LOAD_ENTER);
    write_line(step, 5, QUESTION_COLOUR, REAL_PROMPT);
    // Never zero: an empty or zero entry comes back as 50.
    load_real = read_whole_number();
    write_line(step, 4, 0, LOAD_ENTER);
    write_line(step, 5, 0, REAL_PROMPT);
    write_line(step, 4, QUESTION_COLOUR, REAL_SHOWN);
    setcolor(VALUE_COLOUR);
    print_whole_number(static_cast<std::int16_t>(load_real));
    write_line(step, 5, QUESTION_COLOUR, IMAG_PROMPT);
    load_imag = read_signed_number();
}

void ask_load(std::int16_t step) {
    write_line(step, 3, QUESTION_COLOUR, LOAD_QUESTION);
    std::int16_t change = ask_yes_no(2);
    // Keeping the load stores 50 + j0 as a user load, whatever the line's impedance has become.
    if (change == 0) {
        load_real = DEFAULT_OHMS;
        load_imag = 0.0f;
        load_kind = LOAD_USER;
        return;
    }
    write_line(step, 4, QUESTION_COLOUR, LOAD_SELECT);
    int key = 0;
    bool chosen = false;
    while (!chosen) {
        idle_wheel();
        key = getch();
        chosen = true;
        // Open and short set only the kind; load_real and load_imag keep their earlier values.
        if (key == 'o' || key == 'O') {
            load_kind = LOAD_OPEN;
        } else if (key == 's' || key == 'S') {
            load_kind = LOAD_SHORT;
        } else if (key == 'u' || key == 'U') {
            ask_user_load(step);
        } else {
            chosen = false;
        }
    }
}

} // namespace

void ask_line_setup() {
    seed_from_clock();
    start_wheel();
    setcolor(QUESTION_COLOUR);
    settextstyle(SMALL_FONT, HORIZ_DIR, TEXT_SIZE);
    // Measured after the font is set, since the height depends on it. A height of 8 gives a step
    // of 12, so lines at 275, 287, 299.
    auto step = static_cast<std::int16_t>(textheight("HELP") * 1.5);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    ask_char_impedance(step);
    ask_load(step);
    cleardevice();
}

} // namespace vantorel
