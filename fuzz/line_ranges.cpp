/*
 * Range checks over the line model's global state, written as predicates that return a message for
 * the first bad value or nullptr when there is none. One entry point covers the inputs an analysis
 * reads, the other the tables it leaves. The table check walks each row and position, testing the
 * float phasor before the integer pair derived from it, then goes through the envelope samples.
 * The messages share one static buffer, so a returned text lasts only until the next fault is
 * formatted.
 */
#include "fuzz/line_ranges.h"

#include "model/line_state.h"
#include "model/polar.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace vantorel::fuzz {

namespace {

char message[200];

// Float tables may exceed a bound by rounding error; the plot tables, which
// are what the screens draw, are held to the bounds exactly.
constexpr float SLACK = 0.01f;
constexpr float INCIDENT = 28.0f;
constexpr float REFLECTED_MAX = 28.0f;
// 28 + 28: the incident wave and a full reflection in phase.
constexpr float TOTAL_MAX = 56.0f;
constexpr float IMPEDANCE_MAX = 50.0f;
constexpr float ENVELOPE_MAX = 112.0f;

__attribute__((format(printf, 1, 2))) const char* fault(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    return message;
}

// NaN fails here too, and the comparison with floor turns away fractions such as 50.5.
bool whole_in(float v, float lo, float hi) {
    return std::isfinite(v) && v >= lo && v <= hi && v == std::floor(v);
}

// Largest magnitude a row may hold in the float table.
float magnitude_limit(int row) {
    switch (row) {
    case V_REFLECTED:
    case I_REFLECTED:
        return REFLECTED_MAX;
    case V_TOTAL:
    case I_TOTAL:
        return TOTAL_MAX;
    case IMPEDANCE:
        return IMPEDANCE_MAX;
    default:
        return INCIDENT;
    }
}

const char* phasor_fault(int row, int k) {
    const PolarValue p = phasor_table[row][k];
    // The infinite marker is exempt from the upper bound only; it must still be finite and not
    // negative.
    const bool infinite = row == IMPEDANCE && p.magnitude == INFINITE_MAGNITUDE;
    if (!std::isfinite(p.magnitude) || p.magnitude < 0.0f ||
        (!infinite && p.magnitude > magnitude_limit(row) + SLACK))
        return fault("phasor_table[%d][%d] magnitude %g", row, k, static_cast<double>(p.magnitude));
    if ((row == V_INCIDENT || row == I_INCIDENT) && p.magnitude != INCIDENT)
        return fault("phasor_table[%d][%d] incident magnitude %g", row, k,
                     static_cast<double>(p.magnitude));
    // Written as a negated range so that a NaN angle counts as a fault.
    if (!infinite && !(p.angle >= 0.0f && p.angle < 360.0f))
        return fault("phasor_table[%d][%d] angle %g", row, k, static_cast<double>(p.angle));
    return nullptr;
}

// Each position k takes two neighbouring integers, magnitude then angle: k = 3 reads columns 6 and
// 7.
const char* plot_fault(int row, int k) {
    const int magnitude = plot_table[row][2 * k];
    const int angle = plot_table[row][2 * k + 1];
    const PolarValue p = phasor_table[row][k];
    if (magnitude != round_half_up(p.magnitude))
        return fault("plot_table[%d][%d] magnitude %d is not the rounded %g", row, 2 * k, magnitude,
                     static_cast<double>(p.magnitude));
    if (angle != round_half_up(p.angle))
        return fault("plot_table[%d][%d] angle %d is not the rounded %g", row, 2 * k + 1, angle,
                     static_cast<double>(p.angle));
    const bool infinite = row == IMPEDANCE && magnitude == INFINITE_MAGNITUDE;
    if (!infinite && (magnitude < 0 || magnitude > static_cast<int>(magnitude_limit(row))))
        return fault("plot_table[%d][%d] magnitude %d", row, 2 * k, magnitude);
    // 360 is allowed here though the float angle stays below it, since 359.7 rounds up to 360.
    if (!infinite && (angle < 0 || angle > 360))
        return fault("plot_table[%d][%d] angle %d", row, 2 * k + 1, angle);
    return nullptr;
}

} // namespace

const char* line_state_fault() {
    if (load_kind != LOAD_OPEN && load_kind != LOAD_SHORT && load_kind != LOAD_USER)
        return fault("load_kind %d", load_kind);
    if (!whole_in(char_impedance, 1.0f, 32767.0f))
        return fault("char_impedance %g", static_cast<double>(char_impedance));
    // An open or short load keeps whatever the last user load left, at first zero, so these two
    // values are held to their ranges only when they are in use.
    if (load_kind == LOAD_USER) {
        if (!whole_in(load_real, 1.0f, 32767.0f))
            return fault("load_real %g", static_cast<double>(load_real));
        if (!whole_in(load_imag, -32767.0f, 32767.0f))
            return fault("load_imag %g", static_cast<double>(load_imag));
    }
    return nullptr;
}

const char* result_tables_fault() {
    for (int row = 0; row < TABLE_ROWS; row++) {
        for (int k = 0; k < LINE_POSITIONS; k++) {
            // Must come before plot_fault, which rounds the same floats and relies on them being
            // finite and in range.
            if (const char* f = phasor_fault(row, k); f != nullptr)
                return f;
            if (const char* f = plot_fault(row, k); f != nullptr)
                return f;
        }
    }
    for (int i = 0; i < ENVELOPE_SAMPLES; i++) {
        const float s = swr_samples[i];
        if (!std::isfinite(s) || s < 0.0f || s > ENVELOPE_MAX + SLACK)
            return fault("swr_samples[%d] %g", i, static_cast<double>(s));
        // A sample of 112.005 passes within the slack, yet its plotted value must be exactly 112.
        if (swr_plot[i] != round_half_up(s) || swr_plot[i] < 0 || swr_plot[i] > ENVELOPE_MAX)
            return fault("swr_plot[%d] %d (sample %g)", i, swr_plot[i], static_cast<double>(s));
    }
    return nullptr;
}

} // namespace vantorel::fuzz
