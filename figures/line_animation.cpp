#include "figures/line_animation.h"

#include "figures/text_append.h"
#include "platform/palette_rgb.h"
#include "platform/screen_state.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace vantorel {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEGREE = PI / 180.0;

// Colour numbers, as on the result screens.
constexpr int BLACK = 0;
constexpr int BLUE = 1;
constexpr int RED = 4;
constexpr int LIGHT_GREY = 7;
constexpr int DARK_GREY = 8;
constexpr int LIGHT_GREEN = 10;
constexpr int LIGHT_MAGENTA = 13;
constexpr int YELLOW = 14;
constexpr int WHITE = 15;

// Layout: the positions stand where the phasor screens put them, one
// drawing unit per unit of the analysis in both the arrows and the bands.
constexpr double FIRST_X = 110.0;
constexpr double EIGHTH = 60.0;
constexpr double PHASOR_Y = 84.0;
constexpr double VOLTAGE_Y = 222.0;
constexpr double CURRENT_OFFSET = 130.0;
constexpr double SCALE_BELOW = 84.0; // from the last band's axis to the scale's text
constexpr double SAMPLE_STEP = 4.0;  // drawing units between the points of a trace

const char* colour(int number) {
    static char text[16][8];
    if (text[number][0] == 0) {
        std::uint8_t rgb[3];
        palette_rgb(STARTUP_PALETTE[number], rgb);
        std::snprintf(text[number], sizeof text[number], "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    }
    return text[number];
}

void text(std::string* out, double x, double y, const char* anchor, int colour_number,
          const char* words) {
    append_format(*out, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" fill=\"%s\">%s</text>\n", x,
                  y, anchor, colour(colour_number), words);
}

void line(std::string* out, double x1, double y1, double x2, double y2, int colour_number,
          double width, const char* extra) {
    append_format(*out,
                  "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" "
                  "stroke-width=\"%g\"%s/>\n",
                  x1, y1, x2, y2, colour(colour_number), width, extra);
}

// Which quantity a trace follows along the line.
enum class Trace {
    V_INCIDENT,
    V_REFLECTED,
    V_TOTAL,
    V_ENVELOPE,
    I_INCIDENT,
    I_REFLECTED,
    I_TOTAL,
    I_ENVELOPE
};

double trace_value(const LineWaveSample& s, Trace trace) {
    switch (trace) {
    case Trace::V_INCIDENT:
        return s.v_incident;
    case Trace::V_REFLECTED:
        return s.v_reflected;
    case Trace::V_TOTAL:
        return s.v_total;
    case Trace::V_ENVELOPE:
        return s.v_envelope;
    case Trace::I_INCIDENT:
        return s.i_incident;
    case Trace::I_REFLECTED:
        return s.i_reflected;
    case Trace::I_TOTAL:
        return s.i_total;
    case Trace::I_ENVELOPE:
        return s.i_envelope;
    }
    return 0.0;
}

// Appends v with `decimals` (1 or 2) figures after the point: the traces'
// thousands of coordinates a frame, without the cost of printf.
void fixed(std::string* out, double v, int decimals) {
    const double scale = decimals == 1 ? 10.0 : 100.0;
    long n = std::lround(v * scale);
    if (n < 0) {
        out->push_back('-');
        n = -n;
    }
    char digits[24];
    int used = 0;
    for (int i = 0; i < decimals || n > 0 || i <= decimals; ++i) {
        if (i == decimals) {
            digits[used++] = '.';
        }
        digits[used++] = static_cast<char>('0' + n % 10);
        n /= 10;
        if (used >= 22) {
            break;
        }
    }
    while (used > 0) {
        out->push_back(digits[--used]);
    }
}

// A trace as a polyline through every SAMPLE_STEP units, the nine positions
// among its points; sign -1 mirrors it (the lower half of an envelope).
void trace(std::string* out, const char* id, std::complex<double> gamma, double t, Trace which,
           double offset, double sign, int colour_number, double width) {
    append_format(*out,
                  "<polyline id=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"%g\" points=\"",
                  id, colour(colour_number), width);
    const int steps = static_cast<int>(8.0 * EIGHTH / SAMPLE_STEP);
    for (int n = 0; n <= steps; ++n) {
        const double position = n * SAMPLE_STEP / EIGHTH;
        const double value = sign * trace_value(line_wave(gamma, position, t), which);
        if (n > 0) {
            out->push_back(' ');
        }
        fixed(out, line_animation_x(position), 1);
        out->push_back(',');
        fixed(out, line_animation_voltage_y(value) + offset, 2);
    }
    out->append("\"/>\n");
}

// The fixed parts of a band: envelope, axis and reference lines at the
// incident amplitude, with the screens' labels.
void band_background(std::string* out, std::complex<double> gamma, bool current) {
    const double offset = current ? CURRENT_OFFSET : 0.0;
    const double axis = VOLTAGE_Y + offset;
    const double right = line_animation_x(8);
    const double reference = LINE_WAVE_INCIDENT;
    const Trace envelope = current ? Trace::I_ENVELOPE : Trace::V_ENVELOPE;
    trace(out, current ? "i-envelope" : "v-envelope", gamma, 0, envelope, offset, 1, RED, 1);
    trace(out, current ? "i-envelope-lower" : "v-envelope-lower", gamma, 0, envelope, offset, -1,
          RED, 1);
    line(out, FIRST_X, axis, right, axis, BLUE, 1, "");
    line(out, FIRST_X, axis - reference, right, axis - reference, BLUE, 1, "");
    line(out, FIRST_X, axis + reference, right, axis + reference, BLUE, 1, "");
    text(out, FIRST_X - 5, axis - reference + 4, "end", BLUE, current ? "Ii+" : "Vi+");
    text(out, FIRST_X - 5, axis + reference + 4, "end", BLUE, current ? "Ii-" : "Vi-");
    text(out, 5, axis - 50, "start", LIGHT_GREEN, current ? "I incident" : "V incident");
    text(out, 5, axis - 36, "start", LIGHT_MAGENTA, current ? "I reflected" : "V reflected");
    text(out, 5, axis + 4, "start", YELLOW, current ? "I total" : "V total");
    text(out, 5, axis + 50, "start", RED, current ? "|I| envelope" : "VSWR");
}

// The moving parts of a band: the incident, reflected and total waves.
void band_waves(std::string* out, std::complex<double> gamma, double t, bool current) {
    const double offset = current ? CURRENT_OFFSET : 0.0;
    trace(out, current ? "i-incident" : "v-incident", gamma, t,
          current ? Trace::I_INCIDENT : Trace::V_INCIDENT, offset, 1, LIGHT_GREEN, 1);
    if (std::abs(gamma) > 0.0) {
        trace(out, current ? "i-reflected" : "v-reflected", gamma, t,
              current ? Trace::I_REFLECTED : Trace::V_REFLECTED, offset, 1, LIGHT_MAGENTA, 1);
    }
    trace(out, current ? "i-total" : "v-total", gamma, t, current ? Trace::I_TOTAL : Trace::V_TOTAL,
          offset, 1, YELLOW, 2.5);
}

// The total-voltage phasor at each position, turned by the time, with its
// projection on the real axis dropped from its tip and the same height
// marked on the wave below.
void phasors(std::string* out, std::complex<double> gamma, double t) {
    const std::complex<double> turn = std::polar(1.0, 2.0 * PI * t);
    for (int k = 0; k <= 8; ++k) {
        const std::complex<double> v = line_wave(gamma, k, 0).v_phasor * turn;
        const double x = line_animation_x(k);
        const double tip_x = x + v.real();
        const double tip_y = PHASOR_Y - v.imag();
        append_format(*out, "<g id=\"phasor-%d\" stroke=\"%s\" stroke-width=\"3\" fill=\"none\">",
                      k, colour(RED));
        append_format(*out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.2f\" y2=\"%.2f\"/>", x, PHASOR_Y,
                      tip_x, tip_y);
        const double length = std::abs(v);
        if (length > 0.5) {
            const double barb = length / 10 + 1 < 2 ? 2 : length / 10 + 1;
            const double angle = std::arg(v);
            const std::complex<double> b1 = std::polar(barb, angle + 150 * DEGREE);
            const std::complex<double> b2 = std::polar(barb, angle - 150 * DEGREE);
            append_format(*out, "<polyline points=\"%.2f,%.2f %.2f,%.2f %.2f,%.2f\"/>",
                          tip_x + b1.real(), tip_y - b1.imag(), tip_x, tip_y, tip_x + b2.real(),
                          tip_y - b2.imag());
        }
        append_format(*out,
                      "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.1f\" stroke-width=\"1\" "
                      "stroke-dasharray=\"2 2\"/></g>\n",
                      tip_x, tip_y, tip_x, PHASOR_Y);
        append_format(*out, "<circle cx=\"%.2f\" cy=\"%.1f\" r=\"2.5\" fill=\"%s\"/>", tip_x,
                      PHASOR_Y, colour(RED));
        append_format(*out,
                      "<circle id=\"height-%d\" cx=\"%.1f\" cy=\"%.2f\" r=\"2.5\" fill=\"%s\"/>\n",
                      k, x, line_animation_voltage_y(v.real()), colour(RED));
    }
}

void scale(std::string* out, double y) {
    for (int k = 0; k < 8; ++k) {
        const double x = line_animation_x(k + 0.5);
        text(out, x, y, "middle", LIGHT_GREY, "1/8");
        line(out, x - 12, y - 4, x - 27, y - 4, LIGHT_GREY, 1, "");
        line(out, x + 12, y - 4, x + 27, y - 4, LIGHT_GREY, 1, "");
        append_format(*out,
                      "<path d=\"M%.1f %.1fl3 -2M%.1f %.1fl3 2M%.1f %.1fl-3 -2M%.1f %.1fl-3 2\" "
                      "stroke=\"%s\"/>\n",
                      x - 27, y - 4, x - 27, y - 4, x + 27, y - 4, x + 27, y - 4,
                      colour(LIGHT_GREY));
    }
}

} // namespace

LineWaveSample line_wave(std::complex<double> gamma, double position, double t) {
    // Incident: 90 - 45 p degrees; reflected: gamma times the incident wave
    // at the load (90 - 360 degrees), turned back 45 degrees per eighth
    // from the load: 90 + 45 p degrees in all.
    const std::complex<double> incident =
        std::polar(LINE_WAVE_INCIDENT, (90.0 - 45.0 * position) * DEGREE);
    const std::complex<double> reflected =
        gamma * std::polar(LINE_WAVE_INCIDENT, (90.0 + 45.0 * position) * DEGREE);
    const std::complex<double> now = std::polar(1.0, 2.0 * PI * t);
    LineWaveSample s{};
    s.v_phasor = incident + reflected;
    s.v_incident = (incident * now).real();
    s.v_reflected = (reflected * now).real();
    s.v_total = (s.v_phasor * now).real();
    s.i_incident = s.v_incident;
    s.i_reflected = s.v_reflected;
    s.i_total = ((incident - reflected) * now).real();
    s.v_envelope = std::abs(s.v_phasor);
    s.i_envelope = std::abs(incident - reflected);
    return s;
}

int line_animation_height(const LineAnimationLayout& layout) {
    return static_cast<int>(VOLTAGE_Y + (layout.current ? CURRENT_OFFSET : 0.0) + SCALE_BELOW + 8);
}

double line_animation_x(double position) {
    return FIRST_X + EIGHTH * position;
}
double line_animation_voltage_y(double height) {
    return VOLTAGE_Y - height;
}
double line_animation_current_offset() {
    return CURRENT_OFFSET;
}

std::string line_animation_background(std::complex<double> gamma,
                                      const LineAnimationLayout& layout) {
    const int height = line_animation_height(layout);
    std::string out;
    out.reserve(layout.current ? 12000 : 7000);
    append_format(out,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"12\"%s>\n",
                  LINE_ANIMATION_WIDTH, height, LINE_ANIMATION_WIDTH, height,
                  layout.antialias ? "" : " shape-rendering=\"crispEdges\"");
    append_format(out, "<rect width=\"100%%\" height=\"100%%\" fill=\"%s\"/>\n", colour(BLACK));
    for (int k = 0; k <= 8; ++k) {
        const double x = line_animation_x(k);
        line(&out, x, 20, x, height - 8, DARK_GREY, 1, " stroke-dasharray=\"2 2\"");
        const char number[2] = {static_cast<char>('0' + k), 0};
        text(&out, x, 14, "middle", LIGHT_GREY, number);
    }
    text(&out, 5, 14, "start", WHITE, "Generator");
    text(&out, LINE_ANIMATION_WIDTH - 5, 14, "end", WHITE, "Load");
    band_background(&out, gamma, false);
    if (layout.current) {
        band_background(&out, gamma, true);
    }
    line(&out, FIRST_X, PHASOR_Y, line_animation_x(8), PHASOR_Y, LIGHT_GREY, 3,
         " stroke-dasharray=\"1 1\"");
    text(&out, 5, PHASOR_Y + 4, "start", WHITE, "V total");
    scale(&out, height - 10);
    out.append("</svg>\n");
    return out;
}

std::string line_animation_moving(std::complex<double> gamma, double t,
                                  const LineAnimationLayout& layout) {
    std::string out;
    out.reserve(layout.current ? 14000 : 8000);
    band_waves(&out, gamma, t, false);
    if (layout.current) {
        band_waves(&out, gamma, t, true);
    }
    phasors(&out, gamma, t);
    return out;
}

std::string line_animation_svg(std::complex<double> gamma, double t,
                               const LineAnimationLayout& layout) {
    std::string out = line_animation_background(gamma, layout);
    out.insert(out.size() - std::strlen("</svg>\n"), line_animation_moving(gamma, t, layout));
    return out;
}

} // namespace vantorel
