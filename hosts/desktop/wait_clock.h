// The desktop host's clocks. The real one is the steady clock. The program's
// clock is the real one, or ahead of it after a short sleep that was served
// by moving it on instead of sleeping (see sdl_input_sleep): a sleep that
// ends before the window's next present changes nothing anyone sees, so the
// program draws on at once and the window wakes only for its presents. It is
// never ahead by more than a display refresh.
#pragma once

#include <cstdint>

namespace vantorel {

// Microseconds since the program started. The real clock may be read from
// any thread; the program's clock and its moving on from the main thread.
std::int64_t real_now_us();
std::int64_t program_now_us();

// Moves the program's clock on to time_us (never back).
void move_program_clock_to(std::int64_t time_us);

} // namespace vantorel
