#include "figures/smith_chart.h"

#include "figures/text_append.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace vantorel {

namespace {

constexpr double GRID_VALUES[] = {0.2, 0.5, 1.0, 2.0, 5.0}; // r and |x| of the drawn circles
constexpr const char* GRID_COLOUR = "#6b7580"; // 4.7:1 on the white, as every line and text
constexpr const char* RIM_COLOUR = "#2b2f33";
constexpr const char* TEXT_COLOUR = "#2b2f33";
constexpr const char* POINT_COLOUR = "#c62828";
constexpr const char* VSWR_COLOUR = "#1565c0";
constexpr double POINT_RADIUS = 4.5;
constexpr const char* SCALE_COLOUR = "#5f6b77";
constexpr const char* MATCH_COLOUR = "#2e7d32";
constexpr double PI = std::numbers::pi;

// What the chart's text takes up, so that no label is put over another: a
// box from each text's size, its anchor and the widest glyphs of the font
// (digits and most letters of DejaVu Sans are under 0.64 em).
struct TextBox {
    double left, top, right, bottom;
};
constexpr double GLYPH_EM = 0.64;
std::vector<TextBox> taken; // the chart being drawn; cleared for each

std::size_t glyphs(const char* text) {
    std::size_t count = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        count += (static_cast<unsigned char>(*c) & 0xc0) != 0x80 ? 1 : 0; // UTF-8 lead bytes
    }
    return count;
}

TextBox text_box(double x, double y, const char* anchor, const char* size, const char* content) {
    const double em = std::atof(size);
    const double width = GLYPH_EM * em * static_cast<double>(glyphs(content));
    const double left = anchor[0] == 's' ? x : (anchor[0] == 'e' ? x - width : x - width / 2.0);
    return TextBox{left - 1.0, y - 0.8 * em - 1.0, left + width + 1.0, y + 0.25 * em + 1.0};
}

bool overlaps(const TextBox& a, const TextBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool free_box(const TextBox& box) {
    for (const TextBox& other : taken) {
        if (overlaps(box, other)) {
            return false;
        }
    }
    return true;
}

// A marker that labels keep clear of.
void take_marker(double x, double y, double radius) {
    taken.push_back(TextBox{x - radius, y - radius, x + radius, y + radius});
}

void text(std::string& out, double x, double y, const char* anchor, const char* size,
          const char* content) {
    taken.push_back(text_box(x, y, anchor, size, content));
    append_format(out,
                  "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" font-size=\"%s\">%s</text>\n", x,
                  y, anchor, size, content);
}

// Where text beside a point goes in direction (dx, dy), gap away.
void beside(double x, double y, double dx, double dy, double gap, const char* size, double* tx,
            double* ty, const char** anchor) {
    *anchor = dx > 0.35 ? "start" : (dx < -0.35 ? "end" : "middle");
    // Text sits on its baseline: lift it by a third of its height when centred.
    const double em = std::atof(size);
    *tx = x + gap * dx;
    *ty = y + gap * dy + em / 3.0 + em / 3.0 * dy;
}

// Text placed just beside a point: away from the chart's centre, or toward
// it for a point near the rim, where the rim's own labels are. With
// `avoid`, the first place clear of the text already drawn, turning round
// the point and then further out.
void label_beside(std::string& out, const SmithGeometry& g, double x, double y, double gap,
                  const char* size, const char* content, bool inward_near_rim, bool avoid = false) {
    double dx = x - g.cx;
    double dy = y - g.cy;
    const double length = std::hypot(dx, dy);
    if (length < 1e-9) {
        dx = -0.7071; // the centre: up and to the left, clear of the axis values
        dy = -0.7071;
    } else {
        const double away = inward_near_rim && length > 0.75 * g.radius ? -1.0 : 1.0;
        dx = away * dx / length;
        dy = away * dy / length;
    }
    double tx = 0.0;
    double ty = 0.0;
    const char* anchor = "middle";
    beside(x, y, dx, dy, gap, size, &tx, &ty, &anchor);
    for (int ring = 0; avoid && ring < 6; ++ring) {
        bool placed = false;
        for (int step = 0; step < 12 && !placed; ++step) {
            // 0, +30, -30, +60, -60 ... degrees from the preferred side.
            const int sixths = (step + 1) / 2;
            const double turn = (step % 2 == 0 ? 1.0 : -1.0) * sixths * PI / 6.0;
            const double cx = dx * std::cos(turn) - dy * std::sin(turn);
            const double cy = dx * std::sin(turn) + dy * std::cos(turn);
            beside(x, y, cx, cy, gap + 8.0 * ring, size, &tx, &ty, &anchor);
            placed = free_box(text_box(tx, ty, anchor, size, content));
        }
        if (placed) {
            break;
        }
    }
    text(out, tx, ty, anchor, size, content);
}

// A number as a label: whole numbers without a point, others to four digits.
void number_text(char* out, std::size_t size, double value) {
    std::snprintf(out, size, "%.4g", value);
}

void append_grid(std::string& out, const SmithGeometry& g) {
    append_format(out,
                  "<defs><clipPath id=\"inside\"><circle cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\"/>"
                  "</clipPath></defs>\n",
                  g.cx, g.cy, g.radius);
    append_format(out,
                  "<g id=\"grid\" fill=\"none\" stroke=\"%s\" stroke-width=\"1\" "
                  "clip-path=\"url(#inside)\">\n",
                  GRID_COLOUR);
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
        g.cx, g.cy, g.radius, RIM_COLOUR);
}

