// Waits on a result screen for Space (next, +1) or Backspace (previous, -1),
// with a hint and a beep about every 8 s while nothing is typed.
#pragma once

#include <cstdint>

namespace vantorel {

std::int16_t page_prompt();

} // namespace vantorel
