// A yes/no answer to a question just drawn, ending in "(y/n)".
#pragma once

#include <cstdint>

namespace vantorel {

// Returns 1 for y or Y, 0 for n or N; shows "(Y)" or "(N)" in place of the
// "(y/n)", gap pixels further left.
std::int16_t ask_yes_no(std::int16_t gap);

} // namespace vantorel
