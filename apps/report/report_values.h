// The program's own figures that vantorel-report shows beside the exact ones.
#pragma once

#include "apps/report/report_args.h"
#include "model/exact_line.h"
#include "model/line_state.h"

namespace vantorel {

// Writes the line state from the options and runs the analysis.
void run_report_analysis(const ReportOptions& options);

// The exact figures of the line the options name: with --vswr and --vmin,
// the measured load's, not the rounded one the tables are drawn for. They
// come from the options, not the line state, which holds the load in single
// precision and would round a decimal such as 0.001.
ExactLine exact_report_line(const ReportOptions& options);

struct EnvelopeExtreme {
    float value;                     // an swr_samples value, twice |V total| in pixels
    double wavelengths_from_load[2]; // where it falls, half a wavelength apart
};

struct EnvelopeFigures {
    bool flat; // no reflection: the envelope has no extremes to place
    EnvelopeExtreme minimum;
    EnvelopeExtreme maximum;
};

// The lowest and highest of the analysis' 480 envelope samples.
EnvelopeFigures envelope_figures();

} // namespace vantorel