void append_grid_labels(std::string& out, const SmithGeometry& g) {
    append_format(out, "<g id=\"labels\" fill=\"%s\">\n", TEXT_COLOUR);
    char value[32];
    for (const double r : GRID_VALUES) {
        // Where the resistance circle meets the real axis: G = (r - 1) / (r + 1).
        number_text(value, sizeof value, r);
        text(out, g.cx + g.radius * (r - 1.0) / (r + 1.0) + 2.0, g.cy - 4.0, "start", "10", value);
    }
    for (const double x : GRID_VALUES) {
        for (const double sign : {1.0, -1.0}) {
            // Where the reactance circle meets the rim: G = (jx - 1) / (jx + 1).
            const std::complex<double> z{0.0, sign * x};
            const std::complex<double> gamma = (z - 1.0) / (z + 1.0);
            double px = 0.0;
            double py = 0.0;
            smith_point(g, gamma, &px, &py);
            char content[40];
            std::snprintf(content, sizeof content, "%sj%.4g", sign < 0 ? "\xe2\x88\x92" : "+", x);
            label_beside(out, g, px, py, 6.0, "10", content, false);
        }
    }
    // The axes: resistance along the real axis from a short to an open,
    // inductive reactance above it and capacitive below.
    text(out, g.cx - g.radius - 6.0, g.cy + 4.0, "end", "11", "short");
    text(out, g.cx + g.radius + 6.0, g.cy + 4.0, "start", "11", "open");
    text(out, g.cx - 0.5 * g.radius, g.cy + 16.0, "middle", "11", "r = R / Z0");
    text(out, g.cx, g.cy - g.radius - 22.0, "middle", "11", "+jx = +jX / Z0, inductive");
    text(out, g.cx, g.cy + g.radius + 30.0, "middle", "11", "\xe2\x88\x92jx, capacitive");
    out += "</g>\n";
}

// Positions a quarter wavelength apart share a point: 0, 4 and 8 (the load),
// then 1 and 5, 2 and 6, 3 and 7.
void append_point_labels(std::string& out, const SmithGeometry& g, const ExactLine& line) {
    append_format(out, "<g id=\"point-labels\" fill=\"%s\" font-weight=\"bold\">\n", POINT_COLOUR);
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
        label_beside(out, g, x, y, 10.0, "12", content, true, true);
    }
    out += "</g>\n";
}

