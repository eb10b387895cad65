/*
 * Prepares the headless screen, and loads the line-state globals before analyse_line, which takes
 * its input from them and not from arguments.
 */
#include "bench/bench_screen.h"

#include "hosts/headless/headless.h"
#include "model/analysis.h"
#include "model/line_state.h"
#include "platform/graphics.h"

namespace vantorel::bench {

void open_screen() {
    headless::open_graphics();
}

void analyse_user_load(float z0, float r, float x) {
    load_kind = LOAD_USER;
    char_impedance = z0;
    load_real = r;
    load_imag = x;
    analyse_line();
}

} // namespace vantorel::bench
