/*
 * Copies the options into the shared line state, runs the analysis and derives reflection figures,
 * ohms and envelope extremes from what it leaves. The deriving functions read that state on each
 * call and keep no results, so run_report_analysis must come first.
 */
#include "tools/report_values.h"

#include "model/analysis.h"
#include "model/polar.h"

#include <cmath>
#include <numbers>

namespace vantorel {

namespace {

EnvelopeExtreme extreme_at(int sample) {
    // The envelope repeats every half wavelength, so an extreme found at one
    // sample recurs half a wavelength away; both lie within the wavelength.
    const double first = std::fmod(sample_wavelengths_from_load(sample), 0.5);
    return EnvelopeExtreme{swr_samples[sample], {first, first + 0.5}};
}

} // namespace

// analyse_line takes no arguments, so all four values must be set before the call.
void run_report_analysis(const ReportOptions& options) {
    char_impedance = static_cast<float>(options.char_impedance);
    load_kind = options.load_kind;
    load_real = static_cast<float>(options.load_real);
    load_imag = static_cast<float>(options.load_imag);
    analyse_line();
}

LineFigures line_figures() {
    LineFigures figures{};
    figures.reflection = reflection_coefficient();
    const double magnitude = figures.reflection.magnitude;
    // Excluding 1 and above avoids a division by zero and a negative ratio. A magnitude of 0.5
    // gives 1.5 / 0.5 = 3, and a return loss of about 6.02 dB.
    figures.vswr_infinite = magnitude >= 1.0;
    if (!figures.vswr_infinite) {
        figures.vswr = (1.0 + magnitude) / (1.0 - magnitude);
    }
    figures.return_loss_infinite = magnitude == 0.0;
    if (!figures.return_loss_infinite) {
        figures.return_loss_db = -20.0 * std::log10(magnitude);
    }
    return figures;
}

ImpedanceOhms impedance_ohms(int position) {
    const PolarValue voltage = phasor_table[V_TOTAL][position];
    const PolarValue current = phasor_table[I_TOTAL][position];
    // The same bound below which the analysis treats the current as zero.
    if (current.magnitude < ZERO_DIVISOR_LIMIT) {
        return ImpedanceOhms{true, 0.0, 0.0};
    }
    // The pixel scale cancels in the quotient: 50 ohms with voltage 42 and current 14 gives 150
    // ohms.
    const double magnitude =
        static_cast<double>(char_impedance) * voltage.magnitude / current.magnitude;
    const double radians =
        (static_cast<double>(voltage.angle) - current.angle) * std::numbers::pi / 180.0;
    return ImpedanceOhms{false, magnitude * std::cos(radians), magnitude * std::sin(radians)};
}

EnvelopeFigures envelope_figures() {
    int lowest = 0;
    int highest = 0;
    for (int i = 1; i < ENVELOPE_SAMPLES; ++i) {
        // Strict comparison keeps the earliest of equal samples.
        if (swr_samples[i] < swr_samples[lowest]) {
            lowest = i;
        }
        if (swr_samples[i] > swr_samples[highest]) {
            highest = i;
        }
    }
    EnvelopeFigures figures{};
    figures.flat = line_figures().reflection.magnitude == 0.0f;
    figures.minimum = extreme_at(lowest);
    figures.maximum = extreme_at(highest);
    return figures;
}

// With 480 samples, the first lies 479/480 of a wavelength away and the last at 0.
double sample_wavelengths_from_load(int sample) {
    return static_cast<double>(ENVELOPE_SAMPLES - 1 - sample) / ENVELOPE_SAMPLES;
}

} // namespace vantorel
