// The standing-wave analysis: turns the line state into the result tables.
#pragma once

#include "model/line_state.h"

namespace vantorel {

// Reads load_kind, char_impedance, load_real and load_imag and rewrites every
// element of phasor_table, plot_table, swr_samples and swr_plot. Draws nothing.
void analyse_line();

// The load's reflection coefficient for the current line state, by the same
// steps analyse_line uses. Overwrites polar_result.
PolarValue reflection_coefficient();

} // namespace vantorel