// Wavelengths toward the generator around the rim: 0 at the short, a half
// wavelength a whole turn clockwise, a tick each hundredth and a value each
// twentieth inside the rim.
void append_wtg_scale(std::string& out, const SmithGeometry& g, bool labels) {
    append_format(out, "<g id=\"wtg-scale\" fill=\"%s\" stroke=\"none\">\n", SCALE_COLOUR);
    append_format(out, "<path stroke=\"%s\" stroke-width=\"1\" d=\"", SCALE_COLOUR);
    for (int i = 0; i < 50; ++i) {
        const double angle = PI - 4.0 * PI * i / 100.0;
        const double inner = g.radius - (i % 5 == 0 ? 8.0 : 4.0);
        append_format(out, "M%.2f %.2fL%.2f %.2f", g.cx + g.radius * std::cos(angle),
                      g.cy - g.radius * std::sin(angle), g.cx + inner * std::cos(angle),
                      g.cy - inner * std::sin(angle));
    }
    out += "\"/>\n";
    if (labels) {
        for (int i = 0; i < 10; ++i) {
            const double angle = PI - 4.0 * PI * i / 20.0;
            const double at = g.radius - 24.0; // clear of a point on the rim
            char value[8];
            std::snprintf(value, sizeof value, i == 0 ? "0" : "%.2f", i / 20.0);
            text(out, g.cx + at * std::cos(angle), g.cy - at * std::sin(angle) + 3.0, "middle", "8",
                 value);
        }
        text(out, 8.0, 14.0, "start", "10",
             "Rim: wavelengths toward the generator, clockwise from the short");
    }
    out += "</g>\n";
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
    switch (match.kind) {
    case MatchKind::SERIES_STUB:
        return "Series stub: z toward the generator to r = 1, the stub to the centre";
    case MatchKind::QUARTER_WAVE:
        return "Quarter-wave: z toward the generator to the real axis, the section to Z0";
    default:
        return "Shunt stub: y = 1/z (read as g + jb) toward the generator to g = 1, the stub to "
               "the centre";
    }
}

// The match over the chart: for a stub the circle where the real part is 1,
// and for each solution the turn toward the generator on the VSWR circle to
// the solution and then the stub's (or the section's) move to the centre.
void append_match(std::string& out, const SmithGeometry& g, const LineMatch& match, bool labels) {
    if (labels) {
        append_format(out, "<g id=\"match-legend\" fill=\"%s\">\n", MATCH_COLOUR);
        text(out, 8.0, 28.0, "start", "10", match_legend(match));
        out += "</g>\n";
    }
    if (match.outcome != MatchOutcome::SOLVED) {
        return;
    }
    const bool shunt = match.kind == MatchKind::SHUNT_STUB;
    const bool quarter = match.kind == MatchKind::QUARTER_WAVE;
    // A shunt stub works on admittances: y = 1/z lies opposite z, and the
    // same grid then reads g + jb.
    const double side = shunt ? -1.0 : 1.0;
    const std::complex<double> start = side * match.gamma;
    double x = 0.0;
    double y = 0.0;
    append_format(out, "<g id=\"match\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\">\n",
                  MATCH_COLOUR);
    if (!quarter) {
        append_format(out,
                      "<circle id=\"match-unit-circle\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\" "
                      "stroke-dasharray=\"3 3\"/>\n",
                      g.cx + 0.5 * g.radius, g.cy, 0.5 * g.radius);
    }
    if (shunt) {
        double lx = 0.0;
        double ly = 0.0;
        smith_point(g, match.gamma, &lx, &ly);
        smith_point(g, start, &x, &y);
        append_format(out,
                      "<line id=\"match-invert\" x1=\"%.3f\" y1=\"%.3f\" x2=\"%.3f\" y2=\"%.3f\" "
                      "stroke-width=\"1\" stroke-dasharray=\"2 3\"/>\n",
                      lx, ly, x, y);
        append_format(out, "<circle id=\"match-admittance\" cx=\"%.3f\" cy=\"%.3f\" r=\"6\"/>\n", x,
                      y);
        take_marker(x, y, 6.0);
    }
    for (int s = 0; s < MATCH_SOLUTIONS; ++s) {
        const double distance = quarter ? match.sections[s].distance : match.stubs[s].distance;
        const std::complex<double> end =
            side * (quarter ? match.sections[s].gamma : match.stubs[s].gamma);
        smith_point(g, start, &x, &y);
        append_format(out, "<path id=\"match-path-%d\" d=\"M%.3f %.3f", s + 1, x, y);
        // Toward the generator is clockwise, 720 degrees per wavelength.
        append_arc(out, g, match.gamma_magnitude, distance > 0.25, true, end);
        if (quarter) {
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
                      s + 1, x, y, MATCH_COLOUR);
        take_marker(x, y, 4.0);
    }
    out += "</g>\n";
    if (!labels) {
        return;
    }
    append_format(out,
                  "<g id=\"match-labels\" fill=\"%s\" font-weight=\"bold\" stroke=\"#ffffff\" "
                  "stroke-width=\"3\" paint-order=\"stroke\">\n",
                  MATCH_COLOUR);
    if (shunt) {
        smith_point(g, start, &x, &y);
        label_beside(out, g, x, y, 10.0, "12", "y load", true, true);
    }
    for (int s = 0; s < MATCH_SOLUTIONS; ++s) {
        const double distance = quarter ? match.sections[s].distance : match.stubs[s].distance;
        const std::complex<double> end =
            side * (quarter ? match.sections[s].gamma : match.stubs[s].gamma);
        smith_point(g, end, &x, &y);
        char content[48];
        std::snprintf(content, sizeof content, "%d: d = %.4f \xce\xbb", s + 1, distance);
        label_beside(out, g, x, y, 9.0, "11", content, true, true);
    }
    out += "</g>\n";
}

