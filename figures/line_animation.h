// The line in motion: the instantaneous voltage and current along one
// wavelength over one period, the incident and reflected waves travelling
// in opposite directions, the envelope, and the total-voltage phasor turning
// at each of the nine positions.
//
// A frame is a list of marks (lines, polylines, dots and texts) in drawing
// order: the report writes them as SVG text, the page draws the same marks on
// its canvas.
//
// The waves themselves, and their units, are model/line_wave.h's.
#pragma once

#include "model/line_wave.h"

#include <complex>
#include <string>
#include <vector>

namespace vantorel {

struct LineAnimationLayout {
    bool current = true;   // the current band under the voltage band
    bool antialias = true; // false: hard edges, for a 16-colour raster
    // Text height in drawing units. A figure shown narrow asks for larger
    // text, so that its labels stay readable at the size they are shown.
    double font_size = 12;
    // Labels in rows of their own above the line and each band, instead of
    // in the left margin: room for large text. The figure grows taller; the
    // positions keep their x.
    bool stacked = false;
    // The matched line: its waves, and the stub (marks with ids beginning
    // "stub") or the section ("section") drawn where it stands.
    LineWaveMatch match;
};

// One mark of a figure, in drawing units.
struct FigureMark {
    enum class Kind { LINE, POLYLINE, DOT, TEXT };
    Kind kind = Kind::LINE;
    int colour = 0;               // colour number, of the result screens' palette
    double width = 1;             // stroke width; a dot's radius
    double dash = 0;              // dashes and gaps this long; 0: solid
    std::vector<double> points;   // x, y pairs; one pair for a dot's centre or a text's anchor
    const char* anchor = "start"; // a text's: "start", "middle" or "end"
    std::string text;
    std::string id; // a name tests and overlays can find it by; may be empty
};

using FigureMarks = std::vector<FigureMark>;

constexpr int LINE_ANIMATION_WIDTH = 640;
int line_animation_height(const LineAnimationLayout& layout);

// The colour behind the whole figure, a colour number.
int line_animation_background_colour();

// Drawing coordinates, in the figure's own units: the x of a position, and the
// y at which a height sits in the voltage band (the current band lies
// line_animation_current_offset() lower) and in the phasors' row.
double line_animation_x(double position);
double line_animation_voltage_y(double height, const LineAnimationLayout& layout = {});
double line_animation_current_offset(const LineAnimationLayout& layout = {});
double line_animation_phasor_y(const LineAnimationLayout& layout = {});

// The marks that stay still (positions, labels, axes, the envelope), and the
// marks that move at time t (the waves and the phasors), drawn over them.
FigureMarks line_animation_still_marks(std::complex<double> gamma,
                                       const LineAnimationLayout& layout);
FigureMarks line_animation_moving_marks(std::complex<double> gamma, double t,
                                        const LineAnimationLayout& layout);

// The colour of a colour number as "#rrggbb"; with contrast, the projector
// palette's.
const char* figure_colour(int colour_number);
const char* figure_colour(int colour_number, bool contrast);

// Marks as SVG elements, in drawing order, appended to out.
void append_figure_marks_svg(std::string* out, const FigureMarks& marks, bool contrast = false);

// One frame at time t (in periods) as a whole SVG document of
// LINE_ANIMATION_WIDTH x line_animation_height(layout) units, its marks as
// SVG elements on its background.
std::string line_animation_svg(std::complex<double> gamma, double t,
                               const LineAnimationLayout& layout);

} // namespace vantorel
