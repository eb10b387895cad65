#include "bench/bench_screen.h"

#include "model/analysis.h"
#include "model/line_state.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace vantorel::bench {

void open_screen() {
    headless::reset();
    registerfarbgidriver(vga_driver_data);
    registerfarbgifont(triplex_font_data);
    registerfarbgifont(small_font_data);
    registerfarbgifont(gothic_font_data);
    int driver = 0;
    int mode = 0;
    initgraph(&driver, &mode, "");
    graphresult();
}

void analyse_user_load(float z0, float r, float x) {
    load_kind = LOAD_USER;
    char_impedance = z0;
    load_real = r;
    load_imag = x;
    analyse_line();
}

} // namespace vantorel::bench
