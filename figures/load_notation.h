// The one written form of a load, read and written alike by the report, the
// window title, the page's panel, its forms and its links.
//
// Grammar (letters in any case):
//
//   load    = (open | short | complex | polar) [ohm | ohms]
//   complex = [sign] term [sign term]      the two terms, one real and one
//                                          imaginary, in either order
//   term    = number | j number | number j
//   polar   = number [ohm | ohms] @ [sign] number [deg | degrees]
//   number  = digits [. [digits]] [exponent] | . digits [exponent]
//   exponent = e [+|-] digits | x 10^ [+|-] digits
//   sign    = + | -
//
// so 100+j50, 100-j50, 100+50j, 100-50j, j50, -j50, 50j, 30.5, 1e3,
// 2.5e1-j1e1 and 111.8@26.57 are loads. Text pasted from documents reads
// the same: U+2212 and the en dash are minus signs, no-break and thin spaces
// are spaces, Ω (and the ohm sign) is ohm, ∠ is @, ° is deg, × is x, and
// superscript digits follow a ^ (1.5×10³). Spaces may stand at either end
// and beside a sign or a j ("100 - j 50", "100 + 50 j"), nowhere else: "50
// 50" and "100 j50" are refused, not read as 5050 and 100+j50. A character
// the notation has no use for is named in the message, as itself ("€"
// (U+20AC)) or, where it does not show, by its code point. R is from 0 to
// 32767 ohms and X from -32767 to 32767; 0 (0+j0) is a short. A polar angle
// is exact at every quarter turn (100@-90 is 0-j100). A part other than zero
// must be at least 1e-30 ohm, so that the program's single-precision analysis
// can hold it; a smaller one is refused as too small. No inf, nan, hex or
// thousands separators.
#pragma once

#include "model/load.h"
#include <string>
#include <string_view>

namespace vantorel {

// Largest resistance and reactance a load may have, in ohms.
constexpr double LOAD_OHMS_LIMIT = 32767;

struct ParsedLoad {
    bool ok = false;
    // When !ok: one line, without the newline, that follows the quoted text
    // ("is not a load; use ...", "has resistance out of range; ...").
    std::string error;
    // When a character the notation has no use for refused it: that
    // character as the message names it ("\"€\" (U+20AC)", "a tab (U+0009)").
    std::string refused_character;
    Load load;
};

ParsedLoad parse_load(std::string_view text);

// The load as the report writes it: open, short, 100+j50, 100-j50, 0+j50,
// 30.5-j0.25, 1e-20+j0, numbers as number_text writes them. parse_load
// reads it back.
std::string format_load(const Load& load);

// What a load may be, for messages and help: "open, short, or R+jX ...".
extern const char* const LOAD_ALLOWED;

} // namespace vantorel
