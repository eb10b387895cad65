#include "apps/report/report_transient.h"

#include "apps/report/line_gif.h"
#include "apps/report/svg_render.h"
#include "apps/report/whole_files.h"
#include "figures/transient_figures.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace vantorel {

namespace {

constexpr int TRANSIENT_GIF_FRAME_LIMIT = 400; // at scale 1
constexpr int TRANSIENT_GIF_DELAY_CS = 5;      // one line delay a second

bool ends_in_png(const std::string& name) {
    std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : name;
    for (char& c : tail) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return tail == ".png";
}

int frames_wanted(double until) {
    return static_cast<int>(std::floor(until / TRANSIENT_SAMPLE_STEP + 1e-9)) + 1;
}

} // namespace

bool write_transient_lattice(const ReportOptions& options, std::string* error) {
    const TransientLine line = report_transient_line(options);
    const double until = report_transient_until(options, line);
    const std::string svg = lattice_svg(line, until, options.scale, options.contrast);
    const std::filesystem::path path(options.lattice_file);
    const bool png = ends_in_png(options.lattice_file);
    const int width = LATTICE_WIDTH * options.scale;
    const int height = lattice_height(until) * options.scale;
    WholeFile file{path.filename().string(), [&](std::FILE* out, std::string* reason) {
                       if (png) {
                           return write_svg_png(svg, width, height, out, reason);
                       }
                       errno = 0;
                       if (std::fwrite(svg.data(), 1, svg.size(), out) != svg.size()) {
                           *reason = errno != 0 ? std::strerror(errno) : "write error";
                           return false;
                       }
                       return true;
                   }};
    const std::string dir = path.has_parent_path() ? path.parent_path().string() : ".";
    return write_whole_files(dir, {file}, false, error);
}

bool write_transient_gif(const ReportOptions& options, std::string* error) {
    const TransientLine line = report_transient_line(options);
    const double until = report_transient_until(options, line);
    // 20 frames a line delay, 20 a second; a long run or a large scale takes
    // fewer, so that the frames' pixels stay within about 72 million.
    const int most = std::max(40, TRANSIENT_GIF_FRAME_LIMIT / (options.scale * options.scale));
    const int wanted = frames_wanted(until);
    const int frames = std::min(wanted, most);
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
