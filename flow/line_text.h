// The line the result screens show, in words, for the narration.
#pragma once

#include <string>

namespace vantorel {

// "75 ohm line, load 20-j130 ohm", "300 ohm line, load open": the
// characteristic impedance and the load of the line state in whole ohms, as
// the questions take them, the load in the one load notation.
std::string line_text();

} // namespace vantorel
