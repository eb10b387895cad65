// Colour and palette, the current position, pixels, lines and circles.
//
// Lines and circles are computed from closed forms, so the part of a shape
// that can reach the screen is found directly and drawn alone: far
// off-screen coordinates and huge lengths cost nothing, and the pixels drawn
// are exactly those of the whole shape.
#include "platform/graphics.h"
#include "platform/screen_state.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace vantorel {

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

constexpr int MAX_X = SCREEN_WIDTH - 1;
constexpr int MAX_Y = SCREEN_HEIGHT - 1;

// Patterns of line styles 0 to 3: solid, dotted, centre and dashed. The most
// significant bit is a line's first pixel.
constexpr unsigned STYLE_PATTERNS[4] = {0xFFFF, 0xCCCC, 0xFE38, 0xF8F8};

// Bounding box of what one primitive drew, handed to the dirty rectangle once.
struct DrawnBox {
    i64 x0 = SCREEN_WIDTH, y0 = SCREEN_HEIGHT, x1 = -1, y1 = -1;

    void add(i64 xa, i64 ya, i64 xb, i64 yb) {
        if (xa < x0)
            x0 = xa;
        if (ya < y0)
            y0 = ya;
        if (xb > x1)
            x1 = xb;
        if (yb > y1)
            y1 = yb;
    }
    void commit() const {
        if (x0 <= x1 && y0 <= y1) {
            mark_dirty(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                       static_cast<int>(y1));
        }
    }
};

int clamp_to_int(i64 v) {
    if (v < INT_MIN)
        return INT_MIN;
    if (v > INT_MAX)
        return INT_MAX;
    return static_cast<int>(v);
}

// ---- Lines ----------------------------------------------------------------

// A line steps one pixel at a time along its major axis, n steps in all, and
// moves d <= n pixels along its minor axis. At step i the minor offset is
// i * d / n rounded half up. With int endpoints n and d are below 2^32, so
// i * d fits in 64 unsigned bits; the rest is split so nothing overflows.
struct MinorStep {
    i64 offset;
    i64 error; // (2 * i * d + n) mod 2n, for stepping on incrementally
};

MinorStep minor_at(i64 i, i64 d, i64 n) {
    if (n == 0)
        return {0, 0};
    u64 p = static_cast<u64>(i) * static_cast<u64>(d);
    u64 q = p / static_cast<u64>(n);
    i64 t = 2 * static_cast<i64>(p % static_cast<u64>(n)) + n;
    if (t >= 2 * n)
        return {static_cast<i64>(q) + 1, t - 2 * n};
    return {static_cast<i64>(q), t};
}

struct LineShape {
    bool x_major;
    i64 major0, minor0;         // first pixel
    int major_step, minor_step; // +1 or -1
    i64 n, d;
};

// First step in [lo, hi] whose minor offset is at least bound, or hi + 1.
i64 first_offset_at_least(const LineShape& s, i64 lo, i64 hi, i64 bound) {
    i64 a = lo, b = hi + 1;
    while (a < b) {
        i64 mid = a + (b - a) / 2;
        if (minor_at(mid, s.d, s.n).offset >= bound) {
            b = mid;
        } else {
            a = mid + 1;
        }
    }
    return a;
}

// Last step in [lo, hi] whose minor offset is at most bound, or lo - 1.
i64 last_offset_at_most(const LineShape& s, i64 lo, i64 hi, i64 bound) {
    return first_offset_at_least(s, lo, hi, bound + 1) - 1;
}

