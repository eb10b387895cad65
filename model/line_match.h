// Matching a lossless line to its load, exactly, in double precision: a
// single stub in shunt or in series, or a quarter-wave transformer, placed so
// that the generator sees Z0. Closed form, no program state.
//
// Distances run from the load toward the generator in wavelengths, with the
// conventions of model/exact_line: Gamma(d) = Gamma_load exp(-j 4 pi d).
// Normalised values are divided by Z0 (impedances) or by Y0 = 1 / Z0
// (admittances).
#pragma once

#include "model/load.h"

#include <complex>
#include <cstdint>
#include <string>

namespace vantorel {

enum class MatchKind {
    SHUNT_STUB,  // a stub across the line where y = 1 + jb
    SERIES_STUB, // a stub in series where z = 1 + jx
    QUARTER_WAVE // a quarter-wave section where the impedance is real
};

enum class MatchOutcome {
    SOLVED,          // two solutions
    ALREADY_MATCHED, // the load is Z0: nothing is needed
    CANNOT_MATCH,    // |Gamma| = 1 (open, short, pure reactance): no lossless match exists
    // |Gamma| so near 1 that double precision cannot place the match: some
    // solution's own check misses Z0 by more than MATCH_CHECK_TOLERANCE.
    TOO_NEAR_TOTAL_REFLECTION
};

// How far, relative to Z0, a solved match's check may lie from Z0.
constexpr double MATCH_CHECK_TOLERANCE = 1e-6;

constexpr int MATCH_SOLUTIONS = 2;

// One place for a stub, shunt or series.
struct StubSolution {
    double distance;                 // d from the load, wavelengths, 0 <= d < 0.5
    std::complex<double> gamma;      // Gamma(d), where the chart's arc ends
    std::complex<double> line_value; // y(d) = 1 + jb (shunt) or z(d) = 1 + jx (series)
    double reactive_part;            // b or x, never 0
    // Stub lengths, wavelengths, 0 <= l < 0.5, whose normalised admittance
    // (shunt) or impedance (series) is -jb or -jx.
    double short_length; // short-circuited stub
    double open_length;  // open-circuited stub
};

// One place for a quarter-wave section: its load end lies at d, where the
// line's impedance is real, and the section, Z1 = sqrt(Z0 R), turns R into Z0.
struct QuarterWaveSolution {
    double distance;            // d from the load, wavelengths, 0 <= d < 0.5
    bool at_maximum;            // a voltage maximum (R = Z0 S) or a minimum (R = Z0 / S)
    std::complex<double> gamma; // Gamma(d), real
    double resistance;          // R, ohms: the line's impedance at d
    double section_impedance;   // Z1, ohms
};

struct LineMatch {
    bool ok;
    const char* error; // one line, no newline, when !ok
    MatchKind kind;
    MatchOutcome outcome;

    double z0;                   // ohms
    std::int16_t load_kind;      // LOAD_OPEN, LOAD_SHORT or LOAD_USER
    std::complex<double> load;   // ohms (LOAD_USER)
    std::complex<double> z_load; // normalised load impedance (LOAD_USER)
    std::complex<double> y_load; // normalised load admittance (LOAD_USER, load != 0)
    std::complex<double> gamma;  // at the load
    double gamma_magnitude;
    double gamma_angle; // degrees, (-180, 180]
    double vswr;        // +infinity when |Gamma| = 1

    // SOLVED only (left as worked out for TOO_NEAR_TOTAL_REFLECTION, which
    // shows none of them), nearest the load first. A stub kind fills stubs, the
    // quarter-wave fills sections.
    StubSolution stubs[MATCH_SOLUTIONS];
    QuarterWaveSolution sections[MATCH_SOLUTIONS];
};

// z0 > 0 ohms; for LOAD_USER, a resistance >= 0 and a finite reactance in
// ohms (both 0 is a short). Refuses anything else with ok false and a
// one-line reason.
LineMatch line_match(MatchKind kind, double z0, const Load& load);

// The matched line checked from the generator side: the impedance, in ohms,
// just toward the generator of the stub (or of the quarter-wave section) of
// solution `solution` (0 or 1), worked out again from the load through the
// line formula at d and the stub's or section's own formula. open_stub picks
// the open-circuited stub, else the short-circuited one (ignored for the
// quarter-wave). Z0 for every solution.
std::complex<double> matched_input_impedance(const LineMatch& match, int solution, bool open_stub);

// The methods by name, as --match, the page's links and its form take them,
// with the page's label for each; and the outcomes by name, as the report's
// CSV and JSON and the page's figures write them. The page's names module is
// generated from these (tools/page_names).
struct MatchKindName {
    MatchKind kind;
    const char* name;
    const char* label;
};

inline constexpr MatchKindName MATCH_KIND_NAMES[] = {
    {MatchKind::SHUNT_STUB, "stub", "Shunt stub"},
    {MatchKind::SERIES_STUB, "series-stub", "Series stub"},
    {MatchKind::QUARTER_WAVE, "quarter-wave", "Quarter-wave transformer"},
};

struct MatchOutcomeName {
    MatchOutcome outcome;
    const char* name;
};

inline constexpr MatchOutcomeName MATCH_OUTCOME_NAMES[] = {
    {MatchOutcome::SOLVED, "solved"},
    {MatchOutcome::ALREADY_MATCHED, "already-matched"},
    {MatchOutcome::CANNOT_MATCH, "cannot-match"},
    {MatchOutcome::TOO_NEAR_TOTAL_REFLECTION, "too-near-total-reflection"},
};

const char* match_outcome_name(MatchOutcome outcome);

// Parses a method's name; false for anything else.
bool match_kind_from_name(const char* name, MatchKind* kind);
const char* match_kind_name(MatchKind kind);

// The methods' names for a message: "stub, series-stub or quarter-wave".
std::string match_kinds_text();

} // namespace vantorel
