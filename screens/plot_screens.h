// The four result screens.
#pragma once

#include <cstdint>

namespace vantorel {

// Clears the screen and draws result screen 1 to 4 from the plot tables;
// any other number leaves the screen cleared.
void draw_plot_screen(std::int16_t screen_number);

} // namespace vantorel
