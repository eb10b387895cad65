// The line a link asks for, when its load is one the questions cannot take
// (0+j50, 30.5-j40, a measured 7.6e-05-j36.3): the program runs on the
// nearest load they take, and the page's exact figures, Smith chart and
// moving line are for the link's own load.
#pragma once

#include "model/exact_line.h"

#include <string>

namespace vantorel {

// The page calls page_link_line(z0, text) before the program starts: z0 the
// link's whole ohms (0: the questions' default), text its load in the one
// load notation. It answers JSON:
//   {"ok":true,"load":"0+j50","kind":"user","r":1,"x":50,"taken":"1+j50","rounded":true}
//   (load the link's load as the notation writes it; kind, r and x the load
//   the questions take, taken that load written out), or
//   {"ok":false,"error":"is not a load; use ..."}.
// A rounded load holds for the first pass whose questions give the load
// taken; the questions of the next pass end it.

// From the host's narration.
void page_line_on_stage(int stage);

// The exact figures of the line shown: the link's load while it holds, the
// program's line state otherwise.
ExactLine page_exact_line();

// The load shown, as the notation writes it: the link's while it holds, the
// program's otherwise.
std::string page_load_text();

} // namespace vantorel
