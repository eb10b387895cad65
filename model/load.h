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

// Each kind's name, as the page and the report's JSON write it.
struct LoadKindName {
    std::int16_t kind;
    const char* name;
};

inline constexpr LoadKindName LOAD_KIND_NAMES[] = {
    {LOAD_USER, "user"}, {LOAD_OPEN, "open"}, {LOAD_SHORT, "short"}};

// "user", "open" or "short"; "user" for any other number.
constexpr const char* load_kind_name(std::int16_t kind) {
    for (const LoadKindName& k : LOAD_KIND_NAMES) {
        if (k.kind == kind) {
            return k.name;
        }
    }
    return LOAD_KIND_NAMES[0].name;
}

} // namespace vantorel
