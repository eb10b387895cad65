// Graphics fuzzer: runs sequences of graphics operations with any arguments
// on the headless host. Besides the sanitizers' checks on every access, each
// operation must leave the dirty rectangle on the screen (hosts copy it out of
// the framebuffer), the palette untouched unless it is a palette operation,
// the drawing settings in their ranges, and the framebuffer holding colour
// numbers 0 to 15 only. And what it drew must be what a host can show and
// the program can rely on:
//  - every pixel it changed lies inside the dirty rectangle it marked, or a
//    host would never repaint it;
//  - a line draws nothing outside the box of its end points (widened by one
//    for thick lines), a circle nothing outside the box of its radius, and a
//    solid line draws both of its end points;
//  - a line, circle, arrow or text drawn onto a part of the screen that was
//    all colour 0, drawn again in colour 0, leaves the screen exactly as it
//    was (the program erases so), and drawn a third time, in its colour,
//    exactly as the first drawing left it.
//
// Input: a sequence of operations, each an operation byte followed by its
// arguments. The byte's low bits pick the operation; with its top bit set the
// arguments are full 32-bit ints instead of 16-bit ones.
#include "hosts/headless/headless.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/screen_state.h"
#include "screens/polar_pen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantorel::fuzz {

namespace {

constexpr int MAX_OPERATIONS = 200;
constexpr int MAX_FILLS = 6; // a fill may cover the whole screen; keep a run short
constexpr int MAX_TEXT = 48;
constexpr int WIDE_ARGUMENTS = 0x80;

enum Operation {
    MOVETO,
    MOVEREL,
    LINE,
    LINEREL,
    LINETO,
    SETLINESTYLE,
    PUTPIXEL,
    GETPIXEL,
    CIRCLE,
    SETCOLOR,
    SETPALETTE,
    SETBKCOLOR,
    SETFILLSTYLE,
    FLOODFILL,
    SETTEXTSTYLE,
    SETUSERCHARSIZE,
    SETTEXTJUSTIFY,
    OUTTEXT,
    OUTTEXTXY,
    TEXTSIZE,
    CLEARDEVICE,
    POLAR_LINEREL,
    DRAW_PHASOR,
    SHOW,
    CLOSEGRAPH,
    INITGRAPH,
    OPERATIONS
};

// Reads the input front to back; past its end every value is 0.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool wide = false;

    unsigned byte() { return at < size ? data[at++] : 0u; }
    std::int16_t half() {
        const unsigned low = byte();
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (byte() << 8)));
    }
    std::uint32_t word() {
        const std::uint32_t low = static_cast<std::uint16_t>(half());
        return low | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(half())) << 16);
    }
    // An argument: any 16-bit value, or any int in wide mode.
    int arg() { return wide ? static_cast<int>(word()) : half(); }
    // A text of up to MAX_TEXT bytes of any value; a zero byte ends it early.
    void text(char* out) {
        const unsigned length = byte() % (MAX_TEXT + 1);
        unsigned n = 0;
        while (n < length && at < size)
            out[n++] = static_cast<char>(byte());
        out[n] = '\0';
    }
};

[[noreturn]] void fail(int operation, const char* what) {
    std::fprintf(stderr, "graphics fuzzer: after operation %d: %s\n", operation, what);
    std::abort();
}

void open_screen() {
    if (headless::register_and_open_graphics() != GR_OK)
        fail(INITGRAPH, "graphics did not open");
}

void check_state(int operation, const std::uint8_t palette_before[16]) {
    const DirtyRect d = screen.dirty;
    if (d.x0 <= d.x1 &&
        (d.x0 < 0 || d.y0 < 0 || d.x1 >= SCREEN_WIDTH || d.y1 >= SCREEN_HEIGHT || d.y0 > d.y1))
        fail(operation, "the dirty rectangle reaches off the screen");
    for (int i = 0; i < 16; i++) {
        if (screen.palette[i] > 63)
            fail(operation, "a palette entry is not a 6-bit value");
    }
    // Settings the layer keeps in range; a stray write past the framebuffer
    // would land among them.
    const TextSettings& t = screen.text;
    if (screen.colour < 0 || screen.colour > 15 || screen.fill_colour < 0 ||
        screen.fill_colour > 15 || screen.own_background > 63 || screen.line_pattern > 0xFFFF ||
        (screen.thickness != NORM_WIDTH && screen.thickness != THICK_WIDTH) ||
        t.horizontal < LEFT_TEXT || t.horizontal > RIGHT_TEXT || t.vertical < BOTTOM_TEXT ||
        t.vertical > TOP_TEXT || t.size < 0 || t.size > 10 || t.mult_x <= 0 || t.div_x <= 0 ||
        t.mult_y <= 0 || t.div_y <= 0)
        fail(operation, "a drawing setting is out of its range");
    const bool palette_operation =
        operation == SETPALETTE || operation == SETBKCOLOR || operation == INITGRAPH;
    if (!palette_operation && std::memcmp(palette_before, screen.palette, 16) != 0)
        fail(operation, "the palette changed");
}

