// The figures vantorel-report derives from the line state and result tables.
#pragma once

#include "model/line_state.h"
#include "tools/report_args.h"

namespace vantorel {

// Writes the line state from the options and runs the analysis.
void run_report_analysis(const ReportOptions& options);

struct LineFigures {
    PolarValue reflection; // magnitude and angle in degrees
    bool vswr_infinite;    // total reflection
    double vswr;
    bool return_loss_infinite; // no reflection
    double return_loss_db;
};

// Reflection coefficient, VSWR and return loss of the current line state.
LineFigures line_figures();

struct ImpedanceOhms {
    bool infinite; // the total current vanishes
    double resistance;
    double reactance;
};

// Impedance toward the load at a position: total voltage over total current
// times the characteristic impedance.
ImpedanceOhms impedance_ohms(int position);

struct EnvelopeExtreme {
    float value;                     // an swr_samples value, twice |V total| in pixels
    double wavelengths_from_load[2]; // where it falls, half a wavelength apart
};

struct EnvelopeFigures {
    bool flat; // no reflection: the envelope has no extremes to place
    EnvelopeExtreme minimum;
    EnvelopeExtreme maximum;
};

EnvelopeFigures envelope_figures();

// Distance from the load of swr_samples[sample], in wavelengths.
double sample_wavelengths_from_load(int sample);

} // namespace vantorel
