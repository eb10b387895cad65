// The three output formats of vantorel-report. Each reads the result tables
// of the last analysis; the options name the line in the heading.
#pragma once

#include "tools/report_args.h"

#include <string>

namespace vantorel {

std::string format_text(const ReportOptions& options);
std::string format_csv(const ReportOptions& options);
std::string format_json(const ReportOptions& options);

// The one chosen by options.format.
std::string format_report(const ReportOptions& options);

// The load as written on the command line: open, short, 100+j50, 100-j50.
std::string load_text(const ReportOptions& options);

} // namespace vantorel
