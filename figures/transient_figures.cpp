/*
 * Draws the waves on a line in two figures: a lattice diagram of distance against time, and a
 * frame of the voltage along the line at one moment. Each is built as a list of FigureMark shapes
 * by lattice_marks or transient_frame_marks, and lattice_svg or transient_frame_svg wraps that
 * list in an SVG document. Voltages and waves come from the model's transient functions. Position
 * z runs from 0 at the source to 1 at the load, and time counts in line delays T. A frame also
 * needs a voltage scale, which transient_voltage_reach works out beforehand.
 */
#include "figures/transient_figures.h"

#include "figures/number_text.h"
#include "figures/text_append.h"
#include "model/line_state.h"
#include "platform/palette.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantorel {

namespace {

using namespace colour;

// The diagram: the line from LATTICE_X0 (the source) to LATTICE_X1 (the
// load), t = 0 at LATTICE_TOP, between 24 and 80 units a line delay.
constexpr double LATTICE_X0 = 150.0;
constexpr double LATTICE_X1 = 470.0;
constexpr double LATTICE_TOP = 84.0;
constexpr double LATTICE_BOTTOM_MARGIN = 40.0;
constexpr double LATTICE_AREA = 400.0;
constexpr double LATTICE_LEAST_STEP = 24.0;
constexpr double LATTICE_MOST_STEP = 80.0;

// The frame: the voltage axis and the room either side of it.
constexpr double FRAME_AXIS_Y = 150.0;
// Full scale spans y = 60 to 240 around the axis at 150, inside the position lines that
// transient_frame_marks draws from 52 to 250.
constexpr double FRAME_REACH = 90.0; // units for `reach` volts
// A multiple of 8, so that each of the nine numbered points falls on a sample of the curve: point
// k is sample 20k.
constexpr int FRAME_SAMPLES = 160;   // intervals along the line

void add_text(FigureMarks* out, double x, double y, const char* anchor, int colour_number,
              std::string words, std::string id = {}) {
    FigureMark m;
    m.kind = FigureMark::Kind::TEXT;
    m.colour = colour_number;
    m.points = {x, y};
    m.anchor = anchor;
    m.text = std::move(words);
    m.id = std::move(id);
    out->push_back(std::move(m));
}

void add_line(FigureMarks* out, double x1, double y1, double x2, double y2, int colour_number,
              double width, double dash = 0, std::string id = {}) {
    FigureMark m;
    m.kind = FigureMark::Kind::LINE;
    m.colour = colour_number;
    m.width = width;
    m.dash = dash;
    m.points = {x1, y1, x2, y2};
    m.id = std::move(id);
    out->push_back(std::move(m));
}

// Shares LATTICE_AREA among the delays, within limits: until = 10 gives 40 units a delay, until =
// 4 would give 100 and is held to 80, and until = 20 would give 20 and is raised to 24, so long
// diagrams grow taller instead of tighter.
double lattice_step(double until) {
    return std::clamp(LATTICE_AREA / until, LATTICE_LEAST_STEP, LATTICE_MOST_STEP);
}

double lattice_x(double z) {
    return LATTICE_X0 + (LATTICE_X1 - LATTICE_X0) * z;
}

std::string gamma_text(double gamma) {
    std::string out;
    // Adding 0.0 turns a negative zero into a plain one, which would otherwise print as "-0".
    append_format(out, "%.4g", gamma + 0.0);
    return out;
}

// Time labels every 1, 2, 5, 10 ... line delays, at least 20 units apart.
double time_label_step(double step) {
    for (const double every : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
        if (every * step >= 20.0) {
            return every;
        }
    }
    return 100.0;
}

std::string source_text(const TransientSetup& setup) {
    std::string out;
    switch (setup.source) {
    case TransientSource::STEP:
        out = "Unit step";
        break;
    case TransientSource::PULSE:
        out = "Pulse of " + number_text(setup.width) + " T";
        break;
    case TransientSource::SINE:
        out = "Unit sine of period T";
        break;
    }
    return out + ", Rg " + number_text(setup.rg) + " ohms, Z0 " + number_text(setup.z0) + " ohms";
}

// An open load returns early, so its text names no reactive element. A load that is neither open
// nor LOAD_USER is written as 0 ohms, without reading its resistance field.
std::string load_words(const TransientSetup& setup) {
    if (setup.load.kind == LOAD_OPEN) {
        return "Load open";
    }
    const double r = setup.load.kind == LOAD_USER ? setup.load.resistance : 0.0;
    std::string out = "Load " + number_text(r) + " ohms";
    if (setup.element == LoadElement::CAPACITOR) {
        out += " + C, Z0 C = " + number_text(setup.tau) + " T";
    } else if (setup.element == LoadElement::INDUCTOR) {
        out += " + L, L / Z0 = " + number_text(setup.tau) + " T";
    }
    return out;
}

} // namespace