void draw_line(i64 x1, i64 y1, i64 x2, i64 y2) {
    unsigned pattern = screen.line_pattern & 0xFFFFu;
    if (pattern == 0)
        return;
    const bool thick = screen.thickness == THICK_WIDTH;
    const i64 w = thick ? 1 : 0; // reach of the parallel lines off the minor axis
    const auto colour = static_cast<std::uint8_t>(screen.colour & 15);

    i64 adx = x2 > x1 ? x2 - x1 : x1 - x2;
    i64 ady = y2 > y1 ? y2 - y1 : y1 - y2;
    const int sx = x2 >= x1 ? 1 : -1;
    const int sy = y2 >= y1 ? 1 : -1;
    // Lines more horizontal than vertical step along x, all others along y.
    const LineShape s = adx > ady ? LineShape{true, x1, y1, sx, sy, adx, ady}
                                  : LineShape{false, y1, x1, sy, sx, ady, adx};
    const i64 major_max = s.x_major ? MAX_X : MAX_Y;
    const i64 minor_max = s.x_major ? MAX_Y : MAX_X;

    // Steps whose major coordinate is on the screen.
    i64 lo = 0, hi = s.n;
    if (s.major_step > 0) {
        lo = std::max<i64>(lo, -s.major0);
        hi = std::min<i64>(hi, major_max - s.major0);
    } else {
        lo = std::max<i64>(lo, s.major0 - major_max);
        hi = std::min<i64>(hi, s.major0);
    }
    if (lo > hi)
        return;

    // Steps whose minor coordinate, widened by the parallel lines, is on the
    // screen; the offset never decreases along the line.
    i64 offset_lo = 0, offset_hi = 0;
    if (s.minor_step > 0) {
        offset_lo = -w - s.minor0;
        offset_hi = minor_max + w - s.minor0;
    } else {
        offset_lo = s.minor0 - minor_max - w;
        offset_hi = s.minor0 + w;
    }
    i64 first = first_offset_at_least(s, lo, hi, offset_lo);
    i64 last = last_offset_at_most(s, lo, hi, offset_hi);
    if (first > last)
        return;

    MinorStep m = minor_at(first, s.d, s.n);
    i64 major = s.major0 + s.major_step * first;
    i64 minor = s.minor0 + s.minor_step * m.offset;
    i64 error = m.error;

    for (i64 i = first; i <= last; i++) {
        if (((pattern >> (15 - (i & 15))) & 1u) != 0) {
            for (i64 k = minor - w; k <= minor + w; k++) {
                if (k < 0 || k > minor_max)
                    continue;
                if (s.x_major) {
                    screen.pixels[k][major] = colour;
                } else {
                    screen.pixels[major][k] = colour;
                }
            }
        }
        major += s.major_step;
        error += 2 * s.d;
        if (error >= 2 * s.n) {
            error -= 2 * s.n;
            minor += s.minor_step;
        }
    }

    // Bounds of the steps drawn, clipped to the screen.
    i64 major_a = s.major0 + s.major_step * first;
    i64 major_b = s.major0 + s.major_step * last;
    i64 minor_a = s.minor0 + s.minor_step * minor_at(first, s.d, s.n).offset;
    i64 minor_b = s.minor0 + s.minor_step * minor_at(last, s.d, s.n).offset;
    i64 lo_minor = std::max<i64>(std::min<i64>(minor_a, minor_b) - w, 0);
    i64 hi_minor = std::min<i64>(std::max<i64>(minor_a, minor_b) + w, minor_max);
    i64 lo_major = std::min<i64>(major_a, major_b), hi_major = std::max<i64>(major_a, major_b);
    DrawnBox box;
    if (s.x_major) {
        box.add(lo_major, lo_minor, hi_major, hi_minor);
    } else {
        box.add(lo_minor, lo_major, hi_minor, hi_major);
    }
    box.commit();
}

// ---- Circles --------------------------------------------------------------

// Floor and ceiling of the square root of v >= 0.
i64 floor_sqrt(i64 v) {
    auto r = static_cast<i64>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v)
        r--;
    while ((r + 1) * (r + 1) <= v)
        r++;
    return r;
}

i64 ceil_sqrt(i64 v) {
    i64 r = floor_sqrt(v);
    return r * r < v ? r + 1 : r;
}

void circle_span(i64 y, i64 xa, i64 xb, std::uint8_t colour, DrawnBox& box) {
    xa = std::max<i64>(xa, 0);
    xb = std::min<i64>(xb, MAX_X);
    if (xa > xb)
        return;
    std::uint8_t* row = screen.pixels[y];
    for (i64 x = xa; x <= xb; x++)
        row[x] = colour;
    box.add(xa, y, xb, y);
}

// The midpoint circle of radius r >= 1 walks x from 0 while x <= y, keeping y
// as the largest value with x^2 + (y - 1/2)^2 < r^2, and mirrors each point
// into all eight octants. This draws the pixels of that walk which lie in the
// row at vertical distance dist from the centre.
void thin_circle_row(i64 cx, i64 y, i64 dist, i64 r, std::uint8_t colour, DrawnBox& box) {
    const i64 r2 = r * r;
    const i64 dist2 = dist * dist;
    // Columns t <= dist where the walk's height is dist: t^2 + dist^2 - dist < r^2
    // and t^2 + dist^2 + dist >= r^2.
    i64 below = r2 - dist2 + dist;
    if (below > 0) {
        i64 tb = std::min<i64>(dist, floor_sqrt(below - 1));
        i64 above = r2 - dist2 - dist;
        i64 ta = above > 0 ? ceil_sqrt(above) : 0;
        if (ta <= tb) {
            circle_span(y, cx + ta, cx + tb, colour, box);
            circle_span(y, cx - tb, cx - ta, colour, box);
        }
    }
    // The mirrored point: the walk's height h at column dist, if dist <= h,
    // where h is the largest value with h^2 - h < r^2 - dist^2.
    i64 c = r2 - dist2;
    if (c > 0) {
        i64 h = floor_sqrt(c) + 1;
        while (h * (h - 1) > c - 1)
            h--;
        if (dist <= h) {
            circle_span(y, cx + h, cx + h, colour, box);
            circle_span(y, cx - h, cx - h, colour, box);
        }
    }
}

