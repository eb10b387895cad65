// The line in motion: the instantaneous voltage and current along one
// wavelength over one period, the incident and reflected waves travelling
// in opposite directions, the envelope, and the total-voltage phasor turning
// at each of the nine positions. Drawn as SVG text, one frame per call.
//
// Units and phases are the analysis's: the incident wave has amplitude 28
// and phase 90 degrees at position 0, and falls 45 degrees per eighth of a
// wavelength toward the load (position 8). At t = 0 the heights are the real
// parts of the analysis's phasors.
#pragma once

#include <complex>
#include <string>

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

struct LineAnimationLayout {
    bool current = true;   // the current band under the voltage band
    bool antialias = true; // false: hard edges, for a 16-colour raster
};

constexpr int LINE_ANIMATION_WIDTH = 640;
int line_animation_height(const LineAnimationLayout& layout);

// Drawing coordinates, in the SVG's own units: the x of a position, and the y
// at which a height sits in the voltage band (the current band lies
// line_animation_current_offset() lower).
double line_animation_x(double position);
double line_animation_voltage_y(double height);
double line_animation_current_offset();

// One frame at time t (in periods) as a whole SVG document of
// LINE_ANIMATION_WIDTH x line_animation_height(layout) units, in the colours
// of the result screens: the background with the moving parts on top.
std::string line_animation_svg(std::complex<double> gamma, double t,
                               const LineAnimationLayout& layout);

// The parts that stay still (positions, labels, axes, the envelope), as a
// whole SVG document; and the parts that move at time t (the waves and the
// phasors) as SVG elements to draw over it, last, inside the same document.
std::string line_animation_background(std::complex<double> gamma,
                                      const LineAnimationLayout& layout);
std::string line_animation_moving(std::complex<double> gamma, double t,
                                  const LineAnimationLayout& layout);

} // namespace vantorel
