// A module of its own for the page's figures, loaded when the first line
// comes to the result screens (or a link names a load): the same code as
// vantorel-report's, never the running program's.
//
// line_exact_json(z0, kind, r, x) returns the load as the notation writes it
// and the line's exact figures (model/exact_line):
//   {"load":"100+j50","exact":{"gamma":[magnitude, angle], "vswr",
//    "return_loss_db", "mismatch_loss_db" (null for infinite), "zin": nine
//    [R, X] in ohms (null for infinite), "minima", "maxima" (wavelengths
//    from the load)}}
// with kind as model/line_state.h numbers it (1 open, -1 short, 0 R + jX).
// smith_chart_text(z0, kind, r, x) returns the line's Smith chart as
// vantorel-report draws it, an SVG document.
//
// page_link_line(z0, text) reads a link's load in the one load notation
// (figures/load_notation.h), z0 the link's whole ohms (0: the questions'
// default):
//   {"ok":true,"load":"0+j50","exact":{"kind":0,"r":0,"x":50},"kind":"user",
//    "r":1,"x":50,"taken":"1+j50","rounded":true}
//   (load and exact the link's load, kind, r and x the load the questions
//   take and taken that load written out), or {"ok":false,"error":"..."}.
//
// line_animation_json(gamma re, im, frames, font size, layout, match kind,
// match distance, section ratio), layout's bits 1 for the stacked layout and
// 2 for the voltage band alone, returns
//   {"width":640,"height":H,"background":"#000000","font":F,"current":C,
//    "x":[nine x], "phasor_y":Y, "voltage_y":Y, "current_offset":D,
//    "still":[marks], "frames":[[marks], ...]}
// where frame f is the moving marks at f / frames of a period, and a mark is
//   {"k":"l"|"p"|"d"|"t", "c":"#rrggbb", "w":width (a dot's radius),
//    "d":dash, "p":[x, y, ...], "a":anchor, "s":text, "id":name}
// ("a" and "s" for texts only, "d" and "id" only where they are set). The
// match kind is 0 (none), 1 (shunt stub), 2 (series stub) or 3 (quarter-wave
// section), as line_match_json's "wave" gives it.
//
// line_match_json(method, z0, load, solution) matches the line (model/
// line_match): method "stub", "series-stub" or "quarter-wave", z0 in ohms,
// load in the one load notation, solution 1 or 2. It returns
//   {"ok":true,"outcome":"solved"|"already-matched"|"cannot-match"|"too-near-total-reflection",
//    "steps":"the worked steps, lines ending in \n", "heading":"Match with ...",
//    "table":{"head":[column names],"rows":[[cells of a solution], ...]},
//    "step_list":["a step, unnumbered", ...],
//    "solutions":[{"distance":d, ...}, ...],
//    "wave":{"kind":K,"distance":d,"ratio":Z1/Z0},
//    "chart":"<svg>...</svg>"}
// (the chart the Smith chart with the match drawn over it), or
//   {"ok":false,"error":"..."}.
//
// transient_json(z0, rg, kind, r, element, tau, source, width, until)
// switches the line on (model/transient): kind as above (the load a
// resistance r, an open or a short), element 0 (none), 1 (a capacitor) or 2
// (an inductor) of time constant tau line delays in series, source 0
// (step), 1 (pulse of width line delays) or 2 (sine), until in line delays
// (0: until the echoes settle, as vantorel-report's default). It returns
//   {"ok":true,"until":U,"settles":bool,"launch":a,"gamma_source":g,
//    "gamma_load":g or null (reactive),"final_voltage":v or null,
//    "lattice":{"width":640,"height":H,"top":Y,"step":units per T,"marks":[marks]},
//    "bounces":[{"t":t,"toward":"load"|"generator","voltage":v,"label":"+0.5 V"}],
//    "samples":[[v0..v8] every 0.05 T], "reach":largest |V|,
//    "phasors":[[[re,im] x 9] per round trip] and "steady":[[re,im] x 9] or
//    null (a sine's only)}, or {"ok":false,"error":"..."}; the numbers are
// the report's --transient block's, the lattice its --lattice drawing.
// transient_frame_json(t) returns {"width","height","marks":[marks]}: the
// line of the last transient_json at time t, as the report's GIF draws it.
#include "dialogue/question_sequence.h"
#include "figures/line_animation.h"
#include "figures/load_notation.h"
#include "figures/match_steps.h"
#include "figures/number_text.h"
#include "figures/smith_chart.h"
#include "figures/text_append.h"
#include "figures/transient_figures.h"
#include "model/exact_line.h"
#include "model/line_match.h"
#include "model/line_state.h"
#include "model/slotted_line.h"
#include "model/transient.h"

