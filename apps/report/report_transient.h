// vantorel-report --transient: the line switched on, as a text block, CSV
// tables and a JSON member beside the report's others, and its bounce
// diagram and animation as files.
#pragma once

#include "apps/report/report_args.h"
#include "model/transient.h"

#include <string>

namespace vantorel {

// The line the options switch on, and how long the report follows it:
// --until, or until its echoes settle.
TransientLine report_transient_line(const ReportOptions& options);
double report_transient_until(const ReportOptions& options, const TransientLine& line);

std::string format_transient_text(const ReportOptions& options);
// Tables after a blank line each: the bounces, the samples, and for a sine
// the phasors per round trip with the steady state last.
std::string format_transient_csv(const ReportOptions& options);
// The value of the json member "transient".
std::string format_transient_json(const ReportOptions& options);

// --lattice (SVG or PNG) and, with --transient, --animate (GIF), each as a
// whole file. False with a one-line reason when one cannot be written.
bool write_transient_lattice(const ReportOptions& options, std::string* error);
bool write_transient_gif(const ReportOptions& options, std::string* error);

} // namespace vantorel
