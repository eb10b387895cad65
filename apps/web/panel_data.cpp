// What the page is told beside the program's narration (platform/host.h): at
// a result screen, the line state and the program's own tables, read as
// numbers straight out of the module's memory; at a line of the dialogue,
// the whole numbers the dialogue shows back after it (the characteristic
// impedance and the load's real part), which the program draws but does not
// narrate. The page adds the exact figures and the Smith chart from its
// figures module (page_figures.cpp), so the program's module carries no
// formatting of numbers and no double-precision model.
//
// The analysis the page receives:
//   z0    characteristic impedance, ohms
//   line  the load the program analysed: { kind: "open", "short" or "user",
//         r, x } in ohms
//   rows  the program's own tables, one array per row, nine [magnitude,
//         angle in degrees] pairs each, position 0 (a wavelength from the
//         load) to 8 (the load); lengths as the screens draw them (incident
//         28 pixels); an impedance of magnitude 32760 is infinite
#include "apps/web/panel_data.h"

#include "model/line_state.h"
#include "model/load.h"
#include "platform/narration.h"

#include <emscripten.h>

namespace vantorel {

namespace {

constexpr int ROW_COUNT = 7;

// The rows in the order the page names them.
constexpr int ROWS[ROW_COUNT] = {V_INCIDENT,  V_REFLECTED, V_TOTAL,  I_INCIDENT,
                                 I_REFLECTED, I_TOTAL,     IMPEDANCE};

// Magnitude and angle of each position of each row, in the order above.
float tables[ROW_COUNT][LINE_POSITIONS][2];

EM_JS(void, page_narrate,
      (int kind, int stage, int screen, const char* text, const float* rows, int z0,
       const char* load_kind, double r, double x, int shown_z0, int shown_real),
      {
          var analysis = null;
          if (rows) {
              var names = [
                  "v_incident", "v_reflected", "v_total", "i_incident", "i_reflected", "i_total",
                  "impedance"
              ];
              var table = {};
              var at = rows >> 2;
              for (var n = 0; n < names.length; n++) {
                  var row = [];
                  for (var k = 0; k < 9; k++, at += 2)
                      row.push([ HEAPF32[at], HEAPF32[at + 1] ]);
                  table[names[n]] = row;
              }
              analysis = {
                  z0 : z0,
                  line : {kind : UTF8ToString(load_kind), r : r, x : x},
                  rows : table
              };
          }
          Module["vantorelNarrate"]({
              kind : kind,
              stage : stage,
              screen : screen,
              text : UTF8ToString(text),
              analysis : analysis,
              chart : null,
              shown : {z0 : shown_z0, real : shown_real}
          });
      });

const float* result_tables() {
    for (int n = 0; n < ROW_COUNT; n++) {
        for (int k = 0; k < LINE_POSITIONS; k++) {
            tables[n][k][0] = phasor_table[ROWS[n]][k].magnitude;
            tables[n][k][1] = phasor_table[ROWS[n]][k].angle;
        }
    }
    return &tables[0][0][0];
}

} // namespace

void panel_narrate(const Narration& what) {
    const bool result = what.kind == NARRATE_STAGE && what.stage == STAGE_RESULT;
    const bool user = load_kind == LOAD_USER;
    const char* kind = load_kind_name(load_kind);
    page_narrate(what.kind, what.stage, what.screen, what.text, result ? result_tables() : nullptr,
                 static_cast<int>(char_impedance), kind,
                 user ? static_cast<double>(load_real) : 0.0,
                 user ? static_cast<double>(load_imag) : 0.0, static_cast<int>(char_impedance),
                 static_cast<int>(load_real));
}

} // namespace vantorel
