/*
 * Builds the text from the shared line state at each call, rounding to whole ohms: 20.4 and -129.6
 * become 20 and -130.
 */
#include "flow/line_text.h"

#include "figures/load_notation.h"
#include "model/line_state.h"

#include <cmath>

namespace vantorel {

std::string line_text() {
    const bool user = load_kind == LOAD_USER;
    // An open or short load gets zeros, not leftover user values.
    const Load load{load_kind, user ? std::round(load_real) : 0.0,
                    user ? std::round(load_imag) : 0.0};
    std::string text =
        std::to_string(std::lround(char_impedance)) + " ohm line, load " + format_load(load);
    if (user)
        text += " ohm";
    return text;
}

} // namespace vantorel
