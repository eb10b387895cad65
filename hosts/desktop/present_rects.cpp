/*
 * Grows only the newest rectangle as spans arrive, so spans must come top to bottom, and keeps
 * each rectangle's useful area beside it.
 */
#include "hosts/desktop/present_rects.h"

#include <algorithm>

namespace vantorel {

namespace {

long area(const PresentRect& r) {
    return static_cast<long>(r.w) * r.h;
}

PresentRect united(const PresentRect& a, const PresentRect& b) {
    int x0 = std::min(a.x, b.x);
    int y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w);
    int y1 = std::max(a.y + a.h, b.y + b.h);
    return PresentRect{x0, y0, x1 - x0, y1 - y0};
}

} // namespace

void add_present_span(PresentRects* into, const PresentRect& span) {
    // An empty span at 0, 0 would otherwise stretch the union to the corner.
    if (span.w <= 0 || span.h <= 0)
        return;
    if (into->count > 0) {
        const int i = into->count - 1;
        PresentRect& last = into->rects[i];
        const PresentRect both = united(last, span);
        const bool touching = span.y <= last.y + last.h;
        // Waste accumulates over merges: 10 x 1 under 100 x 1 at the same left gives 200 - 110 =
        // 90.
        const long waste = area(both) - (into->useful[i] + area(span));
        if ((touching && waste <= MERGE_WASTE_PIXELS) || into->count == PresentRects::MAX) {
            last = both;
            into->useful[i] += area(span);
            return;
        }
    }
    // A full list has merged above, so this index stays below MAX.
    into->rects[into->count] = span;
    into->useful[into->count] = area(span);
    into->count++;
}

} // namespace vantorel
