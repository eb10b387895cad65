#include "flow/driver.h"

#include "dialogue/question_sequence.h"
#include "flow/graphics_startup.h"
#include "flow/page_prompt.h"
#include "model/analysis.h"
#include "platform/console.h"
#include "platform/console_internal.h"
#include "platform/graphics.h"
#include "platform/narration.h"
#include "screens/end_screen.h"
#include "screens/plot_screens.h"
#include "screens/stand_by_screen.h"
#include "screens/title_screen.h"

namespace vantorel {

namespace {

LineNamer line_namer = nullptr;

// Discards every keystroke that is waiting; never waits for one.
void flush_keyboard() {
    console_flush_begins(); // its polls are not waits for a key
    while (kbhit() != 0) {
        getch();
    }
    console_flush_ends();
}

// Result screens 1 to RESULT_SCREENS, paged with Space (+1) and Backspace
// (-1); leaving the last forward ends paging.
void page_result_screens() {
    std::int16_t screen_number = 1;
    while (screen_number <= RESULT_SCREENS) {
        narrate_stage(STAGE_RESULT, screen_number, line_namer ? line_namer().c_str() : "");
        draw_plot_screen(screen_number);
        std::int16_t step = page_prompt();
        flush_keyboard();
        screen_number = static_cast<std::int16_t>(screen_number + step);
        if (screen_number == 0)
            screen_number = 1;
    }
}

} // namespace

void name_lines_with(LineNamer namer) {
    line_namer = namer;
}

std::int16_t vantorel_main() {
    std::int16_t restart = 1;
    start_graphics();
    flush_keyboard();
    narrate_stage(STAGE_TITLE, 0);
    show_title();
    while (restart == 1) {
        flush_keyboard();
        narrate_stage(STAGE_QUESTIONS, 0);
        ask_line_setup();
        flush_keyboard();
        narrate_stage(STAGE_STAND_BY, 0);
        show_stand_by();
        flush_keyboard();
        analyse_line();
        flush_keyboard();
        page_result_screens();
        narrate_stage(STAGE_CLOSING, 0);
        restart = show_the_end();
    }
    flush_keyboard();
    closegraph();
    return 0;
}

} // namespace vantorel