void run_operation(int operation, Input& in, int* fills) {
    char text[MAX_TEXT + 1];
    switch (operation) {
    case MOVETO: {
        const int x = in.arg();
        moveto(x, in.arg());
        break;
    }
    case MOVEREL: {
        const int dx = in.arg();
        moverel(dx, in.arg());
        break;
    }
    case LINE: {
        const int x1 = in.arg();
        const int y1 = in.arg();
        const int x2 = in.arg();
        line(x1, y1, x2, in.arg());
        break;
    }
    case LINEREL: {
        const int dx = in.arg();
        linerel(dx, in.arg());
        break;
    }
    case LINETO: {
        const int x = in.arg();
        lineto(x, in.arg());
        break;
    }
    case SETLINESTYLE: {
        const int style = in.arg();
        const unsigned pattern = in.word();
        setlinestyle(style, pattern, in.arg());
        break;
    }
    case PUTPIXEL: {
        const int x = in.arg();
        const int y = in.arg();
        putpixel(x, y, in.arg());
        break;
    }
    case GETPIXEL: {
        const int x = in.arg();
        const int value = getpixel(x, in.arg());
        if (value < 0 || value > 15)
            fail(operation, "getpixel gave a value that is no colour number");
        break;
    }
    case CIRCLE: {
        const int x = in.arg();
        const int y = in.arg();
        circle(x, y, in.arg());
        break;
    }
    case SETCOLOR:
        setcolor(in.arg());
        break;
    case SETPALETTE: {
        const int entry = in.arg();
        setpalette(entry, in.arg());
        break;
    }
    case SETBKCOLOR:
        setbkcolor(in.arg());
        break;
    case SETFILLSTYLE: {
        const int pattern = in.arg();
        setfillstyle(pattern, in.arg());
        break;
    }
    case FLOODFILL: {
        const int x = in.arg();
        const int y = in.arg();
        const int border = in.arg();
        if (++*fills <= MAX_FILLS)
            floodfill(x, y, border);
        break;
    }
    case SETTEXTSTYLE: {
        const int font = in.arg();
        const int direction = in.arg();
        settextstyle(font, direction, in.arg());
        break;
    }
    case SETUSERCHARSIZE: {
        const int mx = in.arg();
        const int dx = in.arg();
        const int my = in.arg();
        setusercharsize(mx, dx, my, in.arg());
        break;
    }
    case SETTEXTJUSTIFY: {
        const int h = in.arg();
        settextjustify(h, in.arg());
        break;
    }
    case OUTTEXT:
        in.text(text);
        outtext(text);
        break;
    case OUTTEXTXY: {
        const int x = in.arg();
        const int y = in.arg();
        in.text(text);
        outtextxy(x, y, text);
        break;
    }
    case TEXTSIZE:
        in.text(text);
        if (textheight(text) < 0 || textwidth(text) < 0)
            fail(operation, "a text measured less than nothing");
        break;
    case CLEARDEVICE:
        cleardevice();
        break;
    case POLAR_LINEREL: {
        const std::int16_t angle = in.half();
        polar_linerel(angle, in.half());
        break;
    }
    case DRAW_PHASOR: {
        const std::int16_t angle = in.half();
        draw_phasor(angle, in.half());
        break;
    }
    case SHOW:
        // Hands the dirty rectangle to the host, as every wait does.
        delay(0);
        break;
    case CLOSEGRAPH:
        closegraph();
        break;
    case INITGRAPH:
        closegraph();
        open_screen();
        break;
    default:
        break;
    }
}

} // namespace

} // namespace vantorel::fuzz

