#include "model/analysis.h"

#include "model/polar.h"

#include <cmath>

namespace vantorel {

namespace {

constexpr float INCIDENT_MAGNITUDE = 28.0f;
constexpr float INCIDENT_ANGLE = 90.0f;
// One eighth of a wavelength along the line is the phasor 1 at -45 degrees.
constexpr float STEP_MAGNITUDE = 1.0f;
constexpr float STEP_ANGLE = -45.0f;
// Degrees per radian for the load angle only; the polar sums use their own.
constexpr double LOAD_ANGLE_FACTOR = 57.2957795131;
constexpr float IMPEDANCE_SCALE = 50.0f;
constexpr float ENVELOPE_STEP = 360.0f / ENVELOPE_SAMPLES;
constexpr float ENVELOPE_SCALE = 2.0f;

void set_incident_waves() {
    phasor_table[V_INCIDENT][0] = PolarValue{INCIDENT_MAGNITUDE, INCIDENT_ANGLE};
    phasor_table[I_INCIDENT][0] = PolarValue{INCIDENT_MAGNITUDE, INCIDENT_ANGLE};
    for (int k = 1; k < LINE_POSITIONS; ++k) {
        const PolarValue& previous = phasor_table[V_INCIDENT][k - 1];
        polar_mul(previous.magnitude, previous.angle, STEP_MAGNITUDE, STEP_ANGLE);
        phasor_table[V_INCIDENT][k] = PolarValue{INCIDENT_MAGNITUDE, polar_result.angle};
        phasor_table[I_INCIDENT][k] = PolarValue{INCIDENT_MAGNITUDE, polar_result.angle};
    }
}

// Reflects the incident wave of row `incident` at the load into row
// `reflected`, then carries it back to position 0, turning 45 degrees a step.
void set_reflected_wave(int incident, int reflected, PolarValue gamma) {
    const PolarValue& at_load = phasor_table[incident][LINE_POSITIONS - 1];
    polar_mul(at_load.magnitude, at_load.angle, gamma.magnitude, gamma.angle);
    phasor_table[reflected][LINE_POSITIONS - 1] = polar_result;
    for (int k = LINE_POSITIONS - 2; k >= 0; --k) {
        const PolarValue& next = phasor_table[reflected][k + 1];
        polar_mul(next.magnitude, next.angle, STEP_MAGNITUDE, STEP_ANGLE);
        phasor_table[reflected][k] = PolarValue{next.magnitude, polar_result.angle};
    }
}

void set_totals() {
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        const PolarValue& v_incident = phasor_table[V_INCIDENT][k];
        const PolarValue& v_reflected = phasor_table[V_REFLECTED][k];
        polar_add(v_incident.magnitude, v_incident.angle, v_reflected.magnitude, v_reflected.angle);
        phasor_table[V_TOTAL][k] = polar_result;

        const PolarValue& i_incident = phasor_table[I_INCIDENT][k];
        const PolarValue& i_reflected = phasor_table[I_REFLECTED][k];
        polar_sub(i_incident.magnitude, i_incident.angle, i_reflected.magnitude, i_reflected.angle);
        phasor_table[I_TOTAL][k] = polar_result;
    }
}

// V / I at each position, then scaled so the largest finite magnitude is 50.
// Only the shape and the angles along the line are drawn.
void set_impedance() {
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        const PolarValue& voltage = phasor_table[V_TOTAL][k];
        const PolarValue& current = phasor_table[I_TOTAL][k];
        polar_div(voltage.magnitude, voltage.angle, current.magnitude, current.angle);
        PolarValue impedance{polar_result.magnitude * IMPEDANCE_SCALE, polar_result.angle};
        if (impedance.magnitude > INFINITE_MAGNITUDE) {
            impedance.magnitude = INFINITE_MAGNITUDE;
        }
        phasor_table[IMPEDANCE][k] = impedance;
    }

    float largest = 0.0f;
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        const float magnitude = phasor_table[IMPEDANCE][k].magnitude;
        if (magnitude > largest && magnitude != INFINITE_MAGNITUDE) {
            largest = magnitude;
        }
    }
    // Every load the line state can hold has a finite non-zero entry; should
    // none exist, the row is left unscaled rather than divided by zero.
    if (largest == 0.0f) {
        return;
    }
    const double scale = static_cast<double>(IMPEDANCE_SCALE) / largest;
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        float& magnitude = phasor_table[IMPEDANCE][k].magnitude;
        if (magnitude != INFINITE_MAGNITUDE) {
            magnitude = static_cast<float>(magnitude * scale);
        }
    }
}

// Samples twice the total voltage at 480 points from just past position 0 up
// to the load. Moving phi degrees toward the load turns the incident wave back
// by phi and the reflected wave forward by phi.
void set_envelope() {
    const PolarValue reflected = phasor_table[V_REFLECTED][0];
    const PolarValue incident = phasor_table[V_INCIDENT][0];
    float phi = ENVELOPE_STEP;
    for (float& sample : swr_samples) {
        polar_add(reflected.magnitude, reflected.angle + phi, incident.magnitude,
                  incident.angle - phi);
        sample = polar_result.magnitude * ENVELOPE_SCALE;
        phi = phi + ENVELOPE_STEP;
    }
}

void set_plot_tables() {
    for (int row = 0; row < TABLE_ROWS; ++row) {
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            plot_table[row][2 * k] = round_half_up(phasor_table[row][k].magnitude);
            plot_table[row][2 * k + 1] = round_half_up(phasor_table[row][k].angle);
        }
    }
    for (int i = 0; i < ENVELOPE_SAMPLES; ++i) {
        swr_plot[i] = round_half_up(swr_samples[i]);
    }
}

} // namespace

PolarValue reflection_coefficient() {
    if (load_kind == LOAD_OPEN) {
        return PolarValue{1.0f, 0.0f};
    }
    if (load_kind == LOAD_SHORT) {
        return PolarValue{1.0f, 180.0f};
    }
    // load_real is at least 1 for a user load, so the quotient is defined.
    // The angle stays in (-90, 90): a negative reactance gives a negative angle.
    const auto load_magnitude = static_cast<float>(std::sqrt(
        static_cast<double>(load_real) * load_real + static_cast<double>(load_imag) * load_imag));
    const auto load_angle = static_cast<float>(
        std::atan(static_cast<double>(load_imag) / load_real) * LOAD_ANGLE_FACTOR);

    polar_sub(load_magnitude, load_angle, char_impedance, 0.0f);
    const PolarValue numerator = polar_result;
    polar_add(load_magnitude, load_angle, char_impedance, 0.0f);
    const PolarValue denominator = polar_result;
    polar_div(numerator.magnitude, numerator.angle, denominator.magnitude, denominator.angle);
    return polar_result;
}

void analyse_line() {
    set_incident_waves();
    const PolarValue gamma = reflection_coefficient();
    set_reflected_wave(V_INCIDENT, V_REFLECTED, gamma);
    set_reflected_wave(I_INCIDENT, I_REFLECTED, gamma);
    set_totals();
    set_impedance();
    set_envelope();
    set_plot_tables();
}

} // namespace vantorel
