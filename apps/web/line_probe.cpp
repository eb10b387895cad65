// A module of its own for the page's probe: the exact line at any distance
// from the load (model/line_point), and where that point sits on the panel's
// Smith chart and on the moving line, by the shared figures' own geometry.
// The page never works a figure out itself; it calls these and reads JSON.
//
//   probe_line(z0, load)   the line to probe; load as the panel writes it
//                          (figures/load_notation). Returns 1, or 0 for a
//                          load it cannot read.
//   probe_at(d)            {"d","v":[size,angle],"i":[size,angle],
//                           "z":[r,x] or null (infinite),"gamma":[size,angle],
//                           "toward_generator": reading or null (matched),
//                           "chart":[x,y] (the panel chart's units),
//                           "line":[x,v,i] (the moving line's units: the
//                           position, and the heights of the voltage's and
//                           the current's envelopes above their axes)}
//                          sizes relative to the incident wave, angles in
//                          degrees, impedance in ohms.
//   probe_from_chart(x, y, near)  the distance, 0 to 1 wavelength, whose
//                          chart point lies in the direction of (x, y) from the
//                          chart's centre, of the two the nearest to `near`.
//   probe_from_line(x)     the distance, 0 to 1, at x along the moving line.
//   probe_chart_size()     the panel chart's width and height, in its units.
//   probe_voltage(n)       [|V| at n + 1 points evenly from the load to one
//                          wavelength away], relative to the incident wave.
//   probe_extremes()       {"minima":[d, ...],"maxima":[d, ...]}: where |V|
//                          is least and greatest within one wavelength of
//                          the load (none on a matched line or a full
//                          reflection's zeros), in wavelengths.
#include "figures/line_animation.h"
#include "figures/load_notation.h"
#include "figures/smith_chart.h"
#include "model/exact_line.h"
#include "model/line_point.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

using namespace vantorel;

ExactLine line = exact_line(50, Load{LOAD_USER, 50, 0});
std::string json;

void add(const char* format, double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, format, value);
    json += buffer;
}

// A finite number to 12 significant digits, or null.
void number(double value) {
    if (std::isfinite(value)) {
        add("%.12g", value + 0.0);
    } else {
        json += "null";
    }
}

void pair(double a, double b) {
    json += "[";
    number(a);
    json += ",";
    number(b);
    json += "]";
}

double clamp_distance(double d) {
    return d < 0.0 ? 0.0 : d > 1.0 ? 1.0 : d;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int probe_line(double z0, const char* load) {
    const ParsedLoad parsed = parse_load(load);
    if (!parsed.ok || !(z0 > 0.0)) {
        return 0;
    }
    line = exact_line(z0, parsed.load);
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE int probe_chart_size() {
    return SmithOptions{}.size;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* probe_at(double d) {
    if (!valid_line_distance(d)) {
        d = 0.0;
    }
    const LinePoint point = line_point(line, d);
    json = "{\"d\":";
    number(d);
    json += ",\"v\":";
    pair(point.voltage_magnitude, point.voltage_angle);
    json += ",\"i\":";
    pair(point.current_magnitude, point.current_angle);
    json += ",\"z\":";
    if (point.impedance_infinite) {
        json += "null";
    } else {
        const std::complex<double> z = point.impedance;
        const double noise = std::abs(z) * 1e-13; // parts below it are rounding
        pair(std::fabs(z.real()) < noise ? 0.0 : z.real(),
             std::fabs(z.imag()) < noise ? 0.0 : z.imag());
    }
    json += ",\"gamma\":";
    pair(point.gamma_magnitude, point.gamma_angle);
    json += ",\"toward_generator\":";
    if (point.has_toward_generator) {
        number(point.toward_generator);
    } else {
        json += "null";
    }
    double x = 0.0;
    double y = 0.0;
    smith_point(smith_geometry(SmithOptions{}), point.gamma, &x, &y);
    json += ",\"chart\":";
    pair(x, y);
    // Positions run from 0, a wavelength from the load, to 8 at the load;
    // the envelope is |V| at the incident wave's height.
    const double position = 8.0 * (1.0 - clamp_distance(d));
    json += ",\"line\":[";
    number(line_animation_x(position));
    json += ",";
    number(LINE_WAVE_INCIDENT * point.voltage_magnitude);
    json += ",";
    number(LINE_WAVE_INCIDENT * point.current_magnitude);
    json += "]}";
    return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE double probe_from_chart(double x, double y, double near) {
    const SmithGeometry geometry = smith_geometry(SmithOptions{});
    const double degrees = std::atan2(geometry.cy - y, x - geometry.cx) * 180.0 / std::numbers::pi;
    const double first = line_distance_at_gamma_angle(line, degrees);
    // The same chart point recurs each half wavelength: 0 to 1 holds two (or
    // three, with 1 itself when the first is 0).
    double best = first;
    for (const double d : {first + 0.5, first + 1.0}) {
        if (d <= 1.0 && std::fabs(d - near) < std::fabs(best - near)) {
            best = d;
        }
    }
    return best;
}

extern "C" EMSCRIPTEN_KEEPALIVE double probe_from_line(double x) {
    const double position =
        (x - line_animation_x(0)) / (line_animation_x(8) - line_animation_x(0)) * 8.0;
    return clamp_distance(1.0 - position / 8.0);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* probe_voltage(int n) {
    if (n < 1) {
        n = 1;
    }
    json = "[";
    for (int k = 0; k <= n; ++k) {
        json += k == 0 ? "" : ",";
        number(line_point(line, static_cast<double>(k) / n).voltage_magnitude);
    }
    json += "]";
    return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* probe_extremes() {
    json = "{\"minima\":[";
    for (int pass = 0; pass < 2; ++pass) {
        const double* at = pass == 0 ? line.voltage_minima : line.voltage_maxima;
        const int count = pass == 0 ? line.minima_count : line.maxima_count;
        bool first = true;
        for (int i = 0; i < count; ++i) {
            if (at[i] >= 0.0 && at[i] <= 1.0) {
                json += first ? "" : ",";
                number(at[i]);
                first = false;
            }
        }
        json += pass == 0 ? "],\"maxima\":[" : "]}";
    }
    return json.c_str();
}
