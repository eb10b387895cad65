/*
 * Registers the driver and fonts before opening graphics, checking the result after each call so
 * that the message belongs to the first step that failed. It returns only with a usable screen;
 * otherwise the process exits with status 1.
 */
#include "flow/graphics_startup.h"

#include "platform/console.h"
#include "platform/graphics.h"

#include <cstdio>

namespace vantorel {

namespace {

// Ends the program with "Graphics error: ..." and status 1 when the last
// graphics call failed.
void check_graph_result() {
    int result = graphresult();
    if (result == GR_OK)
        return;
    std::printf("Graphics error: %s\n", grapherrormsg(result));
    std::fflush(stdout);
    exit(1);
}

} // namespace

void start_graphics() {
    int driver = 0; // detect
    int mode = 0;
    registerfarbgidriver(vga_driver_data);
    check_graph_result();
    registerfarbgifont(triplex_font_data);
    check_graph_result();
    registerfarbgifont(small_font_data);
    check_graph_result();
    registerfarbgifont(gothic_font_data);
    check_graph_result();
    initgraph(&driver, &mode, "");
    check_graph_result();
    // Rows count from 0, so 479 means 480 rows; a mode of another height is closed and refused.
    if (getmaxy() == 479)
        return;
    closegraph();
    std::printf("You do not have VGA, program terminated.\n");
    std::fflush(stdout);
    exit(1);
}

} // namespace vantorel
