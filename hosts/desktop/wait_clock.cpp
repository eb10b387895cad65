/*
 * The program's clock reads the later of the steady clock and a mark that moves only forward, so
 * it never runs back.
 */
#include "hosts/desktop/wait_clock.h"

#include <chrono>

namespace vantorel {

namespace {

const std::chrono::steady_clock::time_point CLOCK_START = std::chrono::steady_clock::now();

std::int64_t lead_us = 0; // where the program's clock was last moved to

} // namespace

std::int64_t real_now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 CLOCK_START)
        .count();
}

std::int64_t program_now_us() {
    std::int64_t real = real_now_us();
    // With lead_us at 5000, a real time of 3000 reads as 5000; past 5000 the real clock takes over
    // again.
    return real > lead_us ? real : lead_us;
}

void move_program_clock_to(std::int64_t time_us) {
    if (time_us > lead_us)
        lead_us = time_us;
}

} // namespace vantorel
