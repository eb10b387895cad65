// Console details shared with the hosts and tests.
#pragma once

#include <cstdint>

namespace vantorel {

// The PC's keyboard buffer held 15 keystrokes; a key typed into a full
// buffer is lost.
constexpr int KEY_BUFFER_SIZE = 15;

// Shortest time between two key polls that find nothing. Loops that poll
// without a delay (the title's rays) run at this pace: about one lap of 360
// rays in 1.4 s, as drawing paced them on the original machine.
constexpr std::int64_t EMPTY_POLL_INTERVAL_US = 4000;

// What the program was last waiting in: "getch", "delay" or "a key poll".
extern const char* console_wait_reason;

// Empties the keyboard buffer and restarts the generator and the pacing.
void reset_console();

} // namespace vantorel
