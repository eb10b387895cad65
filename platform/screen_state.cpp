/*
 * Resets the shared drawing state to its starting values and hands the changed part of the
 * framebuffer to the host.
 */
#include "platform/screen_state.h"

#include <cstring>

namespace vantorel {

ScreenState screen;

// The open flag and the last result are left as they were.
void reset_screen_state() {
    unsigned fonts = screen.registered_fonts;
    bool driver = screen.driver_registered;
    std::memset(screen.pixels, 0, sizeof screen.pixels);
    std::memcpy(screen.palette, STARTUP_PALETTE, sizeof screen.palette);
    screen.own_background = STARTUP_PALETTE[0];
    screen.colour = 15;
    screen.x = 0;
    screen.y = 0;
    screen.line_style = 0;
    screen.line_pattern = 0xFFFF;
    screen.thickness = 1;
    screen.fill_pattern = 1;
    screen.fill_colour = 15;
    screen.text = TextSettings{};
    screen.registered_fonts = fonts;
    screen.driver_registered = driver;
    mark_all_dirty();
}

void show_screen(bool waiting) {
    if (!screen.open)
        return;
    host_show(&screen.pixels[0][0], screen.palette, screen.dirty, waiting);
    // With x0 above x1 the rectangle counts as empty, so the next mark_dirty replaces it instead
    // of widening it.
    screen.dirty = {1, 1, 0, 0};
}

} // namespace vantorel
