/*
 * Builds the Smith chart once as SVG text, then adds it to the caller's output or writes it to the
 * named file. The name decides the form: standard output is tested first, then a .png ending, and
 * whatever else is written as SVG.
 */
#include "apps/report/report_smith.h"

#include "apps/report/report_match.h"
#include "apps/report/report_values.h"
#include "apps/report/svg_render.h"
#include "apps/report/whole_files.h"
#include "figures/smith_chart.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vantorel {

namespace {

bool ends_in_png(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string tail = name.substr(name.size() - 4);
    // Only ASCII capitals are folded, whatever the locale, so "chart.PNG" counts as a PNG.
    for (char& c : tail) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return tail == ".png";
}

} // namespace

bool write_report_smith(const ReportOptions& options, std::string* standard_output,
                        std::string* error) {
    SmithOptions chart;
    chart.scale = options.scale;
    chart.contrast = options.contrast;
    // chart.match may point at this local, so it has to outlive the drawing of the SVG.
    const LineMatch match = report_match(options);
    chart.match = options.match ? &match : nullptr;
    const std::string svg = smith_chart_svg(exact_report_line(options), chart);
    if (smith_to_stdout(options)) {
        *standard_output += svg;
        return true;
    }
    const std::filesystem::path path(options.smith_file);
    const bool png = ends_in_png(options.smith_file);
    const int pixels = chart.size * chart.scale;
    WholeFile file{path.filename().string(), [&](std::FILE* out, std::string* reason) {
                       if (png) {
                           return write_svg_png(svg, pixels, pixels, out, reason);
                       }
                       // Cleared first so that an error left by an earlier call is not given as
                       // the reason for this one.
                       errno = 0;
                       if (std::fwrite(svg.data(), 1, svg.size(), out) != svg.size()) {
                           *reason = errno != 0 ? std::strerror(errno) : "write error";
                           return false;
                       }
                       return true;
                   }};
    // A bare file name has no parent path and goes in the current folder.
    const std::string dir = path.has_parent_path() ? path.parent_path().string() : ".";
    return write_whole_files(dir, {file}, false, error);
}

} // namespace vantorel