namespace vantorel::fuzz {
namespace {

using Frame = std::uint8_t[SCREEN_HEIGHT][SCREEN_WIDTH];
Frame before;
Frame after;

struct Box {
    std::int64_t x0, y0, x1, y1; // inclusive
};

bool inside(const Box& b, std::int64_t x, std::int64_t y) {
    return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1;
}

// Where a line or circle may draw, from its arguments; false for operations
// without such a box.
bool geometric_box(int operation, const int* a, int from_x, int from_y, Box* box) {
    const std::int64_t w = screen.thickness == THICK_WIDTH ? 1 : 0;
    std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (operation == LINE) {
        x1 = a[0], y1 = a[1], x2 = a[2], y2 = a[3];
    } else if (operation == LINEREL) {
        // The layer draws to the end in 64 bits and only then clamps the
        // current position to int, so the line never wraps round.
        x1 = from_x, y1 = from_y;
        x2 = std::int64_t{from_x} + a[0];
        y2 = std::int64_t{from_y} + a[1];
    } else if (operation == LINETO) {
        x1 = from_x, y1 = from_y, x2 = a[0], y2 = a[1];
    } else if (operation == CIRCLE) {
        const std::int64_t r = std::int64_t{a[2]} + w;
        *box = {std::int64_t{a[0]} - r, std::int64_t{a[1]} - r, std::int64_t{a[0]} + r,
                std::int64_t{a[1]} + r};
        return true;
    } else {
        return false;
    }
    *box = {std::min(x1, x2) - w, std::min(y1, y2) - w, std::max(x1, x2) + w, std::max(y1, y2) + w};
    return true;
}

// Operations that draw in the drawing colour from their arguments and the
// current position alone, so that drawing them again repeats them exactly.
bool redrawable(int operation) {
    return operation == LINE || operation == LINEREL || operation == LINETO ||
           operation == CIRCLE || operation == OUTTEXT || operation == OUTTEXTXY ||
           operation == POLAR_LINEREL || operation == DRAW_PHASOR;
}

bool all_zero(const Frame& f, const DirtyRect& r) {
    for (int y = r.y0; y <= r.y1; y++) {
        for (int x = r.x0; x <= r.x1; x++) {
            if (f[y][x] != 0)
                return false;
        }
    }
    return true;
}

// Checks what one operation drew against the screen before it. drawn is the
// part it marked dirty itself.
void check_drawing(int operation, const DirtyRect& drawn, const Box* box, bool solid_line,
                   const int* a, int colour) {
    if (std::memcmp(before, screen.pixels, sizeof before) != 0) {
        for (int y = 0; y < SCREEN_HEIGHT; y++) {
            for (int x = 0; x < SCREEN_WIDTH; x++) {
                if (before[y][x] == screen.pixels[y][x])
                    continue;
                if (rect_empty(drawn) || x < drawn.x0 || x > drawn.x1 || y < drawn.y0 ||
                    y > drawn.y1)
                    fail(operation, "a changed pixel lies outside the dirty rectangle");
            }
        }
    }
    if (box != nullptr && !rect_empty(drawn) &&
        (!inside(*box, drawn.x0, drawn.y0) || !inside(*box, drawn.x1, drawn.y1)))
        fail(operation, "it drew outside the box of its end points or radius");
    if (solid_line) {
        const auto on_screen = [](std::int64_t x, std::int64_t y) {
            return x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT;
        };
        const std::int64_t points[2][2] = {{a[0], a[1]}, {a[2], a[3]}};
        for (const auto& p : points) {
            if (on_screen(p[0], p[1]) && screen.pixels[p[1]][p[0]] != colour)
                fail(operation, "a solid line left an end point undrawn");
        }
    }
}

} // namespace
} // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel;
    using namespace vantorel::fuzz;
    headless::reset();
    open_screen();
    Input in{data, size};
    int fills = 0;
    for (int n = 0; n < MAX_OPERATIONS && in.at < in.size; n++) {
        const unsigned op = in.byte();
        in.wide = (op & WIDE_ARGUMENTS) != 0;
        const int operation = static_cast<int>((op & ~WIDE_ARGUMENTS) % OPERATIONS);
        std::uint8_t palette_before[16];
        std::memcpy(palette_before, screen.palette, sizeof palette_before);
        std::memcpy(before, screen.pixels, sizeof before);
        const std::size_t arguments_at = in.at;
        const int from_x = screen.x;
        const int from_y = screen.y;
        const int colour = screen.colour;
        // The operation's own dirty part, then the part not yet shown again.
        const DirtyRect pending = screen.dirty;
        screen.dirty = DirtyRect{1, 1, 0, 0};

        run_operation(operation, in, &fills);

        DirtyRect drawn = screen.dirty;
        if (operation == CLOSEGRAPH || operation == INITGRAPH || operation == CLEARDEVICE)
            drawn = DirtyRect{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
        // The arguments as read, for the boxes of lines and circles.
        int a[4] = {};
        {
            Input again{data, in.at};
            again.at = arguments_at;
            again.wide = in.wide;
            for (int& v : a)
                v = again.arg();
        }
        Box box{};
        const bool has_box =
            geometric_box(operation, a, from_x, from_y, &box) && !(operation == CIRCLE && a[2] < 0);
        const bool solid_line = operation == LINE && screen.line_pattern == 0xFFFF;
        check_drawing(operation, drawn, has_box ? &box : nullptr, solid_line, a, colour & 15);

        if (redrawable(operation) && screen.open && !rect_empty(drawn) && all_zero(before, drawn)) {
            std::memcpy(after, screen.pixels, sizeof after);
            const int to_x = screen.x;
            const int to_y = screen.y;
            for (const int c : {0, colour}) {
                setcolor(c);
                moveto(from_x, from_y);
                Input redo{data, in.at};
                redo.at = arguments_at;
                redo.wide = in.wide;
                run_operation(operation, redo, &fills);
                if (std::memcmp(c == 0 ? before : after, screen.pixels, sizeof before) != 0)
                    fail(operation, c == 0 ? "drawn again in colour 0, it left a trace"
                                           : "drawn a third time, it came out differently");
            }
            moveto(to_x, to_y);
        }
        // A show hands everything pending to the host.
        screen.dirty = operation == SHOW ? DirtyRect{1, 1, 0, 0} : pending;
        widen(&screen.dirty, drawn);
        check_state(operation, palette_before);
    }
    for (const auto& row : screen.pixels) {
        for (std::uint8_t p : row) {
            if (p > 15)
                fail(-1, "the framebuffer holds a value that is no colour number");
        }
    }
    return 0;
}
