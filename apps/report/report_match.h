// vantorel-report's match block (--match): the worked steps before the
// tables, the match_ columns of the CSV and the "match" object of the JSON.
#pragma once

#include "apps/report/report_args.h"
#include "model/line_match.h"

#include <string>

namespace vantorel {

// The match the options ask for, for the load they give: --load, or the
// exact load of a slotted-line measurement (not the rounded one of the tables).
LineMatch report_match(const ReportOptions& options);

// The text block: the worked steps and a blank line.
std::string format_match_text(const ReportOptions& options);

// The CSV header's match columns, each after a comma, and the cells of
// every row; the same on every row.
std::string csv_match_columns(const ReportOptions& options);
std::string csv_match_cells(const ReportOptions& options);

// "  \"match\": {...},\n", a member of the JSON object.
std::string json_match_member(const ReportOptions& options);

} // namespace vantorel
