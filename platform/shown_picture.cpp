/*
 * Compares a new frame of one colour number per byte with a stored copy, to find what a display
 * has to repaint. changed_pixels only reads that copy, so the same differences turn up again until
 * remember_pixels stores them. Palette changes go separately through take_shown_palette, because
 * they alter how pixels look without altering their colour numbers.
 */
#include "platform/shown_picture.h"

#include <cstddef>
#include <cstring>

namespace vantorel {

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

const std::uint8_t* row_of(const std::uint8_t* now, int y) {
    return now + static_cast<std::ptrdiff_t>(y) * WIDTH;
}

} // namespace

bool changed_span(const ShownPicture& shown, const std::uint8_t* now, int y, int x0, int x1,
                  int* first, int* last) {
    const std::uint8_t* is = row_of(now, y);
    const std::uint8_t* was = shown.pixels[y];
    const std::size_t width = static_cast<std::size_t>(x1) - x0 + 1;
    if (std::memcmp(is + x0, was + x0, width) == 0)
        return false;
    // The memcmp above found a difference within x0 to x1, so both scans stop there without a
    // bounds check; a single differing pixel ends both.
    while (is[x0] == was[x0])
        x0++;
    while (is[x1] == was[x1])
        x1--;
    *first = x0;
    *last = x1;
    return true;
}

DirtyRect changed_pixels(const ShownPicture& shown, const std::uint8_t* now, DirtyRect r) {
    // Left beyond right means empty, which is the result when no row differs.
    DirtyRect found{1, 1, 0, 0};
    if (rect_empty(r))
        return found;
    for (int y = r.y0; y <= r.y1; y++) {
        int x0 = 0, x1 = 0;
        if (changed_span(shown, now, y, r.x0, r.x1, &x0, &x1))
            widen(&found, DirtyRect{x0, y, x1, y});
    }
    return found;
}

void remember_pixels(ShownPicture* shown, const std::uint8_t* now, DirtyRect r) {
    if (rect_empty(r))
        return;
    const std::size_t width = static_cast<std::size_t>(r.x1) - r.x0 + 1;
    for (int y = r.y0; y <= r.y1; y++)
        std::memcpy(&shown->pixels[y][r.x0], row_of(now, y) + r.x0, width);
}

DirtyRect colour_extent(const std::uint8_t* now, const bool marked[16]) {
    DirtyRect found{1, 1, 0, 0};
    for (int y = 0; y < HEIGHT; y++) {
        const std::uint8_t* row = row_of(now, y);
        int x0 = 0;
        while (x0 < WIDTH && !marked[row[x0] & 15])
            x0++;
        if (x0 == WIDTH)
            continue;
        int x1 = WIDTH - 1;
        // The pixel at x0 is marked, so this scan ends there at the latest.
        while (!marked[row[x1] & 15])
            x1--;
        widen(&found, DirtyRect{x0, y, x1, y});
    }
    return found;
}

bool take_shown_palette(ShownPicture* shown, const std::uint8_t palette[16],
                        const std::uint8_t* now, DirtyRect* looks_different) {
    bool changed[16] = {};
    bool any = false;
    for (int i = 0; i < 16; i++) {
        // Before the first palette is taken all 16 entries count as changed, making the extent the
        // whole picture.
        changed[i] = !shown->palette_known || palette[i] != shown->palette[i];
        any = any || changed[i];
    }
    if (!any)
        return false;
    std::memcpy(shown->palette, palette, sizeof shown->palette);
    shown->palette_known = true;
    *looks_different = colour_extent(now, changed);
    return true;
}

} // namespace vantorel
