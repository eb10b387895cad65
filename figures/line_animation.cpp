#include "figures/line_animation.h"

#include "figures/text_append.h"
#include "platform/palette.h"
#include "platform/palette_projector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace vantorel {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEGREE = PI / 180.0;

// Colour numbers of the result screens' palette (platform/palette.h). Every
// mark stands at least 4.5:1 against the black it is drawn on.
using namespace colour;

// Layout: the positions stand where the phasor screens put them, one
// drawing unit per unit of the analysis in both the arrows and the bands.
constexpr double FIRST_X = 110.0;
constexpr double EIGHTH = 60.0;
constexpr double SAMPLE_STEP = 4.0; // drawing units between the points of a trace
// The largest height a wave or phasor reaches: the incident amplitude twice
// (a total reflection), and a little room.
constexpr double REACH = 2 * LINE_WAVE_INCIDENT + 2;

// The side-by-side layout's rows, at its 12-unit text.
constexpr double PHASOR_Y = 84.0;
constexpr double VOLTAGE_Y = 222.0;
constexpr double CURRENT_OFFSET = 130.0;
constexpr double SCALE_BELOW = 84.0; // from the last band's axis to the scale's text

// Where each row of a layout lies.
struct Rows {
    double header;           // baseline of "Generator" and "Load"
    double numbers;          // baseline of the position numbers
    double phasor_legend;    // baseline of the phasor row's label (stacked only)
    double phasor;           // axis of the phasors
    double legend[2];        // baseline of the voltage and current bands' labels (stacked only)
    double legend_second[2]; // baseline of their second row, where they take two (else 0)
    double axis[2];          // axis of the voltage and current bands
    double scale;            // baseline of the eighth-wavelength scale
    double match_label;      // baseline of the stub's or section's name (a match only)
    double marks_top;        // where the position lines, the stub and the section begin
    // Rows of text across the positions (the stacked legends, the scale),
    // which the lines down the figure break for: top and bottom of each.
    double band[3][2];
    int bands;
    double height;
};

double text_width(const char* words, double font_size);

// A band's labels, in the order its legend row gives them.
struct BandLabels {
    const char* incident;
    const char* reflected;
    const char* total;
    const char* bound;
};
BandLabels band_labels(bool current) {
    return current ? BandLabels{"I incident", "I reflected", "I total", "|I| envelope"}
                   : BandLabels{"V incident", "V reflected", "V total", "VSWR"};
}

// Whether the stacked legends take two rows each: one row of the widest
// band's four labels would run past the figure's right edge.
bool legends_split(const LineAnimationLayout& layout) {
    const double f = layout.font_size;
    const BandLabels l = band_labels(layout.current);
    const double across = text_width(l.incident, f) + text_width(l.reflected, f) +
                          text_width(l.total, f) + text_width(l.bound, f) + 3 * 0.9 * f;
    return 5 + across > LINE_ANIMATION_WIDTH - 5;
}

// A row of text at `baseline` in the bands the lines down the figure skip.
void add_band(Rows* r, double baseline, double font_size) {
    r->band[r->bands][0] = baseline - 0.8 * font_size - 2;
    r->band[r->bands][1] = baseline + 0.3 * font_size + 2;
    ++r->bands;
}

