// vantorel-report --at: the exact line at chosen distances from the load.
#pragma once

#include "model/exact_line.h"

#include <string>
#include <vector>

namespace vantorel {

// Text, to 12 significant digits: one short block per distance.
std::string format_at_text(const ExactLine& line, const std::vector<double>& at);

// CSV: a header row and one row per distance, for the table after the main
// one (the caller writes the blank line between them).
std::string format_at_csv(const ExactLine& line, const std::vector<double>& at);

// JSON: the "at" member's value, a list with one object per distance,
// indented for a member of the top-level object.
std::string format_at_json(const ExactLine& line, const std::vector<double>& at);

} // namespace vantorel