std::string transient_wave_label(double voltage) {
    std::string out;
    // Rounding residue from waves that cancel would print as something like "-1e-17 V"; below this
    // threshold the label is "+0 V".
    const double shown = std::fabs(voltage) < 5e-13 ? 0.0 : voltage;
    append_format(out, "%+.4g V", shown);
    return out;
}

// With lattice_step_of, lets a caller turn a time into a height on the diagram: y = lattice_top()
// + t x lattice_step_of(until). For until = 10, t = 3 lies at 84 + 3 x 40 = 204. The same until
// must be used as for lattice_marks, since the step depends on it.
double lattice_top() {
    return LATTICE_TOP;
}

double lattice_step_of(double until) {
    return lattice_step(until);
}

int lattice_height(double until) {
    // Rounded up so that the bottom margin is never cut short: until = 10 gives 84 + 400 + 40 =
    // 524.
    return static_cast<int>(
        std::ceil(LATTICE_TOP + until * lattice_step(until) + LATTICE_BOTTOM_MARGIN));
}

FigureMarks lattice_marks(const TransientLine& line, double until) {
    const double step = lattice_step(until);
    const double bottom = LATTICE_TOP + until * step;
    // Time runs down the page, from LATTICE_TOP at t = 0 to bottom at t = until.
    const auto y_of = [&](double t) { return LATTICE_TOP + t * step; };
    FigureMarks out;
    add_text(&out, 5, 20, "start", WHITE, source_text(line.setup));
    add_text(&out, LATTICE_X0, 44, "middle", WHITE, "Generator");
    add_text(&out, LATTICE_X1, 44, "middle", WHITE, "Load");
    add_text(&out, LATTICE_X0, 62, "middle", LIGHT_GREEN,
             "\u0393 = " + gamma_text(line.gamma_source), "lattice-gamma-source");
    add_text(&out, LATTICE_X1, 62, "middle", LIGHT_GREEN,
             line.reactive ? "\u0393 = " + gamma_text(line.gamma_load) + " at first, " +
                                 gamma_text(line.gamma_load_dc) + " at DC"
                           : "\u0393 = " + gamma_text(line.gamma_load),
             "lattice-gamma-load");
    add_text(&out, LATTICE_WIDTH - 5, 20, "end", WHITE, load_words(line.setup));
    // The two ends, the nine points faint between them, and the time axis.
    for (int k = 1; k < 8; ++k) {
        add_line(&out, lattice_x(k / 8.0), LATTICE_TOP, lattice_x(k / 8.0), bottom, DARK_GREY, 1,
                 2);
    }
    add_line(&out, LATTICE_X0, LATTICE_TOP, LATTICE_X0, bottom, LIGHT_GREY, 2);
    add_line(&out, LATTICE_X1, LATTICE_TOP, LATTICE_X1, bottom, LIGHT_GREY, 2);
    const double every = time_label_step(step);
    // The small tolerance keeps the last tick when until falls a rounding error short of a whole
    // interval.
    for (double t = 0; t <= until + 1e-9; t += every) {
        add_line(&out, LATTICE_X0 - 8, y_of(t), LATTICE_X0, y_of(t), LIGHT_GREY, 1);
        add_text(&out, LATTICE_X0 - 12, y_of(t) + 4, "end", LIGHT_GREY,
                 t == 0 ? std::string("0") : number_text(t) + " T");
    }
    // The waves, each labelled beside its middle.
    const std::vector<TransientWave> waves = transient_bounces(line, until);
    for (const TransientWave& w : waves) {
        // A wave takes one delay to cross, but the diagram stops at until, so a wave still under
        // way is cut there. Toward the load from start 2 with until = 2.5, it ends at 2.5 and z1 =
        // 0.5; toward the source it would run from z = 1 to 0.5.
        const double end = std::min(w.start + 1.0, until);
        const double z0 = w.toward_load ? 0.0 : 1.0;
        const double z1 = z0 + (w.toward_load ? 1.0 : -1.0) * (end - w.start);
        const std::string n = std::to_string(w.index);
        add_line(&out, lattice_x(z0), y_of(w.start), lattice_x(z1), y_of(end),
                 w.toward_load ? YELLOW : LIGHT_CYAN, 2, 0, "lattice-wave-" + n);
        // A quarter of the way along, above a wave going down to the right,
        // below one going down to the left: labels of waves in turn stand a
        // half line apart.
        const double along = std::min(0.25, end - w.start);
        const double zm = w.toward_load ? along : 1.0 - along;
        add_text(&out, lattice_x(zm) + 6, y_of(w.start + along) + (w.toward_load ? -6 : 14),
                 "start", w.toward_load ? YELLOW : LIGHT_CYAN, transient_wave_label(w.voltage),
                 "lattice-label-" + n);
        // A step's load voltage once each wave from the source has arrived.
        if (line.setup.source == TransientSource::STEP && !line.reactive && w.toward_load &&
            w.start + 1.0 <= until) {
            add_text(&out, LATTICE_X1 + 8, y_of(w.start + 1.0) + 4, "start", WHITE,
                     "V = " +
                         transient_wave_label(transient_at(line, 1.0, w.start + 1.0).v).substr(1),
                     "lattice-load-" + std::to_string(w.index + 1));
        }
    }
    return out;
}

