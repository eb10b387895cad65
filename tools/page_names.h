// The names the page shares with the program, as an ES module the page's
// features import ("vantorel-names"): the stages and narrations, the count of
// result screens, the load kinds, the match methods and outcomes, and the
// exercise kinds with their titles and step names. Each comes from the one
// C++ table the program, the report and the page's modules use; the step
// names from solving a problem of each kind, so they follow the solver.
#pragma once

#include <string>

namespace vantorel {

std::string page_names_module();

} // namespace vantorel
