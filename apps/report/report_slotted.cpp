/*
 * Writes out how a load follows from a slotted-line measurement, from the measured figures through
 * the reflection coefficient to the exact load. It computes nothing new: the figures come from the
 * caller, and the formulas are printed beside them. A closing note appears only when the tables
 * use a rounded load.
 */
#include "apps/report/report_slotted.h"

#include "figures/text_append.h"
#include "model/line_state.h"

#include <cmath>
#include <cstdio>

namespace vantorel {

namespace {

// Twelve significant digits, the figures double precision carries through
// the formula; no negative zero.
std::string number(double value) {
    char text[40];
    // Negative zero also equals 0.0, so it prints as 0.
    std::snprintf(text, sizeof text, "%.12g", value == 0.0 ? 0.0 : value);
    return text;
}

// The sign goes before the j and the magnitude after it: 25 and -30 give "25 - j30".
std::string impedance(double r, double x) {
    return number(r) + (x < 0 ? " - j" : " + j") + number(std::fabs(x));
}

} // namespace

std::string format_slotted(const SlottedMeasurement& measured, const SlottedLoad& exact,
                           const DialogueLoad& tables) {
    std::string out;
    append_format(
        out,
        "Slotted line: Z0 %s ohms, VSWR %s, first voltage minimum %s wavelengths from the load\n",
        number(measured.z0).c_str(),
        std::isinf(measured.vswr) ? "infinite" : number(measured.vswr).c_str(),
        number(measured.minimum_wavelengths).c_str());
    // With no reflection the angle of Gamma means nothing, so the steps that use it are left out.
    if (exact.gamma_magnitude == 0.0) {
        out += "  VSWR 1: nothing is reflected, so the load is matched: Z = Z0\n";
    } else {
        // For S = 3 this is 2 / 4 = 0.5. The magnitude reaches 1 when S is infinite.
        append_format(out, "  |Gamma| = (S - 1) / (S + 1) = %s%s\n",
                      number(exact.gamma_magnitude).c_str(),
                      exact.gamma_magnitude == 1.0 ? " (total reflection)" : "");
        // With D = 0.125 the formula gives 90 - 180 = -90 degrees.
        append_format(out,
                      "  at the minimum the reflected wave opposes the incident one:\n"
                      "  angle of Gamma = 720 D - 180 = %s degrees\n",
                      number(exact.gamma_angle).c_str());
        out += "  Z = Z0 (1 + Gamma) / (1 - Gamma) = Z0 (1 - j S t) / (S - j t), t = tan(360 D)\n";
    }
    if (exact.load_kind == LOAD_OPEN) {
        out += "  load: an open circuit (exact)\n";
    } else if (exact.load_kind == LOAD_SHORT) {
        out += "  load: a short circuit (exact)\n";
    } else {
        // Open and short circuits are dealt with above, so total reflection here means a load with
        // reactance alone.
        append_format(out, "  load: %s ohms (exact, double precision)%s\n",
                      impedance(exact.resistance, exact.reactance).c_str(),
                      exact.gamma_magnitude == 1.0 ? ", purely reactive" : "");
    }
    // The load of the tables has a kind of its own, so it is tested afresh and not taken from the
    // exact load.
    if (tables.rounded) {
        std::string shown = tables.load_kind == LOAD_OPEN ? "an open circuit"
                            : tables.load_kind == LOAD_SHORT
                                ? "a short circuit"
                                : impedance(tables.resistance, tables.reactance) + " ohms";
        append_format(out,
                      "  the tables below are for %s, the nearest load the program's questions\n"
                      "  take (whole ohms, resistance 1 to 32767, reactance -32767 to 32767)\n",
                      shown.c_str());
    }
    out += "\n";
    return out;
}

} // namespace vantorel
