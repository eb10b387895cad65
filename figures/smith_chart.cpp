#include "figures/smith_chart.h"

#include "figures/text_append.h"

#include <cmath>
#include <cstdio>

namespace vantorel {

namespace {

constexpr double GRID_VALUES[] = {0.2, 0.5, 1.0, 2.0, 5.0}; // r and |x| of the drawn circles
constexpr const char* GRID_COLOUR = "#6b7580"; // 4.7:1 on the white, as every line and text
constexpr const char* RIM_COLOUR = "#2b2f33";
constexpr const char* TEXT_COLOUR = "#2b2f33";
constexpr const char* POINT_COLOUR = "#c62828";
constexpr const char* VSWR_COLOUR = "#1565c0";
constexpr double POINT_RADIUS = 4.5;

void text(std::string& out, double x, double y, const char* anchor, const char* size,
          const char* content) {
    append_format(out,
                  "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" font-size=\"%s\">%s</text>\n", x,
                  y, anchor, size, content);
}

// Text placed just beside a point: away from the chart's centre, or toward
// it for a point near the rim, where the rim's own labels are.
void label_beside(std::string& out, const SmithGeometry& g, double x, double y, double gap,
                  const char* size, const char* content, bool inward_near_rim) {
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
    const char* anchor = dx > 0.35 ? "start" : (dx < -0.35 ? "end" : "middle");
    // Text sits on its baseline: lift it by a third of its height when centred.
    text(out, x + gap * dx, y + gap * dy + 4.0 + 4.0 * dy, anchor, size, content);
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
        label_beside(out, g, x, y, 10.0, "12", content, true);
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
    append_grid(out, g);
    if (options.labels) {
        append_grid_labels(out, g);
    }
    // All points of a lossless line lie on one circle of radius |G|.
    append_format(
        out,
        "<circle id=\"vswr\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\" fill=\"none\" stroke=\"%s\" "
        "stroke-width=\"2\" stroke-dasharray=\"7 4\"/>\n",
        g.cx, g.cy, g.radius * line.gamma_magnitude, VSWR_COLOUR);
    double x = 0.0;
    double y = 0.0;
    smith_point(g, line.gamma, &x, &y);
    append_format(out,
                  "<circle id=\"load\" cx=\"%.3f\" cy=\"%.3f\" r=\"9\" fill=\"none\" stroke=\"%s\" "
                  "stroke-width=\"2\"/>\n",
                  x, y, POINT_COLOUR);
    append_format(out, "<g id=\"points\" fill=\"%s\" stroke=\"#ffffff\" stroke-width=\"1\">\n",
                  POINT_COLOUR);
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        smith_point(g, line.position_gamma[k], &x, &y);
        append_format(out, "<circle id=\"position-%d\" cx=\"%.3f\" cy=\"%.3f\" r=\"%.1f\"/>\n", k,
                      x, y, POINT_RADIUS);
    }
    out += "</g>\n";
    if (options.labels) {
        append_point_labels(out, g, line);
        append_caption(out, options, line);
    }
    out += "</svg>\n";
    return out;
}

} // namespace vantorel
