// The three output formats of vantorel-report. Each reads the result tables
// of the last analysis; the options name the line in the heading.
#pragma once

#include "apps/report/report_args.h"
#include "apps/report/report_slotted.h"
#include "figures/load_notation.h"

#include <string>

namespace vantorel {

// The report in the format options.format names, from the result tables of
// the last analysis. With a slotted-line measurement (else null), csv and
// json hold it too: S, D and the exact load found from them. The text block
// for it is format_slotted's.
std::string format_report(const ReportOptions& options, const SlottedReport* slotted = nullptr);

// The load the options name, as the load notation writes it.
std::string load_text(const ReportOptions& options);

} // namespace vantorel
