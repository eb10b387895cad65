// The window's title: the program's name, and the line once the result
// screens show it.
#pragma once

namespace vantorel {

// Writes the title for a stage of platform/narration.h: "Vantorel: " and
// line (the line the result screens narrated last, "75 ohm line, load
// 20-j130 ohm") on the result screens and on the closing screen that
// follows them, "Vantorel" on the title, the questions and Stand By.
void window_title(int stage, const char* line, char* out, int size);

} // namespace vantorel
