// Writes the Smith chart of the line the options name, and any SVG picture
// the report writes as SVG or PNG.
#pragma once

#include "apps/report/report_args.h"

#include <string>

namespace vantorel {

// An SVG at options.smith_file, or a PNG when its name ends in .png, written
// whole through a temporary beside it; for "-" the SVG is added to
// *standard_output instead. The PNG is options.scale times the chart's size,
// and so is the SVG's width and height. On failure returns false with a
// one-line reason; the folder is left as it was.
bool write_report_smith(const ReportOptions& options, std::string* standard_output,
                        std::string* error);

// svg written whole to the file named, through a temporary beside it: as it
// is, or rendered to a width x height PNG when the name ends in .png (in any
// case). On failure returns false with a one-line reason; the folder is left
// as it was.
bool write_picture_file(const std::string& name, const std::string& svg, int width, int height,
                        std::string* error);

} // namespace vantorel
