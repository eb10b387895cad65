// The question screen that sets the line and its load.
#pragma once

namespace vantorel {

// The line's characteristic impedance, and the load, until the questions
// change them: ohms.
constexpr float DEFAULT_OHMS = 50.0f;

void ask_line_setup();

} // namespace vantorel
