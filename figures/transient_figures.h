// Figures of the line switched on (model/transient), as marks and as SVG, for
// the report and the page alike.
//
// The bounce (lattice) diagram: the line across (the source at the left, the
// load at the right), time down in line delays T, each wave a line
// <line id="lattice-wave-N"> from the end it leaves to the one it meets,
// labelled <text id="lattice-label-N"> with its voltage as
// transient_wave_label writes it; both ends' reflection coefficients at the
// top (<text id="lattice-gamma-source">, <text id="lattice-gamma-load">) and
// for a step the load's voltage after each arrival at the right
// (<text id="lattice-load-N">, N the arriving wave).
//
// The line's frame: V(z) along the line at one instant, on the nine points
// of the line in motion, with a sine's steady-state envelope faint behind it
// (<polyline id="frame-envelope">), the envelope of the echoes summed so far
// (the phasors after the round trips completed, <polyline
// id="frame-envelope-now">) settling onto it, and a step's final value.
#pragma once

#include "figures/line_animation.h"
#include "model/transient.h"

#include <string>

namespace vantorel {

constexpr int LATTICE_WIDTH = 640;
constexpr int TRANSIENT_FRAME_WIDTH = LINE_ANIMATION_WIDTH;
constexpr int TRANSIENT_FRAME_HEIGHT = 280;

// A wave's voltage as the diagram and the report's text write it: four
// significant digits with its sign and unit, "+0.5 V", "-0.1667 V".
std::string transient_wave_label(double voltage);

// The diagram's height for a run of `until` line delays, where t = 0 lies
// (lattice_top) and how many units a line delay takes: the page grows the
// diagram down to the time shown.
int lattice_height(double until);
double lattice_top();
double lattice_step_of(double until);

// The marks of the waves leaving before `until`; a wave still on its way at
// `until` drawn as far as it has come.
FigureMarks lattice_marks(const TransientLine& line, double until);

// The whole diagram as an SVG document, LATTICE_WIDTH x lattice_height units,
// scale pixels a unit.
std::string lattice_svg(const TransientLine& line, double until, int scale = 1,
                        bool contrast = false);

// The largest |V| anywhere on the line within `until`, at the frames' sample
// spacing: the frames' vertical scale. Never below the first wave.
double transient_voltage_reach(const TransientLine& line, double until);

// V(z) at time t, drawn to `reach` volts (transient_voltage_reach).
FigureMarks transient_frame_marks(const TransientLine& line, double t, double reach);

// One frame as a whole SVG document, TRANSIENT_FRAME_WIDTH x TRANSIENT_FRAME_HEIGHT
// units, with hard edges (for the GIF's 16 colours).
std::string transient_frame_svg(const TransientLine& line, double t, double reach);

} // namespace vantorel
