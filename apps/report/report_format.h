// The three output formats of vantorel-report. Each reads the result tables
// of the last analysis; the options name the line in the heading.
#pragma once

#include "apps/report/report_args.h"
#include "apps/report/report_slotted.h"
#include "figures/load_notation.h"

#include <string>

namespace vantorel {

// With a slotted-line measurement (else null), csv and json hold it too:
// S, D and the exact load found from them. The text block for it is
// format_slotted's.
std::string format_text(const ReportOptions& options);
std::string format_csv(const ReportOptions& options, const SlottedReport* slotted = nullptr);
std::string format_json(const ReportOptions& options, const SlottedReport* slotted = nullptr);

// The one chosen by options.format.
std::string format_report(const ReportOptions& options, const SlottedReport* slotted = nullptr);

// The load the options name, and as the load notation writes it.
Load report_load(const ReportOptions& options);
std::string load_text(const ReportOptions& options);

// A load's csv cells (",TEXT,R,X": a short's R and X are 0, an open's R is
// inf and its X empty, for it has none) and its json object ({"text",
// "kind", "r_ohms", "x_ohms"}: an open's r_ohms null, its x_ohms absent).
std::string csv_load_cells(const Load& load);
std::string json_load_object(const Load& load);

} // namespace vantorel
