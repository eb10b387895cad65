// The program's entry and the order of its stages.
#pragma once

#include <cstdint>
#include <string>

namespace vantorel {

// Runs the whole program and returns its exit status (0). Start-up failures
// leave through exit(1) instead.
std::int16_t vantorel_main();

// What names the line at each result screen for the narration (line_text of
// flow/line_text.h, for a program whose host shows it); without one the
// result screens narrate no line, and the program carries no formatting of
// it (the page's module stays small).
using LineNamer = std::string (*)();
void name_lines_with(LineNamer namer);

} // namespace vantorel
