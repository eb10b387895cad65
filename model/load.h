// A load at the end of the line, in exact double precision: what the report,
// the page, the exercises and the exact figures pass around. The program's
// own single-precision line state (line_state.h) stays apart.
#pragma once

#include "model/line_state.h"

#include <cstdint>

namespace vantorel {

struct Load {
    std::int16_t kind = LOAD_USER; // LOAD_USER, LOAD_OPEN or LOAD_SHORT
    double resistance = 0;         // ohms; 0 for a short, unused for an open
    double reactance = 0;          // ohms; 0 for a short, unused for an open
};

} // namespace vantorel
