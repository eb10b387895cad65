/*
 * Turns a switched-on line into a bounce diagram or an animated GIF. Both writers work out the
 * line and its end time from the options alone, draw their SVG in memory and pass it on to be
 * written to the file the options name. Neither needs the other to have run.
 */
#include "apps/report/report_transient.h"

#include "apps/report/line_gif.h"
#include "apps/report/report_smith.h"
#include "figures/transient_figures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantorel {

namespace {

constexpr int TRANSIENT_GIF_FRAME_LIMIT = 400; // at scale 1
constexpr int TRANSIENT_GIF_DELAY_CS = 5;      // one line delay a second

// The 1e-9 keeps a quotient that rounding left just short of a whole number from losing a frame.
// The added one is the frame at t = 0, so 60 steps give 61 frames.
int frames_wanted(double until) {
    return static_cast<int>(std::floor(until / TRANSIENT_SAMPLE_STEP + 1e-9)) + 1;
}

} // namespace

bool write_transient_lattice(const ReportOptions& options, std::string* error) {
    const TransientLine line = report_transient_line(options);
    const double until = report_transient_until(options, line);
    const std::string svg = lattice_svg(line, until, options.scale, options.contrast);
    return write_picture_file(options.lattice_file, svg, LATTICE_WIDTH * options.scale,
                              lattice_height(until) * options.scale, error);
}

bool write_transient_gif(const ReportOptions& options, std::string* error) {
    const TransientLine line = report_transient_line(options);
    const double until = report_transient_until(options, line);
    // 20 frames a line delay, 20 a second; a long run or a large scale takes
    // fewer, so that the frames' pixels stay within about 72 million.
    const int most = std::max(40, TRANSIENT_GIF_FRAME_LIMIT / (options.scale * options.scale));
    const int wanted = frames_wanted(until);
    const int frames = std::min(wanted, most);
    // Spreads the frames so that the last falls on until: at scale 1, 601 wanted become 400, until
    // / 399 apart, and play faster. A lone frame must not divide by zero.
    const double step = frames > 1 ? until / (frames - 1) : 0.0;
    const double reach = transient_voltage_reach(line, until);
    std::vector<std::string> svgs;
    svgs.reserve(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        svgs.push_back(transient_frame_svg(line, f * step, reach));
    }
    std::string gif;
    if (!svg_frames_gif(svgs, TRANSIENT_FRAME_WIDTH, TRANSIENT_FRAME_HEIGHT, options.scale,
                        TRANSIENT_GIF_DELAY_CS, options.contrast, &gif, error)) {
        return false;
    }
    return write_gif_file(options.animate_file, gif, error);
}

} // namespace vantorel
