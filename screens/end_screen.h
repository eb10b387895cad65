// The closing screen; returns 1 when the student asks for another pass.
#pragma once

#include <cstdint>

namespace vantorel {

std::int16_t show_the_end();

} // namespace vantorel
