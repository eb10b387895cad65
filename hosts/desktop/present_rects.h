// The rectangles a present sends on: the changed span of each row, merged
// with the rectangle above it while that wastes few pixels, so that a present
// copies little more than what changed in a few requests.
#pragma once

namespace vantorel {

struct PresentRect {
    int x, y, w, h;
};

struct PresentRects {
    static constexpr int MAX = 32;
    PresentRect rects[MAX];
    long useful[MAX] = {}; // the pixels of the spans each rectangle holds
    int count = 0;
};

// Unchanged pixels that merging a span into the rectangle before it may add,
// against one more rectangle sent: about what one more request costs.
constexpr int MERGE_WASTE_PIXELS = 512;

// Adds a span (a rectangle of one or more rows, each new span below the
// last). It joins the last rectangle when they touch or overlap in rows and
// the union holds at most MERGE_WASTE_PIXELS more than the spans in it, or
// when no room is left for another.
void add_present_span(PresentRects* into, const PresentRect& span);

} // namespace vantorel
