// The question screen that sets the line and its load.
#pragma once

namespace vantorel {

void ask_line_setup();

} // namespace vantorel
