// Renders the result screens of the analysed line to PNG files.
#pragma once

#include <string>

namespace vantorel {

// Draws result screens 1 to 4 of the tables the analysis left on the
// headless host and writes them to dir/screen-1.png .. dir/screen-4.png,
// creating dir if needed. Each file is written under a temporary name and
// renamed when complete, so no partial PNG is ever left. On failure returns
// false with a one-line reason.
bool write_report_screens(const std::string& dir, std::string* error);

} // namespace vantorel
