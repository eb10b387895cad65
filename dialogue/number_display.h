// Whole numbers written as decimal text at the current position.
#pragma once

#include <cstdint>

namespace vantorel {

void print_whole_number(std::int16_t value);
char digit_char(std::int16_t digit);

} // namespace vantorel