Rows rows_of(const LineAnimationLayout& layout) {
    Rows r{};
    const double f = layout.font_size;
    // A match names its stub or section in a row under the numbers, which
    // the position lines and the match's own lines begin below.
    const bool matched = layout.match.kind != LineWaveMatch::Kind::NONE;
    if (!layout.stacked) {
        r.header = r.numbers = 14;
        const double shift = matched ? f : 0.0;
        r.match_label = r.numbers + f + 4;
        r.marks_top = matched ? r.match_label + 0.3 * f + 3 : r.numbers + 6;
        r.phasor = PHASOR_Y + shift;
        r.axis[0] = VOLTAGE_Y + shift;
        r.axis[1] = VOLTAGE_Y + CURRENT_OFFSET + shift;
        const double last = layout.current ? r.axis[1] : r.axis[0];
        r.scale = last + SCALE_BELOW - 2;
        r.height = last + SCALE_BELOW + 8;
        add_band(&r, r.scale, f);
        return r;
    }
    const double gap = 0.4 * f;
    const double descent = 0.3 * f;
    r.header = f + 2;
    r.numbers = r.header + f + gap;
    r.phasor_legend = r.numbers + f + gap;
    r.match_label = r.phasor_legend;
    r.marks_top = matched ? r.match_label + descent + 3 : r.numbers + 6;
    r.phasor = r.phasor_legend + descent + REACH;
    const bool split = legends_split(layout);
    const int bands = layout.current ? 2 : 1;
    double above = r.phasor;
    for (int b = 0; b < bands; ++b) {
        r.legend[b] = above + REACH + f;
        double legend_end = r.legend[b];
        if (split) {
            r.legend_second[b] = r.legend[b] + f + gap;
            legend_end = r.legend_second[b];
        }
        r.axis[b] = legend_end + descent + REACH;
        above = r.axis[b];
    }
    r.scale = above + REACH + f + gap;
    r.height = std::ceil(r.scale + descent + 6);
    // The lines down the figure break once for a legend's two rows.
    for (int b = 0; b < bands; ++b) {
        add_band(&r, r.legend[b], f);
        if (split) {
            r.band[r.bands - 1][1] = r.legend_second[b] + 0.3 * f + 2;
        }
    }
    add_band(&r, r.scale, f);
    return r;
}

// About how wide a text is in a sans-serif face, in units: generous, so that
// labels laid side by side do not meet.
double text_width(const char* words, double font_size) {
    double em = 0;
    for (const char* c = words; *c != 0; ++c) {
        if (*c == ' ' || *c == '|') {
            em += 0.36;
        } else if (*c >= 'A' && *c <= 'Z') {
            em += 0.74;
        } else if (*c >= '0' && *c <= '9') {
            em += 0.64;
        } else {
            em += 0.62;
        }
    }
    return em * font_size;
}

FigureMark mark(FigureMark::Kind kind, int colour_number, double width,
                std::initializer_list<double> points) {
    FigureMark m;
    m.kind = kind;
    m.colour = colour_number;
    m.width = width;
    m.points = points;
    return m;
}

void text(FigureMarks* out, double x, double y, const char* anchor, int colour_number,
          const char* words) {
    FigureMark m = mark(FigureMark::Kind::TEXT, colour_number, 0, {x, y});
    m.anchor = anchor;
    m.text = words;
    out->push_back(std::move(m));
}

void line(FigureMarks* out, double x1, double y1, double x2, double y2, int colour_number,
          double width, double dash = 0) {
    FigureMark m = mark(FigureMark::Kind::LINE, colour_number, width, {x1, y1, x2, y2});
    m.dash = dash;
    out->push_back(std::move(m));
}