// A thick circle is the ring of pixels at distance r - 3/2 to r + 3/2 from
// the centre (from 0 when r < 2): it holds the midpoint circles of radii
// r - 1, r and r + 1 and has no holes between them.
void thick_circle_row(i64 cx, i64 y, i64 dist, i64 r, std::uint8_t colour, DrawnBox& box) {
    const i64 dist2 = dist * dist;
    i64 outer = r * r + 3 * r + 2 - dist2;
    if (outer < 0)
        return;
    i64 uo = floor_sqrt(outer);
    i64 ui = 0;
    if (r >= 2) {
        i64 inner = r * r - 3 * r + 3 - dist2;
        ui = inner > 0 ? ceil_sqrt(inner) : 0;
    }
    if (ui > uo)
        return;
    if (ui == 0) {
        circle_span(y, cx - uo, cx + uo, colour, box);
    } else {
        circle_span(y, cx + ui, cx + uo, colour, box);
        circle_span(y, cx - uo, cx - ui, colour, box);
    }
}

} // namespace

// ---- Colour ---------------------------------------------------------------

void setpalette(int entry, int value) {
    if (entry < 0 || entry > 15)
        return;
    screen.palette[entry] = static_cast<std::uint8_t>(value & 63);
    if (entry == 0)
        screen.own_background = screen.palette[0];
    mark_all_dirty();
}

int getpalette_entry(int entry) {
    return (entry >= 0 && entry < 16) ? screen.palette[entry] : 0;
}

void setbkcolor(int colour) {
    if (colour < 0 || colour > 15)
        return;
    screen.palette[0] = colour == 0 ? screen.own_background : screen.palette[colour];
    mark_all_dirty();
}

void setcolor(int colour) {
    screen.colour = colour & 15;
}
int getcolor() {
    return screen.colour;
}

void cleardevice() {
    for (auto& row : screen.pixels) {
        for (auto& p : row)
            p = 0;
    }
    screen.x = 0;
    screen.y = 0;
    mark_all_dirty();
}

// ---- Position and lines ---------------------------------------------------

void moveto(int x, int y) {
    screen.x = x;
    screen.y = y;
}

void moverel(int dx, int dy) {
    screen.x = clamp_to_int(static_cast<i64>(screen.x) + dx);
    screen.y = clamp_to_int(static_cast<i64>(screen.y) + dy);
}

int getx() {
    return screen.x;
}
int gety() {
    return screen.y;
}

void line(int x1, int y1, int x2, int y2) {
    draw_line(x1, y1, x2, y2);
}

void linerel(int dx, int dy) {
    i64 x2 = static_cast<i64>(screen.x) + dx;
    i64 y2 = static_cast<i64>(screen.y) + dy;
    draw_line(screen.x, screen.y, x2, y2);
    screen.x = clamp_to_int(x2);
    screen.y = clamp_to_int(y2);
}

void lineto(int x, int y) {
    draw_line(screen.x, screen.y, x, y);
    screen.x = x;
    screen.y = y;
}

void setlinestyle(int style, unsigned pattern, int thickness) {
    if (style == USERBIT_LINE) {
        screen.line_style = USERBIT_LINE;
        screen.line_pattern = pattern & 0xFFFFu;
    } else {
        screen.line_style = (style >= 0 && style < 4) ? style : SOLID_LINE;
        screen.line_pattern = STYLE_PATTERNS[screen.line_style];
    }
    screen.thickness = thickness == THICK_WIDTH ? THICK_WIDTH : NORM_WIDTH;
}

void putpixel(int x, int y, int colour) {
    plot(x, y, colour);
}

int getpixel(int x, int y) {
    return (x < 0 || y < 0 || x > MAX_X || y > MAX_Y) ? 0 : screen.pixels[y][x];
}

void circle(int x, int y, int radius) {
    if (radius < 0)
        return;
    const auto colour = static_cast<std::uint8_t>(screen.colour & 15);
    const bool thick = screen.thickness == THICK_WIDTH;
    const i64 cx = x, cy = y, r = radius;
    if (r == 0 && !thick) {
        plot(cx, cy, colour);
        return;
    }
    const i64 reach = thick ? r + 1 : r;
    const i64 top = std::max<i64>(0, cy - reach);
    const i64 bottom = std::min<i64>(MAX_Y, cy + reach);
    DrawnBox box;
    for (i64 row = top; row <= bottom; row++) {
        i64 dist = row > cy ? row - cy : cy - row;
        if (thick) {
            thick_circle_row(cx, row, dist, r, colour, box);
        } else {
            thin_circle_row(cx, row, dist, r, colour, box);
        }
    }
    box.commit();
}

} // namespace vantorel
