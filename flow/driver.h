// The program's entry and the order of its stages.
#pragma once

#include <cstdint>

namespace vantorel {

// Runs the whole program and returns its exit status (0). Start-up failures
// leave through exit(1) instead.
std::int16_t vantorel_main();

// Discards every keystroke that is waiting; never waits for one.
void flush_keyboard();

} // namespace vantorel