std::string lattice_svg(const TransientLine& line, double until, int scale, bool contrast) {
    const int height = lattice_height(until);
    std::string out;
    // Only width and height are multiplied by scale; the viewBox keeps the diagram's own units, so
    // every mark grows with it and none of the coordinates change.
    append_format(out,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"12\">\n",
                  LATTICE_WIDTH * scale, height * scale, LATTICE_WIDTH, height);
    append_format(out, "<rect width=\"100%%\" height=\"100%%\" fill=\"%s\"/>\n",
                  figure_colour(BLACK, contrast));
    append_figure_marks_svg(&out, lattice_marks(line, until), contrast);
    out += "</svg>\n";
    return out;
}

// Finds the largest voltage magnitude at the nine points over the sampled times up to until,
// starting from the launched voltage. Use one result for all frames of an animation: each frame
// scales to the reach it is given, so a reach worked out per frame would make the axis jump.
double transient_voltage_reach(const TransientLine& line, double until) {
    double reach = line.launch;
    // Each time is s times the step rather than a running sum, so rounding errors do not build up,
    // and the tolerance keeps the sample at until itself.
    for (int s = 0; s * TRANSIENT_SAMPLE_STEP <= until + 1e-9; ++s) {
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            reach = std::max(reach,
                             std::fabs(transient_at(line, k / 8.0, s * TRANSIENT_SAMPLE_STEP).v));
        }
    }
    // Samples can miss a sine's peak, and the sine may still be growing at until, so the steady
    // amplitudes count too. They leave room for the envelope that transient_frame_marks draws.
    if (line.setup.source == TransientSource::SINE && line.settles) {
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            reach = std::max(reach, std::abs(transient_steady_phasor(line, k)));
        }
    }
    return reach;
}

