/*
 * Builds the Smith chart as SVG text and either adds it to the standard output or passes it to
 * write_picture_file, which picks SVG or PNG from the file name.
 */
#include "apps/report/report_smith.h"

#include "apps/report/report_match.h"
#include "apps/report/report_values.h"
#include "apps/report/svg_render.h"
#include "apps/report/whole_files.h"
#include "figures/smith_chart.h"

#include <filesystem>

namespace vantorel {

namespace {

bool ends_in_png(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) {
        // Lowers ASCII letters only, so the result does not depend on the locale: "Chart.PNG" ends
        // in ".png".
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
    const LineMatch match = report_match(options);
    // The chart holds a pointer to the local match, which therefore has to live until
    // smith_chart_svg returns.
    chart.match = options.match ? &match : nullptr;
    const std::string svg = smith_chart_svg(exact_report_line(options), chart);
    if (smith_to_stdout(options)) {
        *standard_output += svg;
        return true;
    }
    const int pixels = chart.size * chart.scale;
    return write_picture_file(options.smith_file, svg, pixels, pixels, error);
}

bool write_picture_file(const std::string& name, const std::string& svg, int width, int height,
                        std::string* error) {
    const std::filesystem::path path(name);
    const bool png = ends_in_png(name);
    WholeFile file{path.filename().string(), [&](std::FILE* out, std::string* reason) {
                       return png ? write_svg_png(svg, width, height, out, reason)
                                  : write_file_contents(out, svg, reason);
                   }};
    // A bare name such as "chart.svg" has no parent path, so its folder is the current one.
    const std::string dir = path.has_parent_path() ? path.parent_path().string() : ".";
    return write_whole_files(dir, {file}, false, error);
}

} // namespace vantorel
