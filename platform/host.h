// The seam between the layer and whatever shows the picture: a desktop
// window, the headless test host or a browser canvas. Exactly one host is
// linked into each executable; the program never calls these directly.
#pragma once

#include "platform/narration.h"

#include <cstdint>

namespace vantorel {

struct DirtyRect {
    int x0, y0, x1, y1; // inclusive; empty when x0 > x1
};

inline bool rect_empty(const DirtyRect& r) {
    return r.x0 > r.x1 || r.y0 > r.y1;
}

// Grows into to cover r as well.
inline void widen(DirtyRect* into, const DirtyRect& r) {
    if (rect_empty(r))
        return;
    if (rect_empty(*into)) {
        *into = r;
        return;
    }
    into->x0 = r.x0 < into->x0 ? r.x0 : into->x0;
    into->y0 = r.y0 < into->y0 ? r.y0 : into->y0;
    into->x1 = r.x1 > into->x1 ? r.x1 : into->x1;
    into->y1 = r.y1 > into->y1 ? r.y1 : into->y1;
}

// Opens the display. On failure returns false and writes a short reason.
// lines receives the number of lines the display offers (480 for our mode).
bool host_open(int* lines, char* reason, int reason_size);
void host_close();

// Shows the changed part of the screen. pixels holds 640 x 480 colour
// numbers; palette holds the 6-bit colour value of each colour number.
// waiting is true when the program is about to wait (delay, getch, an empty
// poll) and false while it is still drawing; a host may skip a show that
// comes sooner than its display can use, but never one made while waiting
// for longer than a display refresh.
void host_show(const std::uint8_t* pixels, const std::uint8_t palette[16], DirtyRect changed,
               bool waiting);

// Moves pending input into the key queue (console_queue_key) and handles a
// request to quit. Never blocks.
void host_poll_input();

// Monotonic time in microseconds, and a sleep until such a time. A sleep
// wakes early when input arrives, if the host can tell.
std::int64_t host_now_us();
void host_sleep_until(std::int64_t time_us);

// Waits for input until a time: returns when a key may have arrived or the
// time has come. Used by a blocking getch.
void host_wait_key(std::int64_t until_us);

// Wall-clock seconds, for seeding the random generator.
std::int64_t host_wall_seconds();

// Starts a square-wave tone, or stops it with 0. Silent without audio.
void host_tone(unsigned hertz);

// Plays a square-wave beep of its own length beside the program's tone,
// without waiting for it and without changing the tone: the console's
// signal that a keystroke was lost. Silent without audio.
void host_beep(unsigned hertz, unsigned milliseconds);

// A result code other than 0 makes every driver and font registration fail
// with it; the hosts of the real program return 0.
int host_registration_fault();

// What the program shows, for a host's own display beside the picture (see
// platform/narration.h).
void host_narrate(const Narration& what);

// Leaves the program with the status; the host closes itself first.
[[noreturn]] void host_exit(int status);

// Called by hosts: queue one keystroke. code is the character or 0 for a
// two-part key, scan its second value. Returns false when the buffer was
// full and the keystroke was dropped.
bool console_queue_key(int code, int scan);

} // namespace vantorel
