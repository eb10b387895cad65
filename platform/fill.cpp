// Flood fill with the empty, solid and light hatch fill patterns.
//
// The fill first finds the whole region on the unchanged screen and only then
// paints it, so a pattern that paints some pixels in the border colour, or
// leaves colour-0 holes, can neither stop the search early nor make it loop.
#include "platform/graphics.h"
#include "platform/screen_state.h"

#include <cstdint>
#include <cstring>

namespace vantorel {

namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;

// Rows of the light hatch, top to bottom; bit 0x80 is the leftmost pixel.
constexpr std::uint8_t HATCH_ROWS[8] = {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88};

// A maximal run of region pixels in one row, already marked.
struct Span {
    std::int16_t y, x0, x1;
};

// Every span on the stack is a distinct maximal run; a row holds at most
// W / 2 + 1 of them, so this bounds the stack whatever the screen holds.
constexpr int MAX_SPANS = (W / 2 + 1) * H;

std::uint8_t in_region[H][W];
Span spans[MAX_SPANS];

struct Extent {
    int x0 = W, y0 = H, x1 = -1, y1 = -1;
};

// Marks the run of unmarked non-border pixels through (x, y) and pushes it.
void take_run(int x, int y, int border, int* top, Extent& extent) {
    const std::uint8_t* pixels = screen.pixels[y];
    std::uint8_t* marks = in_region[y];
    int x0 = x;
    while (x0 > 0 && pixels[x0 - 1] != border && marks[x0 - 1] == 0)
        x0--;
    int x1 = x;
    while (x1 < W - 1 && pixels[x1 + 1] != border && marks[x1 + 1] == 0)
        x1++;
    std::memset(marks + x0, 1, static_cast<std::size_t>(x1) - static_cast<std::size_t>(x0) + 1);
    spans[(*top)++] = {static_cast<std::int16_t>(y), static_cast<std::int16_t>(x0),
                       static_cast<std::int16_t>(x1)};
    if (x0 < extent.x0)
        extent.x0 = x0;
    if (x1 > extent.x1)
        extent.x1 = x1;
    if (y < extent.y0)
        extent.y0 = y;
    if (y > extent.y1)
        extent.y1 = y;
}

// Takes every new run in row y that touches columns x0..x1.
void take_runs_over(int y, int x0, int x1, int border, int* top, Extent& extent) {
    if (y < 0 || y >= H)
        return;
    const std::uint8_t* pixels = screen.pixels[y];
    const std::uint8_t* marks = in_region[y];
    for (int x = x0; x <= x1; x++) {
        if (pixels[x] != border && marks[x] == 0) {
            take_run(x, y, border, top, extent);
            // The run just taken covers x onward to its end; skip past it.
            while (x < x1 && marks[x + 1] != 0)
                x++;
        }
    }
}

// The row of a fill pattern that applies at screen row y, one bit per pixel
// of each group of eight, 0x80 leftmost; set bits paint the fill colour.
unsigned pattern_row(int pattern, int y) {
    switch (pattern) {
    case EMPTY_FILL:
        return 0x00;
    case HATCH_FILL:
        return HATCH_ROWS[y & 7];
    default:
        return 0xFF;
    }
}

} // namespace

void setfillstyle(int pattern, int colour) {
    screen.fill_pattern = pattern;
    screen.fill_colour = colour & 15;
}

void floodfill(int x, int y, int border) {
    if (x < 0 || y < 0 || x >= W || y >= H)
        return;
    if (screen.pixels[y][x] == border)
        return;

    // Find the 4-connected region through (x, y).
    std::memset(in_region, 0, sizeof in_region);
    Extent extent;
    int top = 0;
    take_run(x, y, border, &top, extent);
    while (top > 0) {
        Span s = spans[--top];
        take_runs_over(s.y - 1, s.x0, s.x1, border, &top, extent);
        take_runs_over(s.y + 1, s.x0, s.x1, border, &top, extent);
    }

    // Paint it.
    const int pattern = screen.fill_pattern;
    const auto colour = static_cast<std::uint8_t>(screen.fill_colour & 15);
    for (int row = extent.y0; row <= extent.y1; row++) {
        const std::uint8_t* marks = in_region[row];
        std::uint8_t* pixels = screen.pixels[row];
        const unsigned bits = pattern_row(pattern, row);
        for (int col = extent.x0; col <= extent.x1; col++) {
            if (marks[col] != 0)
                pixels[col] = ((bits << (col & 7)) & 0x80u) != 0 ? colour : 0;
        }
    }
    mark_dirty(extent.x0, extent.y0, extent.x1, extent.y1);
}

} // namespace vantorel
