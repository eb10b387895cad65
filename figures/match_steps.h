// The worked steps of matching the line (model/line_match) as plain text,
// every figure to 12 significant digits: normalise, rotate toward the
// generator, cancel, the stub's length or the section's impedance, and the
// check from the generator side. The same text for vantorel-report and the
// page's panel.
#pragma once

#include "model/line_match.h"

#include <string>

namespace vantorel {

// Which solutions the steps show: both, or one of them (0 or 1).
constexpr int MATCH_BOTH_SOLUTIONS = -1;

// Lines of text, each ending in a newline, the first naming the method, the
// line and the load, the others indented by two spaces.
std::string match_steps_text(const LineMatch& match, int solution = MATCH_BOTH_SOLUTIONS);

} // namespace vantorel
