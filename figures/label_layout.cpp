/*
 * Finds room for a figure's labels by testing estimated text boxes against what is already there.
 * Discs and placed labels are kept as boxes in one list, lines and ring outlines as strokes in
 * another, and fits() tests a candidate against the bounds and both lists. The placing methods
 * measure the text, choose a spot and add its box to the first list, so order matters: a mark made
 * after a label does not move that label. Coordinates have y growing downward.
 */
#include "figures/label_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vantorel {

namespace {

// Advance widths of DejaVu Sans and DejaVu Sans Bold for ' ' to '~', in
// thousandths of an em.
constexpr std::uint16_t REGULAR_WIDTHS[95] = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  611, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838};
constexpr std::uint16_t BOLD_WIDTHS[95] = {
    348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,
    696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,
    1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,
    733,  850, 770, 720, 682, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,
    500,  675, 716, 593, 716, 678,  435, 716,  712, 343, 343, 665, 343, 1042, 712, 687,
    716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838};
constexpr double WIDE_CHARACTER = 850; // what lies outside the table: the widest of those used
constexpr double WIDTH_MARGIN = 1.04;  // renderers round and hint

// Above and below the baseline, in ems: the font's digits and capitals
// reach 0.73, descenders 0.24.
constexpr double ASCENT = 0.76;
constexpr double DESCENT = 0.24;

// Room kept round each label, so that neighbours never touch.
constexpr double PADDING = 2.0;

// Reads only the anchor's first letter: 's' for start, 'e' for end, anything else for middle. With
// size 10, x 20, baseline 100, width 40 and "start", the box runs from 18 to 62 across and from
// 91.4 to 103.4 down.
LabelBox box_at(double x, double baseline, const char* anchor, double width, double size) {
    const double left = anchor[0] == 's' ? x : (anchor[0] == 'e' ? x - width : x - width / 2.0);
    return {left - PADDING, baseline - ASCENT * size - PADDING / 2.0, left + width + PADDING,
            baseline + DESCENT * size + PADDING / 2.0};
}

// Strict comparisons: boxes that merely share an edge do not overlap.
bool boxes_overlap(const LabelBox& a, const LabelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether the segment from (x1, y1) to (x2, y2) passes through the box
// (Liang-Barsky clipping).
bool segment_crosses(const LabelBox& b, double x1, double y1, double x2, double y2) {
    // The stretch from..to, as fractions of the segment, is what still lies inside the edges
    // handled so far.
    double from = 0.0;
    double to = 1.0;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // In the order left, right, top, bottom: the point at fraction t is inside edge i when p[i] *
    // t <= q[i].
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - b.left, b.right - x1, y1 - b.top, b.bottom - y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge, so the segment is wholly beyond it or not limited by it; dividing
        // by p[i] is avoided too.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p enters across the edge, a positive one leaves. Going level from x = 0 to 40
        // past a box from 10 to 20, from becomes 0.25 and to becomes 0.5.
        if (p[i] < 0.0) {
            from = std::max(from, t);
        } else {
            to = std::min(to, t);
        }
        if (from > to) {
            return false;
        }
    }
    return true;
}

} // namespace

double text_width(std::string_view text, double size, bool bold) {
    double thousandths = 0.0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // UTF-8 continuation bytes and control characters match neither branch, so a character of
        // several bytes is counted once.
        if (byte >= 0x20 && byte < 0x7f) {
            thousandths += (bold ? BOLD_WIDTHS : REGULAR_WIDTHS)[byte - 0x20];
        } else if ((byte & 0xc0) == 0xc0) {
            thousandths += WIDE_CHARACTER; // the lead byte of a character beyond ASCII
        }
    }
    return thousandths / 1000.0 * size * WIDTH_MARGIN;
}

LabelLayout::LabelLayout(LabelBox bounds) : bounds_(bounds) {}

// Kept as the disc's bounding square, so labels stay out of its corners as well.
void LabelLayout::mark_circle(double cx, double cy, double radius) {
    taken_.push_back({cx - radius, cy - radius, cx + radius, cy + radius});
}

void LabelLayout::mark_line(double x1, double y1, double x2, double y2, double half_width) {
    strokes_.push_back({x1, y1, x2, y2, half_width});
}

// Only the outline is marked, so a label may stand inside the ring. A chord of n bows by about
// radius * pi^2 / (2 n^2); setting that to 0.1 gives the formula. Radius 100 takes 71 chords, and
// small rings take the minimum of 24.
void LabelLayout::mark_ring(double cx, double cy, double radius, double half_width) {
    // Chords short enough that the circle bows out of none by a tenth of a unit.
    const int chords =
        std::max(24, static_cast<int>(std::ceil(3.1416 / std::sqrt(0.2 / std::max(radius, 1.0)))));
    for (int i = 0; i < chords; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * i / chords;
        const double b = 2.0 * 3.14159265358979323846 * (i + 1) / chords;
        mark_line(cx + radius * std::cos(a), cy + radius * std::sin(a), cx + radius * std::cos(b),
                  cy + radius * std::sin(b), half_width);
    }
}

bool LabelLayout::fits(const LabelBox& box) const {
    if (box.left < bounds_.left || box.top < bounds_.top || box.right > bounds_.right ||
        box.bottom > bounds_.bottom) {
        return false;
    }
    for (const LabelBox& other : taken_) {
        if (boxes_overlap(box, other)) {
            return false;
        }
    }
    for (const Stroke& s : strokes_) {
        // Growing the box by the stroke's half width lets the stroke be tested as a bare centre
        // line.
        const LabelBox wide{box.left - s.half_width, box.top - s.half_width,
                            box.right + s.half_width, box.bottom + s.half_width};
        if (segment_crosses(wide, s.x1, s.y1, s.x2, s.y2)) {
            return false;
        }
    }
    return true;
}

