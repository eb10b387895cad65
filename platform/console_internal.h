// Console details shared with the hosts and tests.
#pragma once

#include <cstdint>

namespace vantorel {

// The PC's keyboard buffer held 15 keystrokes; a key typed into a full
// buffer is lost, with a short beep.
constexpr int KEY_BUFFER_SIZE = 15;
constexpr unsigned LOST_KEY_BEEP_HZ = 440;
constexpr unsigned LOST_KEY_BEEP_MS = 40;

// Shortest time between two key polls that find nothing. Loops that poll
// without a delay (the title's rays) run at this pace: about one lap of 360
// rays in 1.4 s, as drawing paced them on the original machine.
constexpr std::int64_t EMPTY_POLL_INTERVAL_US = 4000;

// How often the program has waited since it started: key polls that found
// nothing, and delays. Benchmarks read them from the running program to tell
// its pace (rays drawn at the title, wheel steps) without slowing it.
extern std::uint64_t console_empty_polls;
extern std::uint64_t console_delays;

// What the program was last waiting in: "getch", "delay" or "a key poll".
extern const char* console_wait_reason;

// Empties the keyboard buffer and restarts the generator and the pacing.
void reset_console();

// Moments at which a tool or a host's test hook may look at the picture; the
// picture has just been shown when the observer is called.
//   MOMENT_KEY_WAIT: the program begins to wait for a key: the first poll
//     that finds none (kbhit, or a getch that has to wait) since a key was
//     read or the keyboard flushed, outside a flush. Animations have not yet
//     drawn their first step.
//   MOMENT_STILL_WAITING: every later poll of the same wait that finds none.
//   MOMENT_FLUSH: the empty poll that ends a flush of the keyboard.
constexpr int MOMENT_KEY_WAIT = 1;
constexpr int MOMENT_STILL_WAITING = 2;
constexpr int MOMENT_FLUSH = 3;
using MomentObserver = void (*)(int moment);
extern MomentObserver console_moment_observer; // null: nobody looks

// The driver's flush of the keyboard brackets itself with these: its polls
// are not waits for a key.
void console_flush_begins();
void console_flush_ends();

} // namespace vantorel
