/*
 * Opens the graphics, draws the result screens one after another and has each written as a PNG.
 * The graphics must stay open until write_whole_files returns, because the drawing happens in its
 * callbacks.
 */
#include "apps/report/report_screens.h"

#include "apps/report/whole_files.h"
#include "hosts/headless/headless.h"
#include "platform/graphics.h"
#include "screens/plot_screens.h"

#include <vector>

namespace vantorel {

bool write_report_screens(const std::string& dir, const std::string& name, int scale, bool contrast,
                          std::string* error) {
    if (int result = headless::open_graphics(); result != GR_OK) {
        *error = std::string("cannot draw the screens: ") + grapherrormsg(result);
        return false;
    }
    std::vector<WholeFile> files;
    // The callbacks run after this loop has ended, so each holds its own copy of n.
    for (int n = 1; n <= RESULT_SCREENS; n++) {
        // Each screen is drawn just before its file is written.
        files.push_back({name + "-" + std::to_string(n) + ".png",
                         [n, scale, contrast](std::FILE* file, std::string* reason) {
                             draw_plot_screen(static_cast<std::int16_t>(n));
                             return headless::write_png(file, scale, reason, contrast);
                         }});
    }
    const bool written = write_whole_files(dir, files, true, error);
    // Reached on failure too: the result is kept first and returned after closing.
    closegraph();
    return written;
}

} // namespace vantorel
