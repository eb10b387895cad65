// The worked match of the line (model/line_match) for a reader: a table of
// the solutions (d and both stub lengths, or d and Z1, four decimals) and
// the steps as a numbered list in the chart's notation (Γ, −j cot 2πl, √):
// normalise, the reflection, the turn toward the generator, each solution,
// the check from the generator side. UTF-8. The same text for
// vantorel-report and the page's panel; the report's JSON and CSV keep the
// full figures.
#pragma once

#include "model/line_match.h"

#include <string>
#include <vector>

namespace vantorel {

// Which solutions the steps show: both, or one of them (0 or 1).
constexpr int MATCH_BOTH_SOLUTIONS = -1;

// "Match with a shunt stub: Z0 = 50 Ω, load 100 + j50 Ω".
std::string match_heading(const LineMatch& match);

// The solutions as a table: the column names, then one row per solution
// ("1", "0.1988 λ", ...). No rows unless the match is solved.
struct MatchTable {
    std::vector<std::string> head;
    std::vector<std::vector<std::string>> rows;
};
MatchTable match_table(const LineMatch& match);

// The steps, one sentence each, without their numbers.
std::vector<std::string> match_step_list(const LineMatch& match,
                                         int solution = MATCH_BOTH_SOLUTIONS);

// The heading, the table with its columns lined up and the numbered steps,
// each line ending in a newline and all but the heading indented by two
// spaces.
std::string match_steps_text(const LineMatch& match, int solution = MATCH_BOTH_SOLUTIONS);

} // namespace vantorel
