#include "figures/smith_chart.h"

#include "figures/label_layout.h"
#include "figures/load_notation.h"
#include "figures/number_text.h"
#include "figures/text_append.h"
#include "platform/palette_projector.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>
#include <vector>

namespace vantorel {

namespace {

constexpr double GRID_VALUES[] = {0.2, 0.5, 1.0, 2.0, 5.0}; // r and |x| of the drawn circles
// The chart's colours: dark on white, every line and text at least 4.5:1
// (the grid 4.7:1); with contrast, the projector palette's on black.
struct SmithColours {
    std::string paper, rim, text, grid, point, vswr, scale, match, halo;
};

std::string projector_colour(int value) {
    std::uint8_t rgb[3];
    projector_rgb(value, rgb);
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    return out;
}

SmithColours chart_colours(bool contrast) {
    if (!contrast) {
        return {"#ffffff", "#2b2f33", "#2b2f33", "#6b7580", "#c62828",
                "#1565c0", "#5f6b77", "#2e7d32", "#ffffff"};
    }
    // 6-bit colour values: white, dark grey, light red, light blue, light
    // grey, light green; black paper.
    return {"#000000",
            projector_colour(63),
            projector_colour(63),
            projector_colour(56),
            projector_colour(60),
            projector_colour(57),
            projector_colour(7),
            projector_colour(58),
            "#000000"};
}

// The colours of the chart being drawn.
SmithColours colours = chart_colours(false);
constexpr double POINT_RADIUS = 4.5;

constexpr double LOAD_RING_RADIUS = 9;
// Room kept around a point's dot and the load's ring.
constexpr double MARK_CLEARANCE = 2.5;
// A white outline under each label's letters keeps it legible over lines.
std::string halo() {
    return "stroke=\"" + colours.halo +
           "\" stroke-width=\"3\" paint-order=\"stroke\" stroke-linejoin=\"round\"";
}
constexpr double GRID_LABEL_SIZE = 10;
constexpr double AXIS_LABEL_SIZE = 11;
constexpr double POINT_LABEL_SIZE = 12;
constexpr double CAPTION_SIZE = 12;
constexpr double SCALE_LABEL_SIZE = 8;
constexpr double LEGEND_SIZE = 10;
constexpr double MATCH_LABEL_SIZE = 11;
constexpr double PI = std::numbers::pi;

void text(std::string& out, const PlacedLabel& label, double size, const std::string& content) {
    append_format(out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" font-size=\"%g\">", label.x,
                  label.baseline, label.anchor, size);
    out += content;
    out += "</text>\n";
}

// The side of a point away from the chart's centre (up and to the left at
// the centre), or toward it for a point near the rim, where the rim's own
// labels are.
void outward(const SmithGeometry& g, double x, double y, bool inward_near_rim, double* dx,
             double* dy) {
    const double length = std::hypot(x - g.cx, y - g.cy);
    if (length < 1e-9) {
        *dx = -0.7071;
        *dy = -0.7071;
        return;
    }
    const double away = inward_near_rim && length > 0.75 * g.radius ? -1.0 : 1.0;
    *dx = away * (x - g.cx) / length;
    *dy = away * (y - g.cy) / length;
}

// A circle's value as a label: whole numbers without a point.
std::string grid_value(double value) {
    char out[32];
    std::snprintf(out, sizeof out, "%.4g", value);
    return out;
}

void append_grid(std::string& out, const SmithGeometry& g) {
    append_format(out,
                  "<defs><clipPath id=\"inside\"><circle cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\"/>"
                  "</clipPath></defs>\n",
                  g.cx, g.cy, g.radius);
    append_format(out,
                  "<g id=\"grid\" fill=\"none\" stroke=\"%s\" stroke-width=\"1\" "
                  "clip-path=\"url(#inside)\">\n",
                  colours.grid.c_str());
    for (const double r : GRID_VALUES) {
        // Constant resistance r: centre r / (1 + r) on the real axis, radius 1 / (1 + r).
        append_format(out, "<circle class=\"resistance\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\"/>\n",
                      g.cx + g.radius * r / (1.0 + r), g.cy, g.radius / (1.0 + r));
    }
    for (const double x : GRID_VALUES) {
        // Constant reactance +-x: centre 1 +- j/x, radius 1/x.
        for (const double sign : {1.0, -1.0}) {
            append_format(out, "<circle class=\"reactance\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\"/>\n",
                          g.cx + g.radius, g.cy - sign * g.radius / x, g.radius / x);
        }
    }
    append_format(out,
                  "<line class=\"reactance\" x1=\"%.3f\" y1=\"%.3f\" x2=\"%.3f\" y2=\"%.3f\"/>\n",
                  g.cx - g.radius, g.cy, g.cx + g.radius, g.cy);
    out += "</g>\n";
    append_format(
        out,
        "<circle id=\"chart\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\" fill=\"none\" stroke=\"%s\" "
        "stroke-width=\"1.5\"/>\n",
        g.cx, g.cy, g.radius, colours.rim.c_str());
}

void append_grid_labels(std::string& out, const SmithGeometry& g, LabelLayout& layout) {
    append_format(out, "<g id=\"labels\" fill=\"%s\" %s>\n", colours.text.c_str(), halo().c_str());
    for (const double r : GRID_VALUES) {
        // Just above the real axis, right of where the resistance circle
        // meets it: G = (r - 1) / (r + 1).
        const std::string value = grid_value(r);
        const double x = g.cx + g.radius * (r - 1.0) / (r + 1.0);
        text(out, layout.place(x, g.cy, 2.0, GRID_LABEL_SIZE, value, false, 0.5, -1.0),
             GRID_LABEL_SIZE, value);
    }
    for (const double x : GRID_VALUES) {
        for (const double sign : {1.0, -1.0}) {
            // Where the reactance circle meets the rim: G = (jx - 1) / (jx + 1).
            const std::complex<double> z{0.0, sign * x};
            const std::complex<double> gamma = (z - 1.0) / (z + 1.0);
            double px = 0.0;
            double py = 0.0;
            smith_point(g, gamma, &px, &py);
            const std::string value =
                std::string(sign < 0 ? "\xe2\x88\x92" : "+") + "j" + grid_value(x);
            double dx = 0.0;
            double dy = 0.0;
            outward(g, px, py, false, &dx, &dy);
            text(out, layout.place(px, py, 5.0, GRID_LABEL_SIZE, value, false, dx, dy),
                 GRID_LABEL_SIZE, value);
        }
    }
    // The axes: resistance along the real axis from a short to an open,
    // inductive reactance above it and capacitive below.
    const struct {
        double x, y, dx, dy;
        const char* content;
    } axes[] = {
        {g.cx - g.radius, g.cy, -1.0, 0.0, "short"},
        {g.cx + g.radius, g.cy, 1.0, 0.0, "open"},
        {g.cx - 0.5 * g.radius, g.cy + 6.0, 0.0, 1.0, "r = R / Z0"},
        {g.cx, g.cy - g.radius - 16.0, 0.0, -1.0, "+jx = +jX / Z0, inductive"},
        {g.cx, g.cy + g.radius + 16.0, 0.0, 1.0, "\xe2\x88\x92jx, capacitive"},
    };
    for (const auto& axis : axes) {
        text(out,
             layout.place(axis.x, axis.y, 6.0, AXIS_LABEL_SIZE, axis.content, false, axis.dx,
                          axis.dy),
             AXIS_LABEL_SIZE, axis.content);
    }
    out += "</g>\n";
}

// Positions a quarter wavelength apart share a point: 0, 4 and 8 (the load),
// then 1 and 5, 2 and 6, 3 and 7.
void append_point_labels(std::string& out, const SmithGeometry& g, const ExactLine& line,
                         LabelLayout& layout) {
    append_format(out, "<g id=\"point-labels\" fill=\"%s\" font-weight=\"bold\" %s>\n",
                  colours.point.c_str(), halo().c_str());
    const bool matched = line.gamma_magnitude == 0.0;
    for (int k = 0; k < (matched ? 1 : 4); ++k) {
        double x = 0.0;
        double y = 0.0;
        smith_point(g, line.position_gamma[k], &x, &y);
        char content[24];
        if (matched) {
            std::snprintf(content, sizeof content, "0 to 8");
        } else if (k == 0) {
            std::snprintf(content, sizeof content, "0, 4, 8 load");
        } else {
            std::snprintf(content, sizeof content, "%d, %d", k, k + 4);
        }
        double dx = 0.0;
        double dy = 0.0;
        outward(g, x, y, true, &dx, &dy);
        const double gap = k == 0 ? LOAD_RING_RADIUS + 3.0 : POINT_RADIUS + 4.0;
        text(out, layout.place(x, y, gap, POINT_LABEL_SIZE, content, true, dx, dy),
             POINT_LABEL_SIZE, content);
    }
    out += "</g>\n";
}

// Wavelengths toward the generator around the rim: 0 at the short, a half
// wavelength a whole turn clockwise, a tick each hundredth and a value each
// twentieth inside the rim.
void append_wtg_scale(std::string& out, const SmithGeometry& g) {
    append_format(out, "<g id=\"wtg-scale\" fill=\"%s\" stroke=\"none\">\n", colours.scale.c_str());
    append_format(out, "<path stroke=\"%s\" stroke-width=\"1\" d=\"", colours.scale.c_str());
    for (int i = 0; i < 50; ++i) {
        const double angle = PI - 4.0 * PI * i / 100.0;
        const double inner = g.radius - (i % 5 == 0 ? 8.0 : 4.0);
        append_format(out, "M%.2f %.2fL%.2f %.2f", g.cx + g.radius * std::cos(angle),
                      g.cy - g.radius * std::sin(angle), g.cx + inner * std::cos(angle),
                      g.cy - inner * std::sin(angle));
    }
    out += "\"/>\n</g>\n";
}

// The scale's values inside the rim, a twentieth of a wavelength apart.
void append_wtg_scale_labels(std::string& labels_out, const SmithGeometry& g, LabelLayout& layout) {
    append_format(labels_out, "<g id=\"wtg-scale-labels\" fill=\"%s\" %s>\n", colours.scale.c_str(),
                  halo().c_str());
    for (int i = 0; i < 10; ++i) {
        const double angle = PI - 4.0 * PI * i / 20.0;
        const double at = g.radius - 24.0; // clear of a point on the rim
        const std::string value = i == 0 ? "0" : fixed_text(i / 20.0, 2);
        text(labels_out,
             layout.place_on(g.cx + at * std::cos(angle), g.cy - at * std::sin(angle),
                             SCALE_LABEL_SIZE, value, false, -std::cos(angle), std::sin(angle)),
             SCALE_LABEL_SIZE, value);
    }
    labels_out += "</g>\n";
}

// An arc of a circle centred on the chart's real axis, as an SVG path piece.
void append_arc(std::string& out, const SmithGeometry& g, double radius, bool large, bool clockwise,
                std::complex<double> to) {
    double x = 0.0;
    double y = 0.0;
    smith_point(g, to, &x, &y);
    append_format(out, " A%.3f %.3f 0 %d %d %.3f %.3f", g.radius * radius, g.radius * radius,
                  large ? 1 : 0, clockwise ? 1 : 0, x, y);
}

const char* match_legend(const LineMatch& match) {
    if (match.outcome == MatchOutcome::CANNOT_MATCH) {
        return "|\xce\x93| = 1: no lossless stub or section can match this load";
    }
    if (match.outcome == MatchOutcome::ALREADY_MATCHED) {
        return "The load is Z0: matched already, nothing is needed";
    }
    if (match.outcome == MatchOutcome::TOO_NEAR_TOTAL_REFLECTION) {
        return "|\xce\x93| is too near 1: the load is too close to total reflection to match";
    }
    switch (match.kind) {
    case MatchKind::SERIES_STUB:
        return "Series stub: z toward the generator (d) to r = 1, the short stub (l) to the centre";
    case MatchKind::QUARTER_WAVE:
        return "Quarter-wave: z toward the generator (d) to the real axis, the section (l) to Z0";
    default:
        return "Shunt stub: y = 1/z (read as g + jb) toward the generator (d) to g = 1, the short "
               "stub (l) to the centre";
    }
}

// A match as the chart draws it. A shunt stub works on admittances:
// y = 1/z lies opposite z, and the same grid then reads g + jb.
struct ChartMatch {
    bool shunt;
    bool quarter;
    double side; // -1 for admittances, 1 for impedances
    std::complex<double> start;
};

ChartMatch chart_match(const LineMatch& match) {
    ChartMatch m{};
    m.shunt = match.kind == MatchKind::SHUNT_STUB;
    m.quarter = match.kind == MatchKind::QUARTER_WAVE;
    m.side = m.shunt ? -1.0 : 1.0;
    m.start = m.side * match.gamma;
    return m;
}

// Solution s: how far toward the generator, and where it ends on the chart.
double solution_distance(const ChartMatch& m, const LineMatch& match, int s) {
    return m.quarter ? match.sections[s].distance : match.stubs[s].distance;
}

std::complex<double> solution_end(const ChartMatch& m, const LineMatch& match, int s) {
    return m.side * (m.quarter ? match.sections[s].gamma : match.stubs[s].gamma);
}

// The match over the chart: for a stub the circle where the real part is 1,
// and for each solution the turn toward the generator on the VSWR circle to
// the solution and then the stub's (or the section's) move to the centre.
// Its markers are marked in the layout; its labels come after, from
// append_match_labels.
void append_match(std::string& out, const SmithGeometry& g, const LineMatch& match,
                  LabelLayout& layout) {
    if (match.outcome != MatchOutcome::SOLVED) {
        return;
    }
    const ChartMatch m = chart_match(match);
    double x = 0.0;
    double y = 0.0;
    append_format(out, "<g id=\"match\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\">\n",
                  colours.match.c_str());
    if (!m.quarter) {
        append_format(out,
                      "<circle id=\"match-unit-circle\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\" "
                      "stroke-dasharray=\"3 3\"/>\n",
                      g.cx + 0.5 * g.radius, g.cy, 0.5 * g.radius);
    }
    if (m.shunt) {
        double lx = 0.0;
        double ly = 0.0;
        smith_point(g, match.gamma, &lx, &ly);
        smith_point(g, m.start, &x, &y);
        append_format(out,
                      "<line id=\"match-invert\" x1=\"%.3f\" y1=\"%.3f\" x2=\"%.3f\" y2=\"%.3f\" "
                      "stroke-width=\"1\" stroke-dasharray=\"2 3\"/>\n",
                      lx, ly, x, y);
        append_format(out, "<circle id=\"match-admittance\" cx=\"%.3f\" cy=\"%.3f\" r=\"6\"/>\n", x,
                      y);
        layout.mark_circle(x, y, 6.0 + MARK_CLEARANCE);
    }
    for (int s = 0; s < MATCH_SOLUTIONS; ++s) {
        const double distance = solution_distance(m, match, s);
        const std::complex<double> end = solution_end(m, match, s);
        smith_point(g, m.start, &x, &y);
        append_format(out, "<path id=\"match-path-%d\" d=\"M%.3f %.3f", s + 1, x, y);
        // Toward the generator is clockwise, 720 degrees per wavelength.
        append_arc(out, g, match.gamma_magnitude, distance > 0.25, true, end);
        if (m.quarter) {
            append_format(out, " L%.3f %.3f", g.cx, g.cy);
        } else {
            // Along the unit circle to the centre, never through its far end
            // (infinite b or x): down from the upper half, up from the lower.
            append_arc(out, g, 0.5, false, end.imag() < 0.0, 0.0);
        }
        append_format(out, "\"%s/>\n", s == 0 ? "" : " stroke-dasharray=\"8 3\"");
        smith_point(g, end, &x, &y);
        append_format(out,
                      "<circle id=\"match-solution-%d\" cx=\"%.3f\" cy=\"%.3f\" r=\"4\" "
                      "fill=\"%s\"/>\n",
                      s + 1, x, y, colours.match.c_str());
        layout.mark_circle(x, y, 4.0 + MARK_CLEARANCE);
    }
    out += "</g>\n";
}

// The match's strokes in the layout: the unit circle of a stub (its paths
// run along it and the VSWR circle), the line from z to y, and a section's
// straight moves to the centre.
void mark_match_strokes(const SmithGeometry& g, const LineMatch& match, LabelLayout& layout) {
    const ChartMatch m = chart_match(match);
    double x = 0.0;
    double y = 0.0;
    if (!m.quarter) {
        layout.mark_ring(g.cx + 0.5 * g.radius, g.cy, 0.5 * g.radius, 1.0);
    }
    if (m.shunt) {
        double lx = 0.0;
        double ly = 0.0;
        smith_point(g, match.gamma, &lx, &ly);
        smith_point(g, m.start, &x, &y);
        layout.mark_line(lx, ly, x, y, 0.5);
    }
    if (m.quarter) {
        for (int s = 0; s < MATCH_SOLUTIONS; ++s) {
            smith_point(g, solution_end(m, match, s), &x, &y);
            layout.mark_line(x, y, g.cx, g.cy, 1.0);
        }
    }
}

// The legend, and the admittance's and each solution's label.
void append_match_labels(std::string& labels_out, const SmithGeometry& g, const LineMatch& match,
                         const PlacedLabel& legend, LabelLayout& layout) {
    append_format(labels_out, "<g id=\"match-legend\" fill=\"%s\">\n", colours.match.c_str());
    text(labels_out, legend, LEGEND_SIZE, match_legend(match));
    labels_out += "</g>\n";
    if (match.outcome != MatchOutcome::SOLVED) {
        return;
    }
    const ChartMatch m = chart_match(match);
    double x = 0.0;
    double y = 0.0;
    append_format(labels_out, "<g id=\"match-labels\" fill=\"%s\" font-weight=\"bold\" %s>\n",
                  colours.match.c_str(), halo().c_str());
    double dx = 0.0;
    double dy = 0.0;
    if (m.shunt) {
        smith_point(g, m.start, &x, &y);
        outward(g, x, y, true, &dx, &dy);
        text(labels_out, layout.place(x, y, 10.0, POINT_LABEL_SIZE, "y load", true, dx, dy),
             POINT_LABEL_SIZE, "y load");
    }
    for (int s = 0; s < MATCH_SOLUTIONS; ++s) {
        const double distance = solution_distance(m, match, s);
        const std::complex<double> end = solution_end(m, match, s);
        smith_point(g, end, &x, &y);
        const std::string content =
            std::to_string(s + 1) + ": d = " + fixed_text(distance, 4) + " \xce\xbb";
        outward(g, x, y, true, &dx, &dy);
        text(labels_out, layout.place(x, y, 9.0, MATCH_LABEL_SIZE, content, true, dx, dy),
             MATCH_LABEL_SIZE, content);
    }
    // The stub's length (short-circuited) or the section's, beside the
    // middle of each solution's move to the centre.
    for (int s = 0; s < MATCH_SOLUTIONS; ++s) {
        const std::complex<double> end = solution_end(m, match, s);
        std::complex<double> middle = end / 2.0;
        std::string content;
        if (m.quarter) {
            content = std::to_string(s + 1) + ": l = 0.25 \xce\xbb, Z1 = " +
                      fixed_text(match.sections[s].section_impedance, 2) + " \xce\xa9";
        } else {
            // Half way round the unit circle (centre 0.5, radius 0.5) from
            // the solution to the centre, the way the path goes.
            const double from = std::atan2(end.imag(), end.real() - 0.5);
            const double half = (from + (end.imag() < 0.0 ? -PI : PI)) / 2.0;
            middle = {0.5 + 0.5 * std::cos(half), 0.5 * std::sin(half)};
            content = std::to_string(s + 1) + ": l = " +
                      fixed_text(half_wave_distance(match.stubs[s].short_length, 1e-4), 4) +
                      " \xce\xbb";
        }
        smith_point(g, middle, &x, &y);
        outward(g, x, y, false, &dx, &dy);
        text(labels_out, layout.place(x, y, 6.0, MATCH_LABEL_SIZE, content, true, dx, dy),
             MATCH_LABEL_SIZE, content);
    }
    labels_out += "</g>\n";
}

// The line's figures as the report's text writes them: the line and load,
// then the reflection.
std::pair<std::string, std::string> caption_text(const ExactLine& line) {
    const Load load{line.load_kind, line.load.real(), line.load.imag()};
    return {"Z0 = " + number_text(line.z0) + " \xce\xa9, load " + format_load(load) +
                (line.load_kind == LOAD_USER ? " \xce\xa9" : ""),
            "|\xce\x93| = " + gamma_magnitude_text(line.gamma_magnitude) + " at " +
                angle_text(line.gamma_angle) + "\xc2\xb0, VSWR " + vswr_text(line.vswr)};
}

// The caption at the foot of the chart: one line, or two where one would
// not fit.
std::vector<std::string> caption_lines(const ExactLine& line, const SmithOptions& options) {
    const auto [load, reflection] = caption_text(line);
    const std::string whole = load + ": " + reflection;
    if (text_width(whole, CAPTION_SIZE, false) <= options.size - 8.0) {
        return {whole};
    }
    return {load + ",", reflection};
}

} // namespace

SmithGeometry smith_geometry(const SmithOptions& options) {
    const double half = options.size / 2.0;
    // Room around the rim for the reactance values and the axis labels.
    const double margin = options.labels ? 0.15 * options.size : 8.0;
    return SmithGeometry{half, half, half - margin};
}

void smith_point(const SmithGeometry& geometry, std::complex<double> gamma, double* x, double* y) {
    *x = geometry.cx + geometry.radius * gamma.real();
    *y = geometry.cy - geometry.radius * gamma.imag();
}

namespace {

// The chart's SVG up to its grid: the element at options.scale, its title,
// the paper in the options' colours (set for the drawing that follows).
std::string chart_opening(const SmithOptions& options, const SmithGeometry& g, const char* title) {
    std::string out;
    out.reserve(8192);
    append_format(out,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "viewBox=\"0 0 %d %d\" font-family=\"DejaVu Sans, sans-serif\">\n",
                  options.size * options.scale, options.size * options.scale, options.size,
                  options.size);
    out += "<title>" + std::string(title) + "</title>\n";
    colours = chart_colours(options.contrast);
    append_format(out, "<rect width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", options.size,
                  options.size, colours.paper.c_str());
    append_grid(out, g);
    return out;
}

} // namespace

std::string smith_chart_blank_svg(const SmithOptions& options) {
    const SmithGeometry g = smith_geometry(options);
    std::string out = chart_opening(options, g, "A blank Smith chart");
    append_wtg_scale(out, g);
    if (options.labels) {
        LabelLayout layout({2.0, 2.0, options.size - 2.0, options.size - 2.0});
        layout.mark_ring(g.cx, g.cy, g.radius - 4.0, 4.75);
        std::string labels;
        append_grid_labels(labels, g, layout);
        append_wtg_scale_labels(labels, g, layout);
        out += labels;
    }
    out += "</svg>\n";
    return out;
}

std::string smith_chart_svg(const ExactLine& line, const SmithOptions& options) {
    const SmithGeometry g = smith_geometry(options);
    std::string out =
        chart_opening(options, g, "Smith chart of the line: the load and the nine points");

    // Every label goes through one layout, clear of the marks and of the
    // labels placed before it: first the points, the load's ring and the
    // match's markers, then the fixed texts, the scales' values, and last
    // the labels that may move round what they name.
    LabelLayout layout({2.0, 2.0, options.size - 2.0, options.size - 2.0});
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        double px = 0.0;
        double py = 0.0;
        smith_point(g, line.position_gamma[k], &px, &py);
        layout.mark_circle(
            px, py, (k == LINE_POSITIONS - 1 ? LOAD_RING_RADIUS : POINT_RADIUS) + MARK_CLEARANCE);
    }
    std::string labels; // drawn over every line and point, each in a white halo
    append_wtg_scale(out, g);
    // All points of a lossless line lie on one circle of radius |G|.
    append_format(out,
                  "<circle id=\"vswr-circle\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\" fill=\"none\" "
                  "stroke=\"%s\" stroke-width=\"2\" stroke-dasharray=\"7 4\"/>\n",
                  g.cx, g.cy, g.radius * line.gamma_magnitude, colours.vswr.c_str());
    double x = 0.0;
    double y = 0.0;
    smith_point(g, line.gamma, &x, &y);
    append_format(
        out,
        "<circle id=\"load\" cx=\"%.3f\" cy=\"%.3f\" r=\"%g\" fill=\"none\" stroke=\"%s\" "
        "stroke-width=\"2\"/>\n",
        x, y, LOAD_RING_RADIUS, colours.point.c_str());
    append_format(out, "<g id=\"points\" fill=\"%s\" stroke=\"%s\" stroke-width=\"1\">\n",
                  colours.point.c_str(), colours.paper.c_str());
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        smith_point(g, line.position_gamma[k], &x, &y);
        append_format(out, "<circle id=\"position-%d\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.1f\"/>\n", k,
                      x, y, POINT_RADIUS);
    }
    out += "</g>\n";
    if (options.match != nullptr) {
        append_match(out, g, *options.match, layout);
    }
    // The strokes labels keep off: the rim with its scale's ticks, the VSWR
    // circle, and the match's circle and straight moves.
    layout.mark_ring(g.cx, g.cy, g.radius - 4.0, 4.75);
    if (line.gamma_magnitude > 0.0) {
        layout.mark_ring(g.cx, g.cy, g.radius * line.gamma_magnitude, 1.0);
    }
    if (options.match != nullptr && options.match->outcome == MatchOutcome::SOLVED) {
        mark_match_strokes(g, *options.match, layout);
    }
    if (!options.labels) {
        out += "</svg>\n";
        return out;
    }

    const std::vector<std::string> caption = caption_lines(line, options);
    append_format(labels, "<g fill=\"%s\">\n", colours.text.c_str());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        const double baseline =
            options.size - 8.0 - 15.0 * static_cast<double>(caption.size() - 1 - i);
        text(labels,
             layout.place_fixed(options.size / 2.0, baseline, "middle", CAPTION_SIZE, caption[i],
                                false),
             CAPTION_SIZE, caption[i]);
    }
    const char* const rim = "Rim: wavelengths toward the generator, clockwise from the short";
    text(labels, layout.place_fixed(8.0, 14.0, "start", LEGEND_SIZE, rim, false), LEGEND_SIZE, rim);
    labels += "</g>\n";
    const PlacedLabel legend = options.match != nullptr
                                   ? layout.place_fixed(8.0, 28.0, "start", LEGEND_SIZE,
                                                        match_legend(*options.match), false)
                                   : PlacedLabel{};
    append_grid_labels(labels, g, layout);
    append_wtg_scale_labels(labels, g, layout);
    append_point_labels(labels, g, line, layout);
    if (options.match != nullptr) {
        append_match_labels(labels, g, *options.match, legend, layout);
    }
    out += labels;
    out += "</svg>\n";
    return out;
}

} // namespace vantorel
