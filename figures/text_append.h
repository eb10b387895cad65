// printf-style appending to a string, for SVG and report text alike, and
// the one writer of JSON strings. No streams, so the page's WebAssembly build
// stays small.
#pragma once

#include <string>
#include <string_view>

namespace vantorel {

// Appends the formatted text, whole at any length.
__attribute__((format(printf, 2, 3))) void append_format(std::string& out, const char* format, ...);

// A string as a JSON string literal, quotes included: quotes and backslashes
// escaped, a newline as \n, other control characters as \u00XX; UTF-8 kept.
std::string json_quoted(std::string_view text);

} // namespace vantorel
