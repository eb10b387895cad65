// Exact figures of the lossless line, in double precision from the closed-form
// formulas. They sit beside the program's single-precision analysis, which
// stays what the screens draw; nothing here touches the result tables.
//
// Conventions follow the analysis: position k lies (8 - k) eighths of a
// wavelength from the load (position 8 is the load), the total voltage is
// incident plus reflected, the total current incident minus reflected, and the
// reflected wave turns back by 2 beta d relative to the incident one, so
// Gamma(d) = Gamma_load * exp(-j 2 beta d) and
// Zin(d) = Z0 (ZL + j Z0 tan beta d) / (Z0 + j ZL tan beta d).
#pragma once

#include "model/line_state.h"
#include "model/load.h"

#include <complex>
#include <cstdint>

namespace vantorel {

struct ExactLine {
    double z0;                 // ohms
    std::int16_t load_kind;    // LOAD_OPEN, LOAD_SHORT or LOAD_USER
    std::complex<double> load; // ohms, for a user load (open: not used)

    std::complex<double> gamma; // reflection coefficient at the load
    double gamma_magnitude;
    double gamma_angle;      // degrees, in (-180, 180]; 0 when matched
    double vswr;             // +infinity when |gamma| = 1
    double return_loss_db;   // +infinity when matched
    double mismatch_loss_db; // +infinity when |gamma| = 1

    // Per position, position 8 at the load, the same positions as the screens.
    std::complex<double> zin[LINE_POSITIONS]; // ohms; 0 where zin_infinite
    bool zin_infinite[LINE_POSITIONS];
    std::complex<double> position_gamma[LINE_POSITIONS]; // Gamma seen at the position

    // Distances from the load in wavelengths, in [0, 1), ascending, half a
    // wavelength apart. A matched line has a flat envelope: both counts 0.
    double voltage_minima[2];
    int minima_count;
    double voltage_maxima[2];
    int maxima_count;
};

// z0 > 0 ohms. For LOAD_USER, the resistance (>= 0) and the reactance are in
// ohms; they are ignored for an open or short load. Every finite such input
// gives finite results apart from the documented infinities.
ExactLine exact_line(double z0, const Load& load);

// An angle in degrees brought into (-180, 180].
double half_turn_range(double degrees);

} // namespace vantorel
