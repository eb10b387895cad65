// The exact line at any point: the figures the result screens give at nine
// points, at any distance from the load, in double precision.
//
// With beta d the electrical length from the load, c = cos(beta d) and
// s = sin(beta d), the closed forms are, relative to the incident wave at the
// same point:
//   V / V+ = 1 + Gamma(d) = 2 exp(-j beta d) (ZL c + j Z0 s) / (ZL + Z0)
//   I / I+ = 1 - Gamma(d) = 2 exp(-j beta d) (Z0 c + j ZL s) / (ZL + Z0)
//   Z(d)   = Z0 (ZL c + j Z0 s) / (Z0 c + j ZL s)
// an open and a short being the limits ZL -> infinity and ZL = 0. Every
// figure repeats each half wavelength.
#pragma once

#include "model/exact_line.h"

#include <complex>

namespace vantorel {

struct LinePoint {
    double wavelengths_from_load; // where, as asked

    // Total voltage and current against the incident wave there: sizes (0 to
    // 2) and angles in degrees in (-180, 180], 0 where the size is 0.
    double voltage_magnitude;
    double voltage_angle;
    double current_magnitude;
    double current_angle;

    std::complex<double> impedance; // ohms toward the load; 0 where infinite
    bool impedance_infinite;

    std::complex<double> gamma; // reflection coefficient seen there
    double gamma_magnitude;     // the load's, all along a lossless line
    double gamma_angle;         // degrees, in (-180, 180]; 0 when matched

    // The Smith chart's wavelengths-toward-generator reading, in [0, 0.5): 0
    // at the short circuit's side, 0.25 at the open's. A matched line sits at
    // the chart's centre, which has no reading: false, and the reading 0.
    bool has_toward_generator;
    double toward_generator;
};

// The line at `wavelengths_from_load` (finite, >= 0; anything else gives the
// load's point). At multiples of an eighth of a wavelength the impedance and
// Gamma are exactly those of ExactLine's positions.
LinePoint line_point(const ExactLine& line, double wavelengths_from_load);

// Where, within the first half wavelength from the load ([0, 0.5)), Gamma
// has the angle `degrees`: the point of the constant-VSWR circle at that
// angle. A matched line's Gamma is 0 everywhere: 0.
double line_distance_at_gamma_angle(const ExactLine& line, double degrees);

// True for a distance line_point takes: finite and not negative.
bool valid_line_distance(double wavelengths_from_load);

} // namespace vantorel
