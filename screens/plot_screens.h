// The four result screens.
#pragma once

#include <cstdint>

namespace vantorel {

// How many result screens there are, paged with Space and Backspace: the
// program, the report, the page (generated into its names module) and the
// keys fuzzer count them from here.
constexpr int RESULT_SCREENS = 4;

// Clears the screen and draws result screen 1 to RESULT_SCREENS from the
// plot tables; any other number leaves the screen cleared.
void draw_plot_screen(std::int16_t screen_number);

} // namespace vantorel
