// Shape of the text (one object; the page's panel.js reads it):
//   z0       characteristic impedance, ohms
//   load     the load in the one load notation (figures/load_notation.h):
//            "open", "short" or "R+jX" / "R-jX"; a link's own load while
//            the program shows the nearest its questions take
//            (apps/web/page_line.h)
//   rows     the program's own tables, one array per row, nine
//            [magnitude, angle in degrees] pairs each, position 0 (a
//            wavelength from the load) to 8 (the load); lengths as the
//            screens draw them (incident 28 pixels); an impedance of
//            magnitude 32760 is infinite
//   exact    the double-precision figures: gamma [magnitude, angle], vswr,
//            return_loss_db, mismatch_loss_db (null for infinite), zin: nine
//            [R, X] in ohms (null for infinite), minima and maxima of the
//            voltage in wavelengths from the load
#include "apps/web/panel_data.h"

#include "apps/web/page_line.h"
#include "figures/smith_chart.h"
#include "model/exact_line.h"
#include "model/line_state.h"
#include "platform/narration.h"

#include <emscripten.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace vantorel {

namespace {

constexpr int JSON_SIZE = 8192;

struct Writer {
    char text[JSON_SIZE];
    int used = 0;

    void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (used >= JSON_SIZE - 1)
            return;
        va_list args;
        va_start(args, format);
        int n =
            std::vsnprintf(text + used, static_cast<std::size_t>(JSON_SIZE - used), format, args);
        va_end(args);
        if (n > 0)
            used = used + n < JSON_SIZE ? used + n : JSON_SIZE - 1;
    }
};

Writer out;

bool chart_pending = false; // a new line comes to the result screens
std::string chart;

// Tells the page what the program shows: the narration (platform/host.h),
// at a result screen the analysis (the JSON above) and, when the line is
// new, the SVG of its Smith chart; at a line of the dialogue, the whole
// numbers the dialogue shows back after it (the characteristic impedance and
// the load's real part), which the program draws but does not narrate.
EM_JS(void, page_narrate,
      (int kind, int stage, int screen, const char* text, const char* analysis, const char* chart,
       int shown_z0, int shown_real),
      {
          Module["vantorelNarrate"]({
              kind : kind,
              stage : stage,
              screen : screen,
              text : UTF8ToString(text),
              analysis : analysis ? JSON.parse(UTF8ToString(analysis)) : null,
              chart : chart ? UTF8ToString(chart) : null,
              shown : {z0 : shown_z0, real : shown_real}
          });
      });

struct Row {
    const char* name;
    int row;
};

constexpr Row ROWS[] = {
    {"v_incident", V_INCIDENT}, {"v_reflected", V_REFLECTED}, {"v_total", V_TOTAL},
    {"i_incident", I_INCIDENT}, {"i_reflected", I_REFLECTED}, {"i_total", I_TOTAL},
    {"impedance", IMPEDANCE},
};

// A figure, or null where it is infinite.
void add_figure(const char* name, double value) {
    if (std::isfinite(value))
        out.add(",\"%s\":%.9g", name, value);
    else
        out.add(",\"%s\":null", name);
}

void add_distances(const char* name, const double* values, int count) {
    out.add(",\"%s\":[", name);
    for (int i = 0; i < count; i++)
        out.add("%s%.9g", i == 0 ? "" : ",", values[i]);
    out.add("]");
}

void add_exact() {
    const ExactLine line = page_exact_line();
    out.add(",\"exact\":{\"gamma\":[%.9g,%.9g]", line.gamma_magnitude, line.gamma_angle);
    add_figure("vswr", line.vswr);
    add_figure("return_loss_db", line.return_loss_db);
    add_figure("mismatch_loss_db", line.mismatch_loss_db);
    out.add(",\"zin\":[");
    for (int k = 0; k < LINE_POSITIONS; k++) {
        if (k > 0)
            out.add(",");
        if (line.zin_infinite[k])
            out.add("null");
        else
            out.add("[%.9g,%.9g]", line.zin[k].real(), line.zin[k].imag());
    }
    out.add("]");
    add_distances("minima", line.voltage_minima, line.minima_count);
    add_distances("maxima", line.voltage_maxima, line.maxima_count);
    out.add("}");
}

// The Smith chart of the line as an SVG document at the first result screen
// of a pass, and nullptr otherwise; valid until the next call.
const char* panel_chart_on_stage(int stage) {
    if (stage == STAGE_STAND_BY) {
        chart_pending = true;
    } else if (stage == STAGE_RESULT && chart_pending) {
        chart_pending = false;
        // As vantorel-report draws it; the page scales it to the panel.
        chart = smith_chart_svg(page_exact_line(), SmithOptions{});
        return chart.c_str();
    }
    return nullptr;
}

} // namespace

const char* panel_json() {
    out.used = 0;
    out.add("{\"z0\":%d,\"load\":\"%s\"", static_cast<int>(char_impedance),
            page_load_text().c_str());
    out.add(",\"rows\":{");
    bool first_row = true;
    for (const Row& row : ROWS) {
        out.add("%s\"%s\":[", first_row ? "" : ",", row.name);
        first_row = false;
        for (int k = 0; k < LINE_POSITIONS; k++) {
            const PolarValue& value = phasor_table[row.row][k];
            out.add("%s[%.9g,%.9g]", k == 0 ? "" : ",", static_cast<double>(value.magnitude),
                    static_cast<double>(value.angle));
        }
        out.add("]");
    }
    out.add("}");
    add_exact();
    out.add("}");
    out.text[out.used] = '\0';
    return out.text;
}

void panel_narrate(const Narration& what) {
    const bool stage = what.kind == NARRATE_STAGE;
    const bool result = stage && what.stage == STAGE_RESULT;
    const char* svg = stage ? panel_chart_on_stage(what.stage) : nullptr;
    page_narrate(what.kind, what.stage, what.screen, what.text, result ? panel_json() : nullptr,
                 svg, static_cast<int>(char_impedance), static_cast<int>(load_real));
}

} // namespace vantorel
