// The rectangles a window present sends on: every changed span covered, a
// compact change sent as one rectangle, a thin slanting one as a few small
// ones rather than its whole bounding box, and never more than the cap.
#include "hosts/desktop/present_rects.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vantorel {
namespace {

// Right and bottom edges are compared as one past the last pixel, so touching the edge from inside
// still counts: {20, 30, 50, 100} covers {20, 129, 50, 1}, as 129 + 1 <= 30 + 100.
bool covers(const PresentRect& r, const PresentRect& s) {
    return s.x >= r.x && s.y >= r.y && s.x + s.w <= r.x + r.w && s.y + s.h <= r.y + r.h;
}

TEST(PresentRectsTest, CoverEverySpanWithLittleWasteInFewRectangles) {
    struct Case {
        const char* name;
        std::function<std::vector<PresentRect>()> spans;
        int rects; // expected count
    };
    const Case cases[] = {
        {"a block",
         [] {
             std::vector<PresentRect> s;
             for (int y = 30; y < 130; y++)
                 s.push_back({20, y, 50, 1});
             return s;
         },
         1},
        {"two blocks far apart",
         [] {
             std::vector<PresentRect> s;
             for (int y = 0; y < 10; y++)
                 s.push_back({0, y, 10, 1});
             for (int y = 200; y < 210; y++)
                 s.push_back({600, y, 10, 1});
             return s;
         },
         2},
        {"a slanting line",
         [] {
             std::vector<PresentRect> s;
             // 200 single pixels on a diagonal: their bounding box would send 40000 pixels for 200
             // useful ones, so a few smaller boxes are expected instead.
             for (int y = 0; y < 200; y++)
                 s.push_back({y, y, 1, 1});
             return s;
         },
         9},
        {"rows of a picture scaled by two, sharing no screen row",
         [] {
             std::vector<PresentRect> s;
             // Each span is two rows high and starts where the last one ends, so the 50 spans fill
             // a solid 40 by 100 block with no waste.
             for (int y = 0; y < 50; y++)
                 s.push_back({100, 2 * y, 40, 2});
             return s;
         },
         1},
        {"more separate spans than the cap",
         [] {
             std::vector<PresentRect> s;
             // The column jumps by 97 modulo 600 (0, 97, ... 582, then 79) and rows lie three
             // apart, so neighbouring spans are far from each other and the count runs into the
             // cap.
             for (int y = 0; y < 100; y++)
                 s.push_back({(y * 97) % 600, 3 * y, 4, 1});
             return s;
         },
         PresentRects::MAX},
    };
    for (const Case& c : cases) {
        const std::vector<PresentRect> spans = c.spans();
        PresentRects rects;
        long useful = 0;
        for (const PresentRect& s : spans) {
            add_present_span(&rects, s);
            useful += static_cast<long>(s.w) * s.h;
        }
        EXPECT_EQ(rects.count, c.rects) << c.name;
        long sent = 0;
        for (int i = 0; i < rects.count; i++)
            sent += static_cast<long>(rects.rects[i].w) * rects.rects[i].h;
        for (const PresentRect& s : spans) {
            bool covered = false;
            for (int i = 0; i < rects.count; i++)
                covered = covered || covers(rects.rects[i], s);
            EXPECT_TRUE(covered) << c.name << ": span at " << s.x << ", " << s.y;
        }
        // The waste bound is asked only below the cap. At the cap a new span has no free rectangle
        // to go to, and covering it comes before saving pixels.
        if (rects.count < PresentRects::MAX) {
            EXPECT_LE(sent, useful + static_cast<long>(rects.count) * MERGE_WASTE_PIXELS) << c.name;
        }
    }
}

// One zero side is enough to make a span empty, whatever the other side is, and it must not use up
// a rectangle.
TEST(PresentRectsTest, EmptySpansAddNothing) {
    PresentRects rects;
    add_present_span(&rects, {5, 5, 0, 1});
    add_present_span(&rects, {5, 5, 3, 0});
    EXPECT_EQ(rects.count, 0);
}

} // namespace
} // namespace vantorel
