/*
 * Draws the four result screens on the headless graphics host and stores each as a PNG. The folder
 * is prepared first, then graphics are opened, so an unusable path fails before any drawing. Each
 * screen is drawn, written to a partial file and renamed in turn, so a failure at a later one
 * leaves the earlier PNGs in place. The pictures come from the tables of the last analysis, which
 * must have run before.
 */
#include "tools/report_screens.h"

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "screens/plot_screens.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vantorel {

namespace {

bool open_headless_screen(std::string* error) {
    if (int result = headless::open_graphics(); result != GR_OK) {
        *error = std::string("cannot draw the screens: ") + grapherrormsg(result);
        return false;
    }
    return true;
}

} // namespace

bool write_report_screens(const std::string& dir, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code code;
    fs::create_directories(dir, code);
    if (code || !fs::is_directory(dir, code)) {
        *error = "cannot use " + dir +
                 " for the screens: " + (code ? code.message() : std::string("not a folder"));
        return false;
    }
    if (!open_headless_screen(error))
        return false;
    for (int n = 1; n <= 4; n++) {
        draw_plot_screen(static_cast<std::int16_t>(n));
        const fs::path final_path = fs::path(dir) / ("screen-" + std::to_string(n) + ".png");
        // The partial file sits in the same folder, so the rename stays within one file system,
        // and the process id keeps two runs from sharing a name.
        const fs::path partial_path = fs::path(dir) / (".screen-" + std::to_string(n) + ".png." +
                                                       std::to_string(getpid()) + ".partial");
        std::string reason;
        if (!headless::write_png(partial_path.c_str(), &reason)) {
            fs::remove(partial_path, code);
            *error = reason;
            return false;
        }
        fs::rename(partial_path, final_path, code);
        if (code) {
            fs::remove(partial_path, code);
            *error = "cannot write " + final_path.string() + ": " + code.message();
            return false;
        }
    }
    closegraph();
    return true;
}

} // namespace vantorel
