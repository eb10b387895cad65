// The line's waves in exact double precision: the instantaneous voltage and
// current at a point of the line and an instant, the incident and reflected
// waves, their envelopes and the total-voltage phasor, on the plain line and
// on a matched one. The line in motion (figures/line_animation) draws them.
//
// Units and phases are the analysis's: the incident wave has amplitude 28
// and phase 90 degrees at position 0, and falls 45 degrees per eighth of a
// wavelength toward the load (position 8). At t = 0 the heights are the real
// parts of the analysis's phasors.
#pragma once

#include "model/line_match.h"

#include <complex>

namespace vantorel {

constexpr double LINE_WAVE_INCIDENT = 28.0;

// Everything at one point and instant. position runs from 0 (one wavelength
// from the load, at the generator end) to 8 (the load) in eighths of a
// wavelength; t is the time in periods.
struct LineWaveSample {
    double v_incident, v_reflected, v_total; // Re{V e^{j 2 pi t}}
    double i_incident, i_reflected, i_total; // i_total = i_incident - i_reflected
    double v_envelope, i_envelope;           // |V total|, |I total|
    std::complex<double> v_phasor;           // V total at t = 0
};

// gamma is the load's reflection coefficient.
LineWaveSample line_wave(std::complex<double> gamma, double position, double t);

// A match on the line (model/line_match), for the matched line in motion.
// Between the load and the match the load's standing wave stays; a stub at
// `distance` wavelengths from the load (across the line, where the voltage
// goes on unchanged, or in series, where the current does) or a quarter-wave
// section of Z1 = section_ratio Z0 from there to distance + 0.25 leaves a
// travelling wave alone on the generator's side: incident only, its envelope
// flat. The incident wave on the load's side keeps the units above.
struct LineWaveMatch {
    enum class Kind { NONE, SHUNT_STUB, SERIES_STUB, QUARTER_WAVE };
    Kind kind = Kind::NONE;
    double distance = 0;      // wavelengths from the load, 0 <= d < 0.5
    double section_ratio = 1; // Z1 / Z0, quarter-wave only
};

LineWaveSample line_wave(std::complex<double> gamma, const LineWaveMatch& match, double position,
                         double t);

// Solution `solution` (0 or 1) of a match as the line in motion shows it;
// nothing (Kind::NONE) where the match has no solutions.
LineWaveMatch line_wave_match(const LineMatch& match, int solution);

} // namespace vantorel