void append_caption(std::string& out, const SmithOptions& options, const ExactLine& line) {
    char load[80];
    if (line.load_kind == LOAD_OPEN) {
        std::snprintf(load, sizeof load, "open");
    } else if (line.load_kind == LOAD_SHORT) {
        std::snprintf(load, sizeof load, "short");
    } else {
        std::snprintf(load, sizeof load, "%.10g %s j%.10g \xce\xa9", line.load.real(),
                      line.load.imag() < 0 ? "\xe2\x88\x92" : "+", std::fabs(line.load.imag()));
    }
    char vswr[32];
    if (std::isinf(line.vswr)) {
        std::snprintf(vswr, sizeof vswr, "infinite");
    } else {
        std::snprintf(vswr, sizeof vswr, "%.3f", line.vswr);
    }
    char caption[200];
    std::snprintf(caption, sizeof caption,
                  "Z0 = %.10g \xce\xa9, load %s: |\xce\x93| = %.4f at %.2f\xc2\xb0, VSWR %s",
                  line.z0, load, line.gamma_magnitude, line.gamma_angle, vswr);
    append_format(out, "<g fill=\"%s\">\n", TEXT_COLOUR);
    text(out, options.size / 2.0, options.size - 8.0, "middle", "12", caption);
    out += "</g>\n";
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

std::string smith_chart_svg(const ExactLine& line, const SmithOptions& options) {
    const SmithGeometry g = smith_geometry(options);
    std::string out;
    out.reserve(8192);
    append_format(out,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "viewBox=\"0 0 %d %d\" font-family=\"DejaVu Sans, sans-serif\">\n",
                  options.size * options.scale, options.size * options.scale, options.size,
                  options.size);
    out += "<title>Smith chart of the line: the load and the nine points</title>\n";
    append_format(out, "<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n", options.size,
                  options.size);
    taken.clear();
    append_grid(out, g);
    if (options.labels) {
        append_grid_labels(out, g);
        append_caption(out, options, line);
    }
    append_wtg_scale(out, g, options.labels);
    // All points of a lossless line lie on one circle of radius |G|.
    append_format(
        out,
        "<circle id=\"vswr-circle\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\" fill=\"none\" stroke=\"%s\" "
        "stroke-width=\"2\" stroke-dasharray=\"7 4\"/>\n",
        g.cx, g.cy, g.radius * line.gamma_magnitude, VSWR_COLOUR);
    double x = 0.0;
    double y = 0.0;
    smith_point(g, line.gamma, &x, &y);
    append_format(out,
                  "<circle id=\"load\" cx=\"%.3f\" cy=\"%.3f\" r=\"9\" fill=\"none\" stroke=\"%s\" "
                  "stroke-width=\"2\"/>\n",
                  x, y, POINT_COLOUR);
    take_marker(x, y, 9.0);
    append_format(out, "<g id=\"points\" fill=\"%s\" stroke=\"#ffffff\" stroke-width=\"1\">\n",
                  POINT_COLOUR);
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        smith_point(g, line.position_gamma[k], &x, &y);
        append_format(out, "<circle id=\"position-%d\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.1f\"/>\n", k,
                      x, y, POINT_RADIUS);
        take_marker(x, y, POINT_RADIUS);
    }
    out += "</g>\n";
    if (options.match != nullptr) {
        append_match(out, g, *options.match, options.labels);
    }
    if (options.labels) {
        append_point_labels(out, g, line);
    }
    out += "</svg>\n";
    return out;
}

} // namespace vantorel
