// The state the graphics operations share: the framebuffer, the palette,
// the current position and drawing settings. Internal to platform/.
#pragma once

#include "platform/host.h"
#include "platform/palette.h"

#include <cstdint>

namespace vantorel {

struct TextSettings {
    int font = 0;      // 0 until a stroked font is chosen
    int direction = 0; // only horizontal is drawn
    int size = 4;      // 1 to 10; 0 means the user scale below
    int mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;
    bool user_scale = false;
    int horizontal = 0; // 0 left, 1 centre, 2 right
    int vertical = 2;   // 0 bottom, 1 centre, 2 top
};

struct ScreenState {
    std::uint8_t pixels[480][640];
    std::uint8_t palette[16];        // 6-bit value for each colour number
    std::uint8_t own_background = 0; // entry 0's own value, shown again after setbkcolor(0)
    bool open = false;
    int colour = 15;
    int x = 0, y = 0; // current position
    int line_style = 0;
    unsigned line_pattern = 0xFFFF;
    int thickness = 1;
    int fill_pattern = 1;
    int fill_colour = 15;
    TextSettings text;
    DirtyRect dirty{1, 1, 0, 0};
    int result = 0;                // graphresult
    unsigned registered_fonts = 0; // bit n set when font n is registered
    bool driver_registered = false;
};

extern ScreenState screen;

// Resets everything to the state just after initgraph.
void reset_screen_state();

// Widens the dirty rectangle; coordinates are clipped by the caller.
inline void mark_dirty(int x0, int y0, int x1, int y1) {
    if (screen.dirty.x0 > screen.dirty.x1) {
        screen.dirty = {x0, y0, x1, y1};
        return;
    }
    if (x0 < screen.dirty.x0)
        screen.dirty.x0 = x0;
    if (y0 < screen.dirty.y0)
        screen.dirty.y0 = y0;
    if (x1 > screen.dirty.x1)
        screen.dirty.x1 = x1;
    if (y1 > screen.dirty.y1)
        screen.dirty.y1 = y1;
}
inline void mark_all_dirty() {
    screen.dirty = {0, 0, 639, 479};
}

// Writes one pixel if it lies on the screen.
inline void plot(long x, long y, int colour) {
    if (x < 0 || y < 0 || x > 639 || y > 479)
        return;
    screen.pixels[y][x] = static_cast<std::uint8_t>(colour & 15);
    mark_dirty(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x), static_cast<int>(y));
}

// Hands the dirty part of the screen to the host and forgets it.
void show_screen(bool waiting);

} // namespace vantorel