FigureMarks transient_frame_marks(const TransientLine& line, double t, double reach) {
    FigureMarks out;
    // The reach must not be zero, since it divides here. With a reach of 2 V there are 45 units a
    // volt, so +1 V is drawn at y = 105 and -1 V at y = 195.
    const double per_volt = FRAME_REACH / reach;
    const auto y_of = [&](double v) { return FRAME_AXIS_Y - v * per_volt; };
    add_text(&out, 5, 20, "start", WHITE, source_text(line.setup));
    add_text(&out, TRANSIENT_FRAME_WIDTH - 5, 20, "end", WHITE, load_words(line.setup));
    std::string now;
    append_format(now, "t = %.2f T", t);
    add_text(&out, TRANSIENT_FRAME_WIDTH / 2.0, 42, "middle", YELLOW, now, "frame-time");
    for (int k = 0; k <= 8; ++k) {
        const double x = line_animation_x(k);
        add_line(&out, x, 52, x, 250, DARK_GREY, 1, 2);
        add_text(&out, x, 268, "middle", LIGHT_GREY, std::to_string(k));
    }
    add_text(&out, 5, 268, "start", WHITE, "Generator");
    add_text(&out, TRANSIENT_FRAME_WIDTH - 5, 268, "end", WHITE, "Load");
    add_line(&out, line_animation_x(0), FRAME_AXIS_Y, line_animation_x(8), FRAME_AXIS_Y, LIGHT_GREY,
             1);
    std::string scale;
    append_format(scale, "%.3g V", reach);
    add_line(&out, line_animation_x(0) - 14, y_of(reach), line_animation_x(0) - 6, y_of(reach),
             LIGHT_GREY, 1);
    add_text(&out, line_animation_x(0) - 18, y_of(reach) + 4, "end", LIGHT_GREY, scale);
    add_text(&out, line_animation_x(0) - 18, FRAME_AXIS_Y + 4, "end", LIGHT_GREY, "0");
    // What the line settles to, faint behind: a sine's envelope, a step's value.
    if (line.settles && line.setup.source == TransientSource::SINE) {
        FigureMark upper;
        upper.kind = FigureMark::Kind::POLYLINE;
        upper.colour = DARK_GREY;
        upper.width = 2;
        upper.id = "frame-envelope";
        // Copied while upper has no points yet, so it takes over only the styling. The id is
        // cleared because an id may appear only once in an SVG document.
        FigureMark lower = upper;
        lower.id.clear();
        for (int s = 0; s <= FRAME_SAMPLES; ++s) {
            const double z = static_cast<double>(s) / FRAME_SAMPLES;
            const double size = std::abs(transient_steady_phasor_at(line, z));
            // line_animation_x counts in the numbered points, 0 to 8, so the fraction z is
            // multiplied by 8: the middle of the line, z = 0.5, is point 4.
            const double x = line_animation_x(8.0 * z);
            upper.points.insert(upper.points.end(), {x, y_of(size)});
            lower.points.insert(lower.points.end(), {x, y_of(-size)});
        }
        out.push_back(std::move(upper));
        out.push_back(std::move(lower));
        // The echoes summed after the round trips completed by t.
        const int trips = static_cast<int>(std::floor(t / 2.0 + 1e-9));
        if (trips > 0) {
            FigureMark now_upper;
            now_upper.kind = FigureMark::Kind::POLYLINE;
            now_upper.colour = LIGHT_MAGENTA;
            now_upper.width = 1;
            now_upper.id = "frame-envelope-now";
            FigureMark now_lower = now_upper;
            now_lower.id.clear();
            for (int s = 0; s <= FRAME_SAMPLES; ++s) {
                const double z = static_cast<double>(s) / FRAME_SAMPLES;
                const double size = std::abs(transient_phasor_at(line, z, trips));
                const double x = line_animation_x(8.0 * z);
                now_upper.points.insert(now_upper.points.end(), {x, y_of(size)});
                now_lower.points.insert(now_lower.points.end(), {x, y_of(-size)});
            }
            out.push_back(std::move(now_upper));
            out.push_back(std::move(now_lower));
        }
    } else if (line.settles && line.setup.source == TransientSource::STEP) {
        add_line(&out, line_animation_x(0), y_of(line.final_voltage), line_animation_x(8),
                 y_of(line.final_voltage), DARK_GREY, 2, 6, "frame-final");
    }
    FigureMark trace;
    trace.kind = FigureMark::Kind::POLYLINE;
    trace.colour = YELLOW;
    trace.width = 2;
    trace.id = "frame-voltage";
    for (int s = 0; s <= FRAME_SAMPLES; ++s) {
        const double z = static_cast<double>(s) / FRAME_SAMPLES;
        // The curve joins samples 1/160 of the line apart, so a sharp wavefront shows as a slope
        // one interval wide.
        trace.points.insert(trace.points.end(),
                            {line_animation_x(8.0 * z), y_of(transient_at(line, z, t).v)});
    }
    out.push_back(std::move(trace));
    for (int k = 0; k <= 8; ++k) {
        FigureMark dot;
        dot.kind = FigureMark::Kind::DOT;
        dot.colour = LIGHT_RED;
        dot.width = 3;
        // Evaluated by the same function and at the same t as the trace, which keeps the dots on
        // the curve.
        dot.points = {line_animation_x(k), y_of(transient_at(line, k / 8.0, t).v)};
        out.push_back(std::move(dot));
    }
    return out;
}

std::string transient_frame_svg(const TransientLine& line, double t, double reach) {
    std::string out;
    append_format(out,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"12\" "
                  "shape-rendering=\"crispEdges\">\n",
                  TRANSIENT_FRAME_WIDTH, TRANSIENT_FRAME_HEIGHT, TRANSIENT_FRAME_WIDTH,
                  TRANSIENT_FRAME_HEIGHT);
    // The doubled percent signs are needed because this is a format string; the SVG receives 100%.
    append_format(out, "<rect width=\"100%%\" height=\"100%%\" fill=\"%s\"/>\n",
                  figure_colour(BLACK));
    append_figure_marks_svg(&out, transient_frame_marks(line, t, reach));
    out += "</svg>\n";
    return out;
}

} // namespace vantorel