// A line down the figure at x from top to bottom, in pieces that leave the
// rows of text across it clear; each piece named id.
void down(FigureMarks* out, const Rows& rows, double x, double top, double bottom,
          int colour_number, double width, double dash, const char* id) {
    double from = top;
    for (int b = 0; b <= rows.bands; ++b) {
        const double to = b < rows.bands ? std::min(bottom, rows.band[b][0]) : bottom;
        if (to > from + 1) {
            line(out, x, from, x, to, colour_number, width, dash);
            out->back().id = id;
        }
        if (b < rows.bands) {
            from = std::max(from, rows.band[b][1]);
        }
    }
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

// A trace as a polyline through every SAMPLE_STEP units, the nine positions
// among its points; sign -1 mirrors it (the lower half of an envelope).
void trace(FigureMarks* out, const char* id, std::complex<double> gamma, const LineWaveMatch& match,
           double t, Trace which, double axis, double sign, int colour_number, double width) {
    FigureMark m = mark(FigureMark::Kind::POLYLINE, colour_number, width, {});
    m.id = id;
    const int steps = static_cast<int>(8.0 * EIGHTH / SAMPLE_STEP);
    m.points.reserve(2 * (steps + 1));
    for (int n = 0; n <= steps; ++n) {
        const double position = n * SAMPLE_STEP / EIGHTH;
        m.points.push_back(line_animation_x(position));
        m.points.push_back(axis - sign * trace_value(line_wave(gamma, match, position, t), which));
    }
    out->push_back(std::move(m));
}

// Labels side by side in a row from the left edge.
void legend_row(FigureMarks* out, double y, double font_size,
                std::initializer_list<std::pair<int, const char*>> labels) {
    double x = 5;
    for (const auto& [colour_number, words] : labels) {
        text(out, x, y, "start", colour_number, words);
        x += text_width(words, font_size) + 0.9 * font_size;
    }
}

// The fixed parts of a band: envelope, axis and reference lines at the
// incident amplitude, with the screens' labels.
void band_still(FigureMarks* out, std::complex<double> gamma, bool current, const Rows& rows,
                const LineAnimationLayout& layout) {
    const double axis = rows.axis[current ? 1 : 0];
    const double right = line_animation_x(8);
    const double reference = LINE_WAVE_INCIDENT;
    const Trace envelope = current ? Trace::I_ENVELOPE : Trace::V_ENVELOPE;
    trace(out, current ? "i-envelope" : "v-envelope", gamma, layout.match, 0, envelope, axis, 1,
          LIGHT_RED, 1);
    trace(out, current ? "i-envelope-lower" : "v-envelope-lower", gamma, layout.match, 0, envelope,
          axis, -1, LIGHT_RED, 1);
    line(out, FIRST_X, axis, right, axis, CYAN, 1);
    line(out, FIRST_X, axis - reference, right, axis - reference, CYAN, 1);
    line(out, FIRST_X, axis + reference, right, axis + reference, CYAN, 1);
    const double raise = layout.font_size / 3;
    text(out, FIRST_X - 5, axis - reference + raise, "end", CYAN, current ? "Ii+" : "Vi+");
    text(out, FIRST_X - 5, axis + reference + raise, "end", CYAN, current ? "Ii-" : "Vi-");
    const auto [incident, reflected, total, bound] = band_labels(current);
    if (layout.stacked) {
        const int b = current ? 1 : 0;
        if (rows.legend_second[b] > 0) {
            legend_row(out, rows.legend[b], layout.font_size,
                       {{LIGHT_GREEN, incident}, {LIGHT_MAGENTA, reflected}});
            legend_row(out, rows.legend_second[b], layout.font_size,
                       {{YELLOW, total}, {LIGHT_RED, bound}});
            return;
        }
        legend_row(out, rows.legend[b], layout.font_size,
                   {{LIGHT_GREEN, incident},
                    {LIGHT_MAGENTA, reflected},
                    {YELLOW, total},
                    {LIGHT_RED, bound}});
        return;
    }
    text(out, 5, axis - 50, "start", LIGHT_GREEN, incident);
    text(out, 5, axis - 36, "start", LIGHT_MAGENTA, reflected);
    text(out, 5, axis + 4, "start", YELLOW, total);
    text(out, 5, axis + 50, "start", LIGHT_RED, bound);
}

// The moving parts of a band: the incident, reflected and total waves.
void band_waves(FigureMarks* out, std::complex<double> gamma, const LineWaveMatch& match, double t,
                bool current, double axis) {
    trace(out, current ? "i-incident" : "v-incident", gamma, match, t,
          current ? Trace::I_INCIDENT : Trace::V_INCIDENT, axis, 1, LIGHT_GREEN, 1);
    if (std::abs(gamma) > 0.0) {
        trace(out, current ? "i-reflected" : "v-reflected", gamma, match, t,
              current ? Trace::I_REFLECTED : Trace::V_REFLECTED, axis, 1, LIGHT_MAGENTA, 1);
    }
    trace(out, current ? "i-total" : "v-total", gamma, match, t,
          current ? Trace::I_TOTAL : Trace::V_TOTAL, axis, 1, YELLOW, 2.5);
}

// The total-voltage phasor at each position, turned by the time, with its
// projection on the real axis dropped from its tip and the same height
// marked on the wave below.
void phasors(FigureMarks* out, std::complex<double> gamma, const LineWaveMatch& match, double t,
             const Rows& rows) {
    const std::complex<double> turn = std::polar(1.0, 2.0 * PI * t);
    const double row = rows.phasor;
    for (int k = 0; k <= 8; ++k) {
        const std::complex<double> v = line_wave(gamma, match, k, 0).v_phasor * turn;
        const double x = line_animation_x(k);
        const double tip_x = x + v.real();
        const double tip_y = row - v.imag();
        const std::string name = "phasor-" + std::to_string(k);
        line(out, x, row, tip_x, tip_y, LIGHT_RED, 3);
        out->back().id = name;
        const double length = std::abs(v);
        if (length > 0.5) {
            const double barb = length / 10 + 1 < 2 ? 2 : length / 10 + 1;
            const double angle = std::arg(v);
            const std::complex<double> b1 = std::polar(barb, angle + 150 * DEGREE);
            const std::complex<double> b2 = std::polar(barb, angle - 150 * DEGREE);
            out->push_back(mark(FigureMark::Kind::POLYLINE, LIGHT_RED, 3,
                                {tip_x + b1.real(), tip_y - b1.imag(), tip_x, tip_y,
                                 tip_x + b2.real(), tip_y - b2.imag()}));
            out->back().id = name + "-barbs";
        }
        line(out, tip_x, tip_y, tip_x, row, LIGHT_RED, 1, 2);
        out->push_back(mark(FigureMark::Kind::DOT, LIGHT_RED, 2.5, {tip_x, row}));
        out->push_back(mark(FigureMark::Kind::DOT, LIGHT_RED, 2.5, {x, rows.axis[0] - v.real()}));
        out->back().id = "height-" + std::to_string(k);
    }
}

// The eighth-wavelength scale: "1/8" between each two positions, with arrows
// to both, clear of the text.
void scale(FigureMarks* out, double y, double font_size) {
    const double inner = std::max(12.0, text_width("1/8", font_size) / 2 + 2);
    const double outer = EIGHTH / 2 - 3;
    const double arrow_y = y - font_size / 3;
    for (int k = 0; k < 8; ++k) {
        const double x = line_animation_x(k + 0.5);
        text(out, x, y, "middle", LIGHT_GREY, "1/8");
        // Text this large leaves the arrows no room: the labels alone.
        if (inner > outer - 4) {
            continue;
        }
        for (const double side : {-1.0, 1.0}) {
            const double tip = x + side * outer;
            line(out, x + side * inner, arrow_y, tip, arrow_y, LIGHT_GREY, 1);
            out->push_back(
                mark(FigureMark::Kind::POLYLINE, LIGHT_GREY, 1,
                     {tip - side * 3, arrow_y - 2, tip, arrow_y, tip - side * 3, arrow_y + 2}));
        }
    }
}

// The stub, or the quarter-wave section, where it stands on the line.
void match_marks(FigureMarks* out, const Rows& rows, const LineAnimationLayout& layout) {
    const LineWaveMatch& match = layout.match;
    if (match.kind == LineWaveMatch::Kind::NONE) {
        return;
    }
    // The name in its row, over the stub or the section's middle but kept
    // inside the figure and clear of the row's label at the left; every
    // line starts under it.
    const double top = rows.marks_top;
    const double bottom = rows.height - 8;
    const double x = line_animation_x(8.0 - 8.0 * match.distance);
    const bool quarter = match.kind == LineWaveMatch::Kind::QUARTER_WAVE;
    const double end = quarter ? line_animation_x(8.0 - 8.0 * (match.distance + 0.25)) : x;
    const char* name = quarter                                         ? "quarter-wave section"
                       : match.kind == LineWaveMatch::Kind::SHUNT_STUB ? "stub"
                                                                       : "series stub";
    const double half = text_width(name, layout.font_size) / 2.0;
    const double leftmost = 5 + text_width("V total", layout.font_size) + layout.font_size + half;
    const double centre =
        std::clamp((x + end) / 2.0, leftmost, std::max(leftmost, LINE_ANIMATION_WIDTH - 5 - half));
    if (!quarter) {
        down(out, rows, x, top, bottom, WHITE, 3, 0, "stub");
        text(out, centre, rows.match_label, "middle", WHITE, name);
        out->back().id = "stub-label";
        return;
    }
    down(out, rows, x, top, bottom, WHITE, 2, 4, "section-load-end");
    down(out, rows, end, top, bottom, WHITE, 2, 4, "section-generator-end");
    line(out, end, top, x, top, WHITE, 3);
    out->back().id = "section";
    text(out, centre, rows.match_label, "middle", WHITE, name);
    out->back().id = "section-label";
}

void append_number(std::string* out, double v) {
    append_format(*out, "%.2f", std::abs(v) < 0.005 ? 0.0 : v);
}

void append_points(std::string* out, const std::vector<double>& points) {
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        if (i > 0) {
            out->push_back(' ');
        }
        append_number(out, points[i]);
        out->push_back(',');
        append_number(out, points[i + 1]);
    }
}

