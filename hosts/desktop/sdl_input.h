// The desktop host's input: window events into the key queue, and requests
// to quit, from the window or from SIGINT and SIGTERM.
#pragma once

#include <cstdint>

namespace vantorel {

// Installs the quit signals' handlers and starts text input; stop puts the
// previous handlers back.
void sdl_input_start();
void sdl_input_stop();

// Handles every pending event, then brings the window to the full screen
// state the keys asked for. Never blocks.
void sdl_input_poll();

// True once the window was closed or a quit signal came.
bool sdl_input_quit_requested();

// Sleeps until time_us on the program's clock in slices of slice_ms,
// returning early once input is queued or a quit was requested. With
// may_run_ahead, a sleep that ends before the window's next present moves
// the program's clock on instead (wait_clock.h).
void sdl_input_sleep(std::int64_t time_us, int slice_ms, bool may_run_ahead);

} // namespace vantorel
