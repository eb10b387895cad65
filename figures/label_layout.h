// Places the text labels of a figure so that none covers another label, a
// marked spot (a point, a ring) or a marked stroke (a path, a circle). Each label tries spots
// around what it names, its preferred side first, then turning away from it step by step and
// standing further off, and takes the first spot that lies inside the figure
// and clear of everything placed or marked before it. Whatever is drawn
// later can use the same layout: mark it, or place its labels through it.
#pragma once

#include <string_view>
#include <vector>

namespace vantorel {

struct LabelBox {
    double left, top, right, bottom; // SVG units, y down
};

// Width of a text line in DejaVu Sans (the figures' font) at `size` units,
// from the font's advance widths, rounded up a little; UTF-8.
double text_width(std::string_view text, double size, bool bold);

struct PlacedLabel {
    double x, baseline; // where the <text> goes
    const char* anchor; // its text-anchor: start, middle or end
    LabelBox box;
    bool clear; // false: no clear spot, placed at the preferred one anyway
};

class LabelLayout {
  public:
    explicit LabelLayout(LabelBox bounds);

    // Something drawn that labels must not cover: a disc (a point, a ring),
    // a straight stroke, or a circle's outline, each with the stroke's half
    // width.
    void mark_circle(double cx, double cy, double radius);
    void mark_line(double x1, double y1, double x2, double y2, double half_width);
    void mark_ring(double cx, double cy, double radius, double half_width);

    // A label `gap` units from (x, y), on the side (dx, dy) if it is clear.
    // The spot is taken: later labels keep clear of it.
    PlacedLabel place(double x, double y, double gap, double size, std::string_view text, bool bold,
                      double dx, double dy);

    // A label centred on (x, y) if that is clear (a scale's value), else as
    // place() puts it, clear of (x, y) on the side (dx, dy).
    PlacedLabel place_on(double x, double y, double size, std::string_view text, bool bold,
                         double dx, double dy);

    // A label at a fixed spot, taken whether or not it is clear (a caption).
    PlacedLabel place_fixed(double x, double baseline, const char* anchor, double size,
                            std::string_view text, bool bold);

  private:
    bool fits(const LabelBox& box) const;
    struct Stroke {
        double x1, y1, x2, y2, half_width;
    };
    LabelBox bounds_;
    std::vector<LabelBox> taken_;
    std::vector<Stroke> strokes_;
};

} // namespace vantorel
