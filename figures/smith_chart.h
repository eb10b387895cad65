// The Smith chart of a line: the normalised impedance chart with its
// resistance and reactance circles, the constant-VSWR circle, the
// wavelengths-toward-generator scale on the rim, the load and the nine
// points of the result screens, and a match of the line when one is given,
// as SVG text.
//
// Every point sits where its reflection coefficient puts it: x = cx + r Re(G),
// y = cy - r Im(G), with the outer circle <circle id="chart" cx cy r> and the
// points <circle id="position-K" cx cy> for K = 0 to 8 (8 is the load). The
// VSWR circle is <circle id="vswr-circle">, the rim's scale <g id="wtg-scale">.
// A match draws, per solution N, <path id="match-path-N"> from the load (for
// a shunt stub its admittance, <circle id="match-admittance">, the point
// opposite it, read on the same grid as g + jb) toward the generator on the
// VSWR circle to <circle id="match-solution-N">, then to the centre: along
// the g = 1 (or r = 1) circle <circle id="match-unit-circle"> for a stub,
// straight for a quarter-wave section. Labels never overlap one another.
#pragma once

#include "model/exact_line.h"
#include "model/line_match.h"

#include <complex>
#include <string>

namespace vantorel {

struct SmithOptions {
    int size = 520;                   // width and height of the drawing, in SVG units (pixels)
    int scale = 1;                    // the document's width and height are size x scale pixels
    bool labels = true;               // circle values, point numbers, axis labels and caption
    bool contrast = false;            // the projector palette's colours on black
    const LineMatch* match = nullptr; // drawn over the chart when given
};

// The chart's centre and radius in the drawing, and where a reflection
// coefficient lies on it.
struct SmithGeometry {
    double cx, cy, radius;
};
SmithGeometry smith_geometry(const SmithOptions& options);
void smith_point(const SmithGeometry& geometry, std::complex<double> gamma, double* x, double* y);

// A whole SVG document.
std::string smith_chart_svg(const ExactLine& line, const SmithOptions& options);

// The chart alone, its grid, rim scale and values, with no line on it: a
// blank chart to draw on (options.match is ignored).
std::string smith_chart_blank_svg(const SmithOptions& options);

} // namespace vantorel
