// Graphics fuzzer: runs sequences of graphics operations with any arguments
// on the headless host. Besides the sanitizers' checks on every access, each
// operation must leave the dirty rectangle on the screen (hosts copy it out of
// the framebuffer), the palette untouched unless it is a palette operation,
// the drawing settings in their ranges, and the framebuffer holding colour
// numbers 0 to 15 only.
//
// Input: a sequence of operations, each an operation byte followed by its
// arguments. The byte's low bits pick the operation; with its top bit set the
// arguments are full 32-bit ints instead of 16-bit ones.
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/screen_state.h"
#include "screens/polar_pen.h"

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
    registerfarbgidriver(vga_driver_data);
    registerfarbgifont(triplex_font_data);
    registerfarbgifont(small_font_data);
    registerfarbgifont(gothic_font_data);
    int driver = 0;
    int mode = 0;
    initgraph(&driver, &mode, "");
    if (graphresult() != GR_OK)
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
        run_operation(operation, in, &fills);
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