#include <emscripten.h>

#include <cmath>
#include <string>

namespace {

using vantorel::FigureMark;

std::string json;

// A figure, or null where it is infinite.
void add_figure(const char* name, double value) {
    if (std::isfinite(value))
        vantorel::append_format(json, ",\"%s\":%.9g", name, value);
    else
        vantorel::append_format(json, ",\"%s\":null", name);
}

void add_distances(const char* name, const double* values, int count) {
    vantorel::append_format(json, ",\"%s\":[", name);
    for (int i = 0; i < count; i++)
        vantorel::append_format(json, "%s%.9g", i == 0 ? "" : ",", values[i]);
    json.append("]");
}

void add_marks(const vantorel::FigureMarks& marks) {
    json.push_back('[');
    bool first = true;
    for (const FigureMark& m : marks) {
        if (!first)
            json.push_back(',');
        first = false;
        const char kind = m.kind == FigureMark::Kind::LINE       ? 'l'
                          : m.kind == FigureMark::Kind::POLYLINE ? 'p'
                          : m.kind == FigureMark::Kind::DOT      ? 'd'
                                                                 : 't';
        vantorel::append_format(json, "{\"k\":\"%c\",\"c\":\"%s\",\"w\":%g", kind,
                                vantorel::figure_colour(m.colour), m.width);
        if (m.dash > 0)
            vantorel::append_format(json, ",\"d\":%g", m.dash);
        if (!m.id.empty())
            vantorel::append_format(json, ",\"id\":\"%s\"", m.id.c_str());
        if (m.kind == FigureMark::Kind::TEXT) {
            // Labels are the figure's own words: no quotes or backslashes.
            vantorel::append_format(json, ",\"a\":\"%s\",\"s\":\"%s\"", m.anchor, m.text.c_str());
        }
        json.append(",\"p\":[");
        for (std::size_t i = 0; i < m.points.size(); ++i)
            vantorel::append_format(json, "%s%.2f", i == 0 ? "" : ",", m.points[i]);
        json.append("]}");
    }
    json.push_back(']');
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char*
line_animation_json(double gamma_re, double gamma_im, int frames, double font_size, int layout_bits,
                    int match_kind, double match_distance, double section_ratio) {
    using namespace vantorel;
    const std::complex<double> gamma(gamma_re, gamma_im);
    LineAnimationLayout layout;
    layout.font_size = font_size;
    layout.stacked = (layout_bits & 1) != 0;
    layout.current = (layout_bits & 2) == 0;
    if (match_kind >= 1 && match_kind <= 3 && match_distance >= 0.0 && match_distance < 0.5 &&
        section_ratio > 0.0) {
        layout.match.kind = static_cast<LineWaveMatch::Kind>(match_kind);
        layout.match.distance = match_distance;
        layout.match.section_ratio = section_ratio;
    }
    json.clear();
    json.reserve(static_cast<std::size_t>(frames) * 12000 + 8000);
    append_format(json,
                  "{\"width\":%d,\"height\":%d,\"background\":\"%s\",\"font\":%g,\"current\":%s,"
                  "\"phasor_y\":%.2f,\"voltage_y\":%.2f,\"current_offset\":%.2f,\"x\":[",
                  LINE_ANIMATION_WIDTH, line_animation_height(layout),
                  figure_colour(line_animation_background_colour()), font_size,
                  layout.current ? "true" : "false", line_animation_phasor_y(layout),
                  line_animation_voltage_y(0, layout),
                  layout.current ? line_animation_current_offset(layout) : 0.0);
    for (int k = 0; k <= 8; ++k)
        append_format(json, "%s%.2f", k == 0 ? "" : ",", line_animation_x(k));
    json.append("],\"still\":");
    add_marks(line_animation_still_marks(gamma, layout));
    json.append(",\"frames\":[");
    for (int f = 0; f < frames; ++f) {
        if (f > 0)
            json.push_back(',');
        add_marks(line_animation_moving_marks(gamma, static_cast<double>(f) / frames, layout));
    }
    json.append("]}");
    return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* line_match_json(const char* method, double z0,
                                                            const char* load_text, int solution) {
    using namespace vantorel;
    json.clear();
    MatchKind kind = MatchKind::SHUNT_STUB;
    const ParsedLoad load = parse_load(load_text);
    const char* error = !match_kind_from_name(method, &kind) ? "is not a way to match the line"
                        : !load.ok                           ? "has a load that cannot be read"
                                                             : nullptr;
    const LineMatch match = error != nullptr ? LineMatch{} : line_match(kind, z0, load.load);
    if (error == nullptr && !match.ok) {
        error = match.error;
    }
    if (error != nullptr) {
        json.append("{\"ok\":false,\"error\":");
        json += json_quoted(error);
        json.append("}");
        return json.c_str();
    }
    const int chosen = solution == 2 ? 1 : 0;
    append_format(json, "{\"ok\":true,\"method\":\"%s\",\"outcome\":\"%s\",\"steps\":",
                  match_kind_name(kind), vantorel::match_outcome_name(match.outcome));
    json += json_quoted(match_steps_text(match));
    json.append(",\"heading\":");
    json += json_quoted(match_heading(match));
    const MatchTable table = match_table(match);
    json.append(",\"table\":{\"head\":[");
    for (std::size_t c = 0; c < table.head.size(); ++c) {
        json.append(c == 0 ? "" : ",");
        json += json_quoted(table.head[c]);
    }
    json.append("],\"rows\":[");
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        json.append(r == 0 ? "[" : ",[");
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            json.append(c == 0 ? "" : ",");
            json += json_quoted(table.rows[r][c]);
        }
        json.append("]");
    }
    json.append("]},\"step_list\":[");
    const std::vector<std::string> steps = match_step_list(match);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        json.append(i == 0 ? "" : ",");
        json += json_quoted(steps[i]);
    }
    json.append("],\"solutions\":[");
    const bool solved = match.outcome == MatchOutcome::SOLVED;
    for (int s = 0; solved && s < MATCH_SOLUTIONS; ++s) {
        json.append(s == 0 ? "{" : ",{");
        if (kind == MatchKind::QUARTER_WAVE) {
            const QuarterWaveSolution& section = match.sections[s];
            json.append("\"distance\":" + json_number(section.distance) + ",\"at\":\"" +
                        (section.at_maximum ? "maximum" : "minimum") +
                        "\",\"r_ohms\":" + json_number(section.resistance) +
                        ",\"z1_ohms\":" + json_number(section.section_impedance));
        } else {
            const StubSolution& stub = match.stubs[s];
            json.append("\"distance\":" + json_number(stub.distance) +
                        ",\"imag\":" + json_number(stub.reactive_part) +
                        ",\"short_stub\":" + json_number(stub.short_length) +
                        ",\"open_stub\":" + json_number(stub.open_length));
        }
        json.append("}");
    }
    const LineWaveMatch wave = line_wave_match(match, chosen);
    append_format(json, "],\"wave\":{\"kind\":%d,\"distance\":%.17g,\"ratio\":%.17g}",
                  static_cast<int>(wave.kind), wave.distance, wave.section_ratio);
    SmithOptions chart;
    chart.match = &match;
    json.append(",\"chart\":");
    json += json_quoted(smith_chart_svg(
        exact_line(z0, Load{match.load_kind, match.load.real(), match.load.imag()}), chart));
    json.append("}");
    return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* line_exact_json(double z0, int kind, double r,
                                                            double x) {
    using namespace vantorel;
    const auto load_kind = static_cast<std::int16_t>(kind);
    const ExactLine line = exact_line(z0, Load{load_kind, r, x});
    json = "{\"load\":\"" + format_load(Load{load_kind, r, x}) + "\"";
    append_format(json, ",\"exact\":{\"gamma\":[%.9g,%.9g]", line.gamma_magnitude,
                  line.gamma_angle);
    add_figure("vswr", line.vswr);
    add_figure("return_loss_db", line.return_loss_db);
    add_figure("mismatch_loss_db", line.mismatch_loss_db);
    json.append(",\"zin\":[");
    for (int k = 0; k < LINE_POSITIONS; k++) {
        if (k > 0)
            json.append(",");
        if (line.zin_infinite[k])
            json.append("null");
        else
            append_format(json, "[%.9g,%.9g]", line.zin[k].real(), line.zin[k].imag());
    }
    json.append("]");
    add_distances("minima", line.voltage_minima, line.minima_count);
    add_distances("maxima", line.voltage_maxima, line.maxima_count);
    json.append("}}");
    return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* smith_chart_text(double z0, int kind, double r,
                                                             double x) {
    using namespace vantorel;
    json = smith_chart_svg(exact_line(z0, Load{static_cast<std::int16_t>(kind), r, x}),
                           SmithOptions{});
    return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* page_link_line(int z0, const char* text) {
    using namespace vantorel;
    const ParsedLoad parsed = parse_load(text);
    if (!parsed.ok) {
        json = "{\"ok\":false,\"error\":" + json_quoted(parsed.error) + "}";
        return json.c_str();
    }
    const double ohms = z0 > 0 ? z0 : static_cast<double>(DEFAULT_OHMS);
    SlottedLoad exact{};
    exact.ok = true;
    exact.load_kind = parsed.load.kind;
    exact.resistance = parsed.load.resistance;
    exact.reactance = parsed.load.reactance;
    const DialogueLoad taken = dialogue_load(ohms, exact);
    const Load taken_load{taken.load_kind, static_cast<double>(taken.resistance),
                          static_cast<double>(taken.reactance)};
    json = "{\"ok\":true,\"load\":" + json_quoted(format_load(parsed.load));
    append_format(json, ",\"exact\":{\"kind\":%d,\"r\":%.17g,\"x\":%.17g}", parsed.load.kind,
                  parsed.load.resistance, parsed.load.reactance);
    append_format(json, ",\"kind\":\"%s\",\"r\":%d,\"x\":%d",
                  vantorel::load_kind_name(taken.load_kind), taken.resistance, taken.reactance);
    json += ",\"taken\":\"" + format_load(taken_load) + "\",\"rounded\":";
    json += taken.rounded ? "true}" : "false}";
    return json.c_str();
}

namespace {

vantorel::TransientLine last_transient{};
double last_reach = 1;

void add_complex_list(const std::complex<double>* values) {
    json.push_back('[');
    for (int k = 0; k < vantorel::LINE_POSITIONS; ++k)
        vantorel::append_format(json, "%s[%.12g,%.12g]", k == 0 ? "" : ",", values[k].real() + 0.0,
                                values[k].imag() + 0.0);
    json.push_back(']');
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* transient_json(double z0, double rg, int kind, double r,
                                                           int element, double tau, int source,
                                                           double width, double until) {
    using namespace vantorel;
    TransientSetup setup;
    setup.z0 = z0;
    setup.rg = rg;
    setup.load = {static_cast<std::int16_t>(kind == 1    ? LOAD_OPEN
                                            : kind == -1 ? LOAD_SHORT
                                                         : LOAD_USER),
                  kind == 0 ? r : 0.0, 0.0};
    setup.element = element == 1   ? LoadElement::CAPACITOR
                    : element == 2 ? LoadElement::INDUCTOR
                                   : LoadElement::NONE;
    setup.tau = tau;
    setup.source = source == 1   ? TransientSource::PULSE
                   : source == 2 ? TransientSource::SINE
                                 : TransientSource::STEP;
    setup.width = width;
    json.clear();
    if (!(z0 >= 1 && z0 <= 32767) || !(rg <= 32767) ||
        !(until >= 0 && until <= TRANSIENT_UNTIL_LIMIT) || (kind == 0 && !(r <= 32767)) ||
        !valid_transient_setup(setup)) {
        json = "{\"ok\":false,\"error\":\"that line cannot be switched on\"}";
        return json.c_str();
    }
    const TransientLine line = transient_line(setup);
    const double run = until > 0 ? until : line.settle_time;
    last_transient = line;
    last_reach = transient_voltage_reach(line, run);
    append_format(json, "{\"ok\":true,\"until\":%.12g,\"settles\":%s,\"launch\":%.12g", run,
                  line.settles ? "true" : "false", line.launch);
    add_figure("gamma_source", line.gamma_source);
    if (line.reactive)
        json.append(",\"gamma_load\":null");
    else
        add_figure("gamma_load", line.gamma_load);
    if (setup.source == TransientSource::STEP && line.settles)
        add_figure("final_voltage", line.final_voltage);
    else
        json.append(",\"final_voltage\":null");
    add_figure("reach", last_reach);
    append_format(
        json, ",\"lattice\":{\"width\":%d,\"height\":%d,\"top\":%.12g,\"step\":%.12g,\"marks\":",
        LATTICE_WIDTH, lattice_height(run), lattice_top(), lattice_step_of(run));
    add_marks(lattice_marks(line, run));
    json.append("},\"bounces\":[");
    bool first = true;
    for (const TransientWave& w : transient_bounces(line, run)) {
        append_format(json, "%s{\"t\":%g,\"toward\":\"%s\",\"voltage\":%.12g,\"label\":\"%s\"}",
                      first ? "" : ",", w.start, w.toward_load ? "load" : "generator", w.voltage,
                      transient_wave_label(w.voltage).c_str());
        first = false;
    }
    json.append("],\"samples\":[");
    const int samples = static_cast<int>(std::floor(run / TRANSIENT_SAMPLE_STEP + 1e-9)) + 1;
    for (int s = 0; s < samples; ++s) {
        json.append(s == 0 ? "[" : ",[");
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            const double v = transient_at(line, k / 8.0, s / (1.0 / TRANSIENT_SAMPLE_STEP)).v;
            append_format(json, "%s%.12g", k == 0 ? "" : ",", std::fabs(v) < 1e-13 ? 0.0 : v);
        }
        json.push_back(']');
    }
    json.push_back(']');
    if (setup.source == TransientSource::SINE) {
        json.append(",\"phasors\":[");
        const int trips = std::max(1, static_cast<int>(std::floor(run / 2.0 + 1e-9)));
        std::complex<double> values[LINE_POSITIONS];
        for (int n = 1; n <= trips; ++n) {
            for (int k = 0; k < LINE_POSITIONS; ++k)
                values[k] = transient_phasor(line, k, n);
            if (n > 1)
                json.push_back(',');
            add_complex_list(values);
        }
        json.append("],\"steady\":");
        if (line.settles && std::abs(line.gamma_source * line.gamma_sine) < 1.0) {
            for (int k = 0; k < LINE_POSITIONS; ++k)
                values[k] = transient_steady_phasor(line, k);
            add_complex_list(values);
        } else {
            json.append("null");
        }
    }
    json.push_back('}');
    return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* transient_frame_json(double t) {
    using namespace vantorel;
    json.clear();
    append_format(json, "{\"width\":%d,\"height\":%d,\"marks\":", TRANSIENT_FRAME_WIDTH,
                  TRANSIENT_FRAME_HEIGHT);
    add_marks(transient_frame_marks(last_transient, t, last_reach));
    json.push_back('}');
    return json.c_str();
}
