#include "apps/report/report_values.h"

#include "model/analysis.h"
#include "model/slotted_line.h"

#include <cmath>

namespace vantorel {

namespace {

// Distance from the load of swr_samples[sample], in wavelengths.
double sample_wavelengths_from_load(int sample) {
    return static_cast<double>(ENVELOPE_SAMPLES - 1 - sample) / ENVELOPE_SAMPLES;
}

EnvelopeExtreme extreme_at(int sample) {
    // The envelope repeats every half wavelength, so an extreme found at one
    // sample recurs half a wavelength away; both lie within the wavelength.
    const double first = std::fmod(sample_wavelengths_from_load(sample), 0.5);
    return EnvelopeExtreme{swr_samples[sample], {first, first + 0.5}};
}

} // namespace

void run_report_analysis(const ReportOptions& options) {
    char_impedance = static_cast<float>(options.char_impedance);
    load_kind = options.load.kind;
    load_real = static_cast<float>(options.load.resistance);
    load_imag = static_cast<float>(options.load.reactance);
    analyse_line();
}

ExactLine exact_report_line(const ReportOptions& options) {
    if (options.measured) {
        // The measured line itself; only the program's tables take the
        // nearest load its questions can.
        const SlottedLoad load =
            slotted_line_load(options.char_impedance, options.vswr, options.vmin);
        return exact_line(options.char_impedance,
                          Load{load.load_kind, load.resistance, load.reactance});
    }
    return exact_line(options.char_impedance, options.load);
}

EnvelopeFigures envelope_figures() {
    int lowest = 0;
    int highest = 0;
    for (int i = 1; i < ENVELOPE_SAMPLES; ++i) {
        if (swr_samples[i] < swr_samples[lowest]) {
            lowest = i;
        }
        if (swr_samples[i] > swr_samples[highest]) {
            highest = i;
        }
    }
    EnvelopeFigures figures{};
    figures.flat = reflection_coefficient().magnitude == 0.0f;
    figures.minimum = extreme_at(lowest);
    figures.maximum = extreme_at(highest);
    return figures;
}

} // namespace vantorel
