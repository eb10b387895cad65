// The start of a dialogue test: graphics open, a short idle limit so that a
// run ends soon after its last key, and the wheel's hands at angle 0.
#pragma once

#include "dialogue/waiting_wheel.h"
#include "tests/support/harness.h"

namespace vantorel::testing {

inline void start_dialogue() {
    headless::Options options;
    options.idle_limit_ms = 500;
    headless::open_graphics(options);
    for (std::int16_t& angle : wheel_angles)
        angle = 0;
}

} // namespace vantorel::testing