void append_escaped(std::string* out, const std::string& words) {
    for (const char c : words) {
        if (c == '<') {
            out->append("&lt;");
        } else if (c == '&') {
            out->append("&amp;");
        } else {
            out->push_back(c);
        }
    }
}

} // namespace

int line_animation_height(const LineAnimationLayout& layout) {
    return static_cast<int>(rows_of(layout).height);
}

int line_animation_background_colour() {
    return BLACK;
}

double line_animation_x(double position) {
    return FIRST_X + EIGHTH * position;
}
double line_animation_voltage_y(double height, const LineAnimationLayout& layout) {
    return rows_of(layout).axis[0] - height;
}
double line_animation_current_offset(const LineAnimationLayout& layout) {
    const Rows rows = rows_of(layout);
    return rows.axis[1] - rows.axis[0];
}
double line_animation_phasor_y(const LineAnimationLayout& layout) {
    return rows_of(layout).phasor;
}

const char* figure_colour(int colour_number) {
    static char text[16][8];
    const int n = colour_number & 15;
    if (text[n][0] == 0) {
        std::uint8_t rgb[3];
        palette_rgb(STARTUP_PALETTE[n], rgb);
        std::snprintf(text[n], sizeof text[n], "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    }
    return text[n];
}

FigureMarks line_animation_still_marks(std::complex<double> gamma,
                                       const LineAnimationLayout& layout) {
    const Rows rows = rows_of(layout);
    FigureMarks out;
    out.reserve(80);
    for (int k = 0; k <= 8; ++k) {
        const double x = line_animation_x(k);
        down(&out, rows, x, rows.marks_top, rows.height - 8, LIGHT_GREY, 1, 2, "");
        const char number[2] = {static_cast<char>('0' + k), 0};
        text(&out, x, rows.numbers, "middle", LIGHT_GREY, number);
    }
    text(&out, 5, rows.header, "start", WHITE, "Generator");
    text(&out, LINE_ANIMATION_WIDTH - 5, rows.header, "end", WHITE, "Load");
    band_still(&out, gamma, false, rows, layout);
    if (layout.current) {
        band_still(&out, gamma, true, rows, layout);
    }
    line(&out, FIRST_X, rows.phasor, line_animation_x(8), rows.phasor, LIGHT_GREY, 3, 1);
    if (layout.stacked) {
        text(&out, 5, rows.phasor_legend, "start", WHITE, "V total");
    } else {
        text(&out, 5, rows.phasor + 4, "start", WHITE, "V total");
    }
    scale(&out, rows.scale, layout.font_size);
    match_marks(&out, rows, layout);
    return out;
}

FigureMarks line_animation_moving_marks(std::complex<double> gamma, double t,
                                        const LineAnimationLayout& layout) {
    const Rows rows = rows_of(layout);
    FigureMarks out;
    out.reserve(64);
    band_waves(&out, gamma, layout.match, t, false, rows.axis[0]);
    if (layout.current) {
        band_waves(&out, gamma, layout.match, t, true, rows.axis[1]);
    }
    phasors(&out, gamma, layout.match, t, rows);
    return out;
}

const char* figure_colour(int colour_number, bool contrast) {
    if (!contrast) {
        return figure_colour(colour_number);
    }
    static char text[16][8];
    const int n = colour_number & 15;
    if (text[n][0] == 0) {
        std::uint8_t rgb[16][3];
        entry_rgb(STARTUP_PALETTE, true, rgb);
        std::snprintf(text[n], sizeof text[n], "#%02x%02x%02x", rgb[n][0], rgb[n][1], rgb[n][2]);
    }
    return text[n];
}

void append_figure_marks_svg(std::string* out, const FigureMarks& marks, bool contrast) {
    for (const FigureMark& m : marks) {
        const std::string id = m.id.empty() ? "" : " id=\"" + m.id + "\"";
        const char* colour = figure_colour(m.colour, contrast);
        switch (m.kind) {
        case FigureMark::Kind::TEXT:
            append_format(*out, "<text%s x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" fill=\"%s\">",
                          id.c_str(), m.points[0], m.points[1], m.anchor, colour);
            append_escaped(out, m.text);
            out->append("</text>\n");
            continue;
        case FigureMark::Kind::DOT:
            append_format(*out, "<circle%s cx=\"%.2f\" cy=\"%.2f\" r=\"%g\" fill=\"%s\"/>\n",
                          id.c_str(), m.points[0], m.points[1], m.width, colour);
            continue;
        case FigureMark::Kind::LINE:
            append_format(*out, "<line%s x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"",
                          id.c_str(), m.points[0], m.points[1], m.points[2], m.points[3]);
            break;
        case FigureMark::Kind::POLYLINE:
            append_format(*out, "<polyline%s fill=\"none\" points=\"", id.c_str());
            append_points(out, m.points);
            out->push_back('"');
            break;
        }
        append_format(*out, " stroke=\"%s\" stroke-width=\"%g\"", colour, m.width);
        if (m.dash > 0) {
            append_format(*out, " stroke-dasharray=\"%g %g\"", m.dash, m.dash);
        }
        out->append("/>\n");
    }
}

std::string line_animation_svg(std::complex<double> gamma, double t,
                               const LineAnimationLayout& layout) {
    const int height = line_animation_height(layout);
    std::string out;
    out.reserve(layout.current ? 26000 : 15000);
    append_format(out,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"%g\"%s>\n",
                  LINE_ANIMATION_WIDTH, height, LINE_ANIMATION_WIDTH, height, layout.font_size,
                  layout.antialias ? "" : " shape-rendering=\"crispEdges\"");
    append_format(out, "<rect width=\"100%%\" height=\"100%%\" fill=\"%s\"/>\n",
                  figure_colour(line_animation_background_colour()));
    append_figure_marks_svg(&out, line_animation_still_marks(gamma, layout));
    append_figure_marks_svg(&out, line_animation_moving_marks(gamma, t, layout));
    out.append("</svg>\n");
    return out;
}

} // namespace vantorel
