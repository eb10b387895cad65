/*
 * Renders the Smith chart of the reported line as SVG text and writes it to the file named in the
 * options, converted to PNG if the name asks for it.
 */
#include "tools/report_smith.h"

#include "figures/smith_chart.h"
#include "tools/report_values.h"
#include "tools/svg_render.h"
#include "tools/whole_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vantorel {

namespace {

// Compares the last four characters without regard to ASCII case, so CHART.PNG counts. Shorter
// names are refused first, because size() - 4 would wrap around.
bool ends_in_png(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return tail == ".png";
}

} // namespace

bool write_report_smith(const ReportOptions& options, std::string* error) {
    const SmithOptions chart;
    const std::string svg = smith_chart_svg(exact_report_line(options), chart);
    const std::filesystem::path path(options.smith_file);
    const bool png = ends_in_png(options.smith_file);
    // The lambda holds references to locals, so it must run before this function returns.
    WholeFile file{path.filename().string(), [&](std::FILE* out, std::string* reason) {
                       if (png) {
                           return write_svg_png(svg, chart.size, chart.size, out, reason);
                       }
                       // Cleared so that an older error is not reported as the reason for a short
                       // write.
                       errno = 0;
                       if (std::fwrite(svg.data(), 1, svg.size(), out) != svg.size()) {
                           *reason = errno != 0 ? std::strerror(errno) : "write error";
                           return false;
                       }
                       return true;
                   }};
    // A bare name such as chart.svg has no parent path and goes to the current folder.
    const std::string dir = path.has_parent_path() ? path.parent_path().string() : ".";
    return write_whole_files(dir, {file}, false, error);
}

} // namespace vantorel