// Always returns a spot and takes it: first round the point, then anywhere in the figure, and last
// the preferred spot with clear set to false.
PlacedLabel LabelLayout::place(double x, double y, double gap, double size, std::string_view text,
                               bool bold, double dx, double dy) {
    const double width = text_width(text, size, bold);
    const double preferred = std::atan2(dy, dx);
    // Sixteen sides, turning either way from the preferred one, at four
    // distances; the nearest sides first at each distance.
    constexpr int SIDES = 16;
    constexpr double STEP = 2.0 * 3.14159265358979323846 / SIDES;
    constexpr double FARTHER[] = {0.0, 6.0, 14.0, 26.0, 40.0, 56.0};
    PlacedLabel first{};
    bool have_first = false;
    // Every side at one distance is tried before standing further off, so a near spot on the wrong
    // side beats a farther one on the preferred side.
    for (const double farther : FARTHER) {
        for (int turn = 0; turn <= SIDES / 2; ++turn) {
            for (const int way : {1, -1}) {
                // No turn and a half turn give the same side both ways, so each is tried once: 1 +
                // 7 * 2 + 1 = 16 sides.
                if ((turn == 0 || turn == SIDES / 2) && way < 0) {
                    continue;
                }
                const double angle = preferred + way * turn * STEP;
                const double ux = std::cos(angle);
                const double uy = std::sin(angle);
                const double reach = gap + farther;
                // 0.38 is just under cos 67.5° = 0.3827, so with a level preferred side only the
                // spots straight above and below are centred.
                const char* anchor = ux > 0.38 ? "start" : (ux < -0.38 ? "end" : "middle");
                // The box's near edge `reach` away: its top below, its bottom
                // above, or its middle level with the point.
                const double edge_y = y + reach * uy;
                // With size 10 and edge_y 54 below the point, the baseline is 61.6, which puts the
                // text's top at 54.
                const double baseline = uy > 0.38    ? edge_y + ASCENT * size
                                        : uy < -0.38 ? edge_y - DESCENT * size
                                                     : edge_y + (ASCENT - DESCENT) * size / 2.0;
                const PlacedLabel spot{x + reach * ux, baseline, anchor,
                                       box_at(x + reach * ux, baseline, anchor, width, size), true};
                if (fits(spot.box)) {
                    taken_.push_back(spot.box);
                    return spot;
                }
                // The first spot tried is the preferred side at the plain gap, kept as the last
                // resort.
                if (!have_first) {
                    first = spot;
                    have_first = true;
                }
            }
        }
    }
    // Nowhere clear round it: the clear spot nearest to it, on a grid over
    // the whole figure.
    constexpr double GRID = 3.0;
    // Equals the height box_at() gives, with half the padding above and half below.
    const double height = (ASCENT + DESCENT) * size + PADDING;
    double best = 0.0;
    bool found = false;
    PlacedLabel nearest{};
    // The anchor is set in by PADDING so that the box itself starts at left. A label too big for
    // the bounds never enters the loops and leaves found false.
    for (double left = bounds_.left; left + width + 2 * PADDING <= bounds_.right; left += GRID) {
        for (double top = bounds_.top; top + height <= bounds_.bottom; top += GRID) {
            const double baseline = top + PADDING / 2.0 + ASCENT * size;
            const PlacedLabel spot{left + PADDING, baseline, "start",
                                   box_at(left + PADDING, baseline, "start", width, size), true};
            const double cx = (spot.box.left + spot.box.right) / 2.0;
            const double cy = (spot.box.top + spot.box.bottom) / 2.0;
            // How far the point lies outside the label, 0 if within it: with width 40 centred on
            // 100, x = 70 gives 10 across.
            const double far = std::hypot(std::max(std::fabs(cx - x) - width / 2.0, 0.0),
                                          std::max(std::fabs(cy - y) - height / 2.0, 0.0));
            // The cheap distance test spares most calls of fits(); on a tie the earlier spot
            // stays, further left, then higher.
            if ((!found || far < best) && fits(spot.box)) {
                nearest = spot;
                best = far;
                found = true;
            }
        }
    }
    if (found) {
        taken_.push_back(nearest.box);
        return nearest;
    }
    // Taken even though it overlaps something, so later labels still avoid it.
    first.clear = false;
    taken_.push_back(first.box);
    return first;
}

PlacedLabel LabelLayout::place_on(double x, double y, double size, std::string_view text, bool bold,
                                  double dx, double dy) {
    // Lowers the baseline by half of ascent less descent, which centres the text's height on y.
    const double baseline = y + (ASCENT - DESCENT) * size / 2.0;
    const LabelBox box = box_at(x, baseline, "middle", text_width(text, size, bold), size);
    if (fits(box)) {
        taken_.push_back(box);
        return {x, baseline, "middle", box, true};
    }
    return place(x, y, size / 2.0, size, text, bold, dx, dy);
}

PlacedLabel LabelLayout::place_fixed(double x, double baseline, const char* anchor, double size,
                                     std::string_view text, bool bold) {
    const LabelBox box = box_at(x, baseline, anchor, text_width(text, size, bold), size);
    // fits() must run before the box is added below, or the label would collide with itself.
    const PlacedLabel spot{x, baseline, anchor, box, fits(box)};
    taken_.push_back(box);
    return spot;
}

} // namespace vantorel
