// Text a user typed, shown back in a one-line message: UTF-8 characters as
// they are, and what a terminal would act on or not show (control
// characters, direction and zero-width marks, bytes that are not UTF-8) as
// \xNN, one per byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantorel {

// The code point of the UTF-8 character at *pos, moving *pos past it; false
// (and *pos one byte on) where the bytes there are not UTF-8.
bool next_character(std::string_view text, std::size_t* pos, char32_t* character);

// A character that a message may hold as it is: not a control character,
// not a direction or zero-width mark.
bool shows_as_itself(char32_t character);

// The text as above, cut with "..." where it would pass `limit` columns (a
// character as itself one, an escaped byte four).
std::string shown_text(std::string_view text, std::size_t limit = 40);

} // namespace vantorel
