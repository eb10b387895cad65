// The line switched on: a lossless line of one-way delay T driven from a
// source of internal resistance Rg, its waves echoing between the load and
// the source until they settle, exactly, in double precision.
//
// Time is in line delays T and position z along the line in line lengths,
// 0 at the source and 1 at the load; the nine points of the result screens
// are z = k / 8. The line is one wavelength long at the screens' frequency,
// so a sine of period T fills it. Sources have unit size: a step at t = 0, a
// rectangular pulse of `width` T from t = 0, sin(2 pi t) from t = 0. A wave
// arrives at the instant its front reaches a point: V(1, 1) already holds the
// first wave.
//
// Waves: the source launches Z0 / (Rg + Z0) of its voltage; each wave that
// meets an end turns back multiplied by that end's reflection coefficient.
// A resistive load reflects with one number; a resistance in series with a
// capacitor or an inductor reflects through a first-order response,
//   Gamma(s) = g + c p / (s + p)
// with g the reflection at the first instant (a capacitor a short, an
// inductor an open), g + c the reflection at DC (a capacitor an open, an
// inductor a short) and p the rate of the load's charge:
//   R + C: p = 1 / ((R + Z0) C),  R + L: p = (R + Z0) / L.
// The response of m reflections, Gamma(s)^m, to a switched-on exp(j w t) is
// summed in closed form (see transient.cpp), so every figure is exact.
//
// V(z, t) = V+ + V-, I(z, t) = (V+ - V-) / Z0, current toward the load.
#pragma once

#include "model/load.h"

#include <complex>
#include <vector>

namespace vantorel {

enum class TransientSource { STEP, PULSE, SINE };

// What stands in series with the load's resistance.
enum class LoadElement { NONE, CAPACITOR, INDUCTOR };

// Limits of the figures a setup may have.
constexpr double TRANSIENT_UNTIL_LIMIT = 200;  // line delays
constexpr double TRANSIENT_WIDTH_LIMIT = 200;  // a pulse's width, line delays
constexpr double TRANSIENT_TAU_LOWEST = 1e-3;  // a load's time constant, line delays
constexpr double TRANSIENT_TAU_LIMIT = 1e3;    //
constexpr double TRANSIENT_SETTLED = 1e-3;     // of the first wave: the echoes have settled
constexpr double TRANSIENT_SAMPLE_STEP = 0.05; // line delays between samples

struct TransientSetup {
    double z0 = 50; // ohms, > 0
    double rg = 50; // the source's resistance, ohms, >= 0, finite
    // A resistance (its reactance 0), an open or a short; with `element`
    // in series with it (not with an open; a short's resistance is 0).
    Load load = {LOAD_USER, 50, 0};
    LoadElement element = LoadElement::NONE;
    // The element's time constant against Z0 in line delays: Z0 C / T or
    // L / (Z0 T); within [TRANSIENT_TAU_LOWEST, TRANSIENT_TAU_LIMIT].
    double tau = 1;
    TransientSource source = TransientSource::STEP;
    double width = 1; // a pulse's width in line delays, > 0
};

// One wave of the bounce series: wave 0 leaves the source at t = 0, wave m
// leaves an end at t = m, toward the load when m is even.
struct TransientWave {
    int index;
    double start;     // line delays
    bool toward_load; // false: toward the source
    // What the wave carries, as a multiple of the source's size: a step's
    // height, a pulse's, a sine's amplitude. From a reactive load it is the
    // wave's front (the load's reflection at the first instant); the rest of
    // the wave follows the load's charge.
    double voltage;
    double current; // amperes per volt of source, + toward the load
};

struct TransientPoint {
    double v; // volts per volt of source
    double i; // amperes per volt of source, toward the load
};

struct TransientLine {
    TransientSetup setup;
    bool reactive;                   // a capacitor or inductor in the load
    double launch;                   // Z0 / (Rg + Z0)
    double gamma_source;             // (Rg - Z0) / (Rg + Z0)
    double gamma_load;               // a resistive load's; for a reactive one its first instant's
    double gamma_load_dc;            // at DC: the step's last reflection
    double load_rate;                // p, per line delay (reactive only)
    std::complex<double> gamma_sine; // the load's reflection at the sine's frequency
    double final_voltage;            // a step's final value Rg..RL divider, per volt of source
    double final_current;            // amperes per volt of source
    bool settles;                    // the echoes die away (not with |gamma_source gamma_load| = 1)
    double settle_time; // line delays: after it the echoes stay below TRANSIENT_SETTLED
                        // of the first wave; TRANSIENT_UNTIL_LIMIT where they never do
};

TransientLine transient_line(const TransientSetup& setup);

// The waves that leave an end before `until` line delays, in order.
std::vector<TransientWave> transient_bounces(const TransientLine& line, double until);

// The voltage and current at z (0 to 1) and t (line delays) for the line's
// source. Before t = 0 the line is at rest.
TransientPoint transient_at(const TransientLine& line, double z, double t);

// The sine's phasors (v(t) = Im{V e^{j 2 pi t}}) at point k (0 to 8, z = k/8):
// the sum of the steady-state parts of the waves that have reached every
// point after `round_trips` round trips (2 T each, 0 gives 0); a geometric
// series in gamma_source gamma_sine.
std::complex<double> transient_phasor(const TransientLine& line, int position, int round_trips);

// The same anywhere on the line, z from 0 to 1.
std::complex<double> transient_phasor_at(const TransientLine& line, double z, int round_trips);

// The limit of the series, when the line settles (else 0).
std::complex<double> transient_steady_phasor(const TransientLine& line, int position);
// The same anywhere on the line, z from 0 to 1.
std::complex<double> transient_steady_phasor_at(const TransientLine& line, double z);

// A setup's figures in range (see TransientSetup).
bool valid_transient_setup(const TransientSetup& setup);

} // namespace vantorel
