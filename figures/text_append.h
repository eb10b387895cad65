// printf-style appending to a string, for SVG and report text alike. No
// streams, so the page's WebAssembly build stays small.
#pragma once

#include <string>

namespace vantorel {

// Appends the formatted text, whole at any length.
__attribute__((format(printf, 2, 3))) void append_format(std::string& out, const char* format, ...);

} // namespace vantorel
