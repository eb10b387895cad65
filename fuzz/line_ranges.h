// Checks that the line state and the result tables hold only values inside
// the ranges of the line model.
#pragma once

namespace vantorel::fuzz {

// Describes the first line state value out of its range, or returns nullptr.
const char* line_state_fault();

// Describes the first result table entry out of its range, or returns nullptr.
const char* result_tables_fault();

} // namespace vantorel::fuzz
