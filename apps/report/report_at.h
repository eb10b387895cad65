// vantorel-report --at: the exact line at chosen distances from the load.
#pragma once

#include "model/exact_line.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// A distance from the load as --at takes it: the decimal text read exactly,
// written back with every digit it has, and reduced modulo half a
// wavelength from that text, exactly, before it becomes a double.
struct LineDistance {
    std::string text;   // "1000000000000000.3", "0.25", "1e+400", "0"
    double reduced = 0; // the distance less whole half wavelengths, in [0, 0.5)
    bool operator==(const LineDistance&) const = default;
};

// Most significant digits a distance may have: it is written back whole.
constexpr int LINE_DISTANCE_DIGITS = 30;

enum class DistanceRead { OK, NOT_A_NUMBER, NEGATIVE, TOO_MANY_DIGITS, TOO_LARGE };

// Reads a distance: digits with an optional point and exponent, an optional
// + (or - before a zero). One below 1e-30 wavelength reads as 0: nothing the
// report writes could tell it from the load. A distance of more than
// LINE_DISTANCE_DIGITS significant digits is refused (TOO_MANY_DIGITS), and
// so is one of 1e+1000000000 wavelengths or more (TOO_LARGE): neither could
// be written back as it was given.
DistanceRead read_line_distance(std::string_view text, LineDistance* distance);

// Text, to 12 significant digits: one short block per distance.
std::string format_at_text(const ExactLine& line, const std::vector<LineDistance>& at);

// CSV: a header row and one row per distance, for the table after the main
// one (the caller writes the blank line between them).
std::string format_at_csv(const ExactLine& line, const std::vector<LineDistance>& at);

// JSON: the "at" member's value, a list with one object per distance,
// indented for a member of the top-level object.
std::string format_at_json(const ExactLine& line, const std::vector<LineDistance>& at);

} // namespace vantorel
