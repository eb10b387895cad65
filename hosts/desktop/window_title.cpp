#include "hosts/desktop/window_title.h"

#include "model/line_state.h"
#include "platform/narration.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vantorel {

namespace {

// The load as the report writes it: open, short, 100+j50, 100-j50.
void load_text(char* out, std::size_t size) {
    if (load_kind == LOAD_OPEN) {
        std::snprintf(out, size, "open");
    } else if (load_kind == LOAD_SHORT) {
        std::snprintf(out, size, "short");
    } else {
        long imag = std::lround(load_imag);
        std::snprintf(out, size, "%ld%cj%ld ohm", std::lround(load_real), imag < 0 ? '-' : '+',
                      std::labs(imag));
    }
}

} // namespace

// The closing screen only ever follows the result screens.
void window_title(int stage, char* out, int size) {
    auto room = static_cast<std::size_t>(size);
    if (stage != STAGE_RESULT && stage != STAGE_CLOSING) {
        std::snprintf(out, room, "Vantorel");
        return;
    }
    char load[48];
    load_text(load, sizeof load);
    std::snprintf(out, room, "Vantorel: %ld ohm line, load %s", std::lround(char_impedance), load);
}

} // namespace vantorel
