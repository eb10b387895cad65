// Number fields typed behind a prompt just drawn.
#pragma once

namespace vantorel {

// A whole number above zero: 50 for nothing or zeros, at most 32767.
float read_whole_number();

// A whole number that may start with a minus: 0 for nothing, -32767 to 32767.
float read_signed_number();

} // namespace vantorel
