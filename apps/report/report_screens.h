// Renders the result screens of the analysed line to PNG files.
#pragma once

#include <string>

namespace vantorel {

// Draws result screens 1 to 4 of the tables the analysis left and writes
// them as dir/NAME-1.png to dir/NAME-4.png, each screen pixel as scale x
// scale pixels, creating dir if needed. All four are replaced or none (see
// write_whole_files). On failure returns false with a one-line reason.
bool write_report_screens(const std::string& dir, const std::string& name, int scale, bool contrast,
                          std::string* error);

} // namespace vantorel
