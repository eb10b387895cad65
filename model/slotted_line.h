// The slotted-line measurement worked backwards: the load that gives a
// measured standing-wave ratio S and a first voltage minimum D wavelengths
// from the load, on a lossless line of characteristic impedance Z0. Double
// precision, closed form, no program state.
#pragma once

#include <cstdint>

namespace vantorel {

struct SlottedLoad {
    bool ok;
    const char* error;      // one line, no newline, when !ok
    std::int16_t load_kind; // LOAD_OPEN, LOAD_SHORT or LOAD_USER
    double resistance;      // ohms, LOAD_USER only
    double reactance;       // ohms, LOAD_USER only
    // The steps, for showing how the load was found.
    double gamma_magnitude;  // (S - 1) / (S + 1)
    double gamma_angle;      // degrees in (-180, 180]: 720 D - 180
    double electrical_angle; // degrees: beta D = 360 D
};

// The load for Z0 > 0, S >= 1 (infinity allowed) and 0 <= D < 0.5. With
// t = tan(beta D):  Z = Z0 (1 - j S t) / (S - j t), evaluated in a form that
// stays finite at D = 0.25 and for an infinite S. S = 1 gives Z0 itself; a
// total reflection gives -j Z0 t, a short at D = 0 and an open at D = 0.25.
SlottedLoad slotted_line_load(double z0, double vswr, double minimum_wavelengths);

// A load as the questions can take it: whole ohms, resistance 1 to 32767,
// reactance -32767 to 32767, or an open or a short.
struct DialogueLoad {
    std::int16_t load_kind;
    int resistance;
    int reactance;
    bool rounded; // differs from the exact load
};

// The load the questions can take whose reflection coefficient on a line of
// z0 ohms lies nearest the exact load's.
DialogueLoad dialogue_load(double z0, const SlottedLoad& exact);

} // namespace vantorel
