// The desktop window: opening it, scaling the picture into it and showing
// what changed, and switching full screen.
#pragma once

#include "platform/host.h"

#include <cstdint>

namespace vantorel {

// Opens the window, or writes a short reason and returns false.
bool sdl_window_open(char* reason, int reason_size);
void sdl_window_close();
bool sdl_window_is_open();

void sdl_window_set_title(const char* title);

// Takes the layer's framebuffer and palette and shows what changed, at most
// once a display refresh; a show that comes sooner is held.
void sdl_window_show(const std::uint8_t* pixels, const std::uint8_t palette[16], DirtyRect changed);

// When a held picture is due to be shown (INT64_MAX when none is held), and
// showing it once that time has come; waits call both. Times are on the
// real clock (wait_clock.h).
std::int64_t sdl_window_held_due_us();
void sdl_window_present_held();

// The time of a display refresh, as the window paces its presents.
std::int64_t sdl_window_frame_us();

// The soonest the window presents again: what is drawn before then is shown
// no sooner than that (INT64_MIN with no window or no picture yet).
std::int64_t sdl_window_next_present_us();

// The window was uncovered or resized: its picture must be drawn in full.
void sdl_window_expose();
// Draws the picture now if it must be drawn in full.
void sdl_window_refresh();

// Full screen and the projector palette at start; call before opening.
void sdl_window_configure(bool full_screen, bool contrast);

// Full screen as the keys ask for it: the wish changes at once, and the
// window follows it at the next apply, so that many toggles in one batch of
// events cost one change or none.
void sdl_window_want_full_screen(bool on);
void sdl_window_toggle_full_screen();
bool sdl_window_full_screen();
void sdl_window_apply_full_screen();

} // namespace vantorel
