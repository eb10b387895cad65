// The desktop window. The 640 x 480 picture is scaled by the largest whole
// factor that fits and centred on black.
//
// Pixels go to the window surface, scaled here by nearest neighbour, and
// only the changed rectangle is sent on. Without a GPU this costs a small
// fraction of what a renderer texture or an accelerated surface costs per
// present, which matters because the program shows its picture up to a few
// hundred times a second while it animates.
#include "platform/desktop/sdl_window.h"

#include "platform/palette_rgb.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vantorel {

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

// Room left around the first window for decorations and panels.
constexpr int WINDOW_MARGIN_X = 32;
constexpr int WINDOW_MARGIN_Y = 64;

struct SdlWindow {
    bool video = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr; // the window surface the layout was made for
    int surface_w = 0, surface_h = 0;
    Uint32 surface_format = 0;
    int scale = 1;
    int offset_x = 0, offset_y = 0; // where the picture's top left lies in the surface
    Uint32 colours[16] = {};        // each colour number in the surface's pixel format
    Uint32 black = 0;
    std::uint8_t shown_palette[16] = {};
    bool palette_known = false;

    const std::uint8_t* pixels = nullptr; // the layer's framebuffer, 640 x 480
    const std::uint8_t* palette = nullptr;
    DirtyRect pending{1, 1, 0, 0}; // changed since the last present
    bool full_redraw = true;
    std::int64_t last_present_us = 0;
    std::int64_t frame_us = 16667;
};

SdlWindow host;

// The colour numbers that the window shows now, to find what really changed
// inside a rectangle the layer reports: a palette change or a clear of a
// clear screen marks everything and changes few pixels or none.
std::uint8_t shown_pixels[HEIGHT][WIDTH];

void map_colours() {
    const SDL_PixelFormat* format = host.surface->format;
    for (int i = 0; i < 16; i++) {
        std::uint8_t rgb[3];
        palette_rgb(host.shown_palette[i], rgb);
        host.colours[i] = SDL_MapRGB(format, rgb[0], rgb[1], rgb[2]);
    }
    host.black = SDL_MapRGB(format, 0, 0, 0);
}

// Fetches the window surface (SDL makes a new one after a resize) and works
// out the scale and the letterbox for its size.
bool update_layout() {
    SDL_Surface* surface = SDL_GetWindowSurface(host.window);
    if (surface == nullptr)
        return false;
    if (surface == host.surface && surface->w == host.surface_w && surface->h == host.surface_h &&
        surface->format->format == host.surface_format) {
        return true;
    }
    host.surface = surface;
    host.surface_w = surface->w;
    host.surface_h = surface->h;
    host.surface_format = surface->format->format;
    host.scale = std::max(1, std::min(surface->w / WIDTH, surface->h / HEIGHT));
    host.offset_x = (surface->w - WIDTH * host.scale) / 2;
    host.offset_y = (surface->h - HEIGHT * host.scale) / 2;
    map_colours();
    host.full_redraw = true;
    return true;
}

void put_pixel(Uint8* row, int x, int bytes, Uint32 colour) {
    Uint8* at = row + static_cast<std::ptrdiff_t>(x) * bytes;
    switch (bytes) {
    case 2: {
        auto value = static_cast<Uint16>(colour);
        std::memcpy(at, &value, 2);
        break;
    }
    case 3:
        // Three-byte pixels keep their bytes in memory order of the mask.
        if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
            at[0] = static_cast<Uint8>(colour >> 16);
            at[1] = static_cast<Uint8>(colour >> 8);
            at[2] = static_cast<Uint8>(colour);
        } else {
            at[0] = static_cast<Uint8>(colour);
            at[1] = static_cast<Uint8>(colour >> 8);
            at[2] = static_cast<Uint8>(colour >> 16);
        }
        break;
    default:
        *at = static_cast<Uint8>(colour);
        break;
    }
}

// Scales part of the picture into the surface and returns the surface
// rectangle it covered (empty when none of it is inside the window).
SDL_Rect draw_part(const DirtyRect& part) {
    SDL_Surface* s = host.surface;
    const int f = host.scale;
    const int bytes = s->format->BytesPerPixel;
    int dx0 = std::max(0, host.offset_x + part.x0 * f);
    int dx1 = std::min(s->w - 1, host.offset_x + part.x1 * f + f - 1);
    int dy0 = std::max(0, host.offset_y + part.y0 * f);
    int dy1 = std::min(s->h - 1, host.offset_y + part.y1 * f + f - 1);
    if (dx0 > dx1 || dy0 > dy1)
        return SDL_Rect{0, 0, 0, 0};

    auto* base = static_cast<Uint8*>(s->pixels);
    const std::size_t span = static_cast<std::size_t>(dx1 - dx0 + 1) * bytes;
    for (int sy = part.y0; sy <= part.y1; sy++) {
        int first = std::max(dy0, host.offset_y + sy * f);
        int last = std::min(dy1, host.offset_y + sy * f + f - 1);
        if (first > last)
            continue;
        Uint8* row = base + static_cast<std::ptrdiff_t>(first) * s->pitch;
        const std::uint8_t* source = host.pixels + static_cast<std::ptrdiff_t>(sy) * WIDTH;
        for (int sx = part.x0; sx <= part.x1; sx++) {
            Uint32 colour = host.colours[source[sx] & 15];
            int x = host.offset_x + sx * f;
            int x_end = std::min(dx1, x + f - 1);
            x = std::max(x, dx0);
            if (bytes == 4) {
                auto* out = reinterpret_cast<Uint32*>(row);
                for (; x <= x_end; x++)
                    out[x] = colour;
            } else {
                for (; x <= x_end; x++)
                    put_pixel(row, x, bytes, colour);
            }
        }
        // The other rows of this source row are copies of the first.
        for (int y = first + 1; y <= last; y++) {
            Uint8* copy = base + static_cast<std::ptrdiff_t>(y) * s->pitch;
            std::memcpy(copy + static_cast<std::ptrdiff_t>(dx0) * bytes,
                        row + static_cast<std::ptrdiff_t>(dx0) * bytes, span);
        }
    }
    return SDL_Rect{dx0, dy0, dx1 - dx0 + 1, dy1 - dy0 + 1};
}

// The smallest rectangle holding every pixel whose colour number is marked.
DirtyRect pixels_of_colours(const bool marked[16]) {
    DirtyRect found{1, 1, 0, 0};
    for (int y = 0; y < HEIGHT; y++) {
        const std::uint8_t* row = host.pixels + static_cast<std::ptrdiff_t>(y) * WIDTH;
        int x0 = 0;
        while (x0 < WIDTH && !marked[row[x0] & 15])
            x0++;
        if (x0 == WIDTH)
            continue;
        int x1 = WIDTH - 1;
        while (!marked[row[x1] & 15])
            x1--;
        widen(&found, DirtyRect{x0, y, x1, y});
    }
    return found;
}

// The part of a rectangle whose pixels differ from what the window shows.
DirtyRect changed_pixels(const DirtyRect& r) {
    DirtyRect found{1, 1, 0, 0};
    if (rect_empty(r))
        return found;
    const std::size_t width = static_cast<std::size_t>(r.x1) - r.x0 + 1;
    for (int y = r.y0; y <= r.y1; y++) {
        const std::uint8_t* now = host.pixels + static_cast<std::ptrdiff_t>(y) * WIDTH;
        const std::uint8_t* was = shown_pixels[y];
        if (std::memcmp(now + r.x0, was + r.x0, width) == 0)
            continue;
        int x0 = r.x0;
        while (now[x0] == was[x0])
            x0++;
        int x1 = r.x1;
        while (now[x1] == was[x1])
            x1--;
        widen(&found, DirtyRect{x0, y, x1, y});
    }
    return found;
}

void remember_pixels(const DirtyRect& r) {
    if (rect_empty(r))
        return;
    const std::size_t width = static_cast<std::size_t>(r.x1) - r.x0 + 1;
    for (int y = r.y0; y <= r.y1; y++) {
        std::memcpy(&shown_pixels[y][r.x0],
                    host.pixels + static_cast<std::ptrdiff_t>(y) * WIDTH + r.x0, width);
    }
}

// Takes on a changed palette. Only pixels of the changed colour numbers look
// different, so only their extent needs drawing again.
void take_palette() {
    bool changed[16] = {};
    bool any = false;
    for (int i = 0; i < 16; i++) {
        changed[i] = !host.palette_known || host.palette[i] != host.shown_palette[i];
        any = any || changed[i];
    }
    if (!any)
        return;
    std::memcpy(host.shown_palette, host.palette, sizeof host.shown_palette);
    host.palette_known = true;
    if (host.surface != nullptr)
        map_colours();
    if (!host.full_redraw)
        widen(&host.pending, pixels_of_colours(changed));
}

bool palette_changed() {
    return !host.palette_known ||
           std::memcmp(host.palette, host.shown_palette, sizeof host.shown_palette) != 0;
}

void present() {
    if (host.window == nullptr || host.pixels == nullptr)
        return;
    if (!update_layout())
        return;
    if (!host.full_redraw)
        host.pending = changed_pixels(host.pending);
    take_palette();
    if (!host.full_redraw && rect_empty(host.pending))
        return;
    SDL_Surface* s = host.surface;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)
        return;
    int result = 0;
    if (host.full_redraw) {
        SDL_FillRect(s, nullptr, host.black);
        draw_part(DirtyRect{0, 0, WIDTH - 1, HEIGHT - 1});
        remember_pixels(DirtyRect{0, 0, WIDTH - 1, HEIGHT - 1});
        if (SDL_MUSTLOCK(s))
            SDL_UnlockSurface(s);
        result = SDL_UpdateWindowSurface(host.window);
    } else {
        SDL_Rect covered = draw_part(host.pending);
        remember_pixels(host.pending);
        if (SDL_MUSTLOCK(s))
            SDL_UnlockSurface(s);
        if (covered.w > 0)
            result = SDL_UpdateWindowSurfaceRects(host.window, &covered, 1);
    }
    host.pending = DirtyRect{1, 1, 0, 0};
    // A surface that went stale under us is fetched again and drawn in full.
    host.full_redraw = result != 0;
    host.last_present_us = host_now_us();
}

} // namespace

void sdl_window_toggle_full_screen() {
    bool full = (SDL_GetWindowFlags(host.window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(host.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    host.full_redraw = true;
}

namespace {

void write_reason(char* reason, int reason_size, const char* text) {
    std::snprintf(reason, static_cast<std::size_t>(reason_size), "%s", text);
}

// Without a display SDL still offers drivers that draw into memory; a window
// there is one nobody sees, so they count as a display only when the user
// chose a driver.
bool no_real_display(char* reason, int reason_size) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && chosen[0] != '\0')
        return false;
    if (driver == nullptr ||
        (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0)) {
        return false;
    }
    const char* x_display = SDL_getenv("DISPLAY");
    const char* wayland_display = SDL_getenv("WAYLAND_DISPLAY");
    if (x_display != nullptr && x_display[0] != '\0') {
        std::snprintf(reason, static_cast<std::size_t>(reason_size),
                      "no display (cannot open display %s)", x_display);
    } else if (wayland_display != nullptr && wayland_display[0] != '\0') {
        std::snprintf(reason, static_cast<std::size_t>(reason_size),
                      "no display (cannot open Wayland display %s)", wayland_display);
    } else {
        write_reason(reason, reason_size, "no display (DISPLAY is not set)");
    }
    return true;
}

// The largest whole scale at which the first window fits on the desktop.
int first_scale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return 1;
    int fit = std::min((usable.w - WINDOW_MARGIN_X) / WIDTH, (usable.h - WINDOW_MARGIN_Y) / HEIGHT);
    return std::max(1, fit);
}

void find_frame_time() {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(host.window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        host.frame_us = 1000000 / mode.refresh_rate;
    }
}

} // namespace

bool sdl_window_open(char* reason, int reason_size) {
    // The host handles SIGINT and SIGTERM itself; SDL's own handlers would
    // only queue a quit event that nothing reads while the program draws.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Vantorel");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        write_reason(reason, reason_size, SDL_GetError());
        return false;
    }
    host.video = true;
    if (no_real_display(reason, reason_size)) {
        sdl_window_close();
        return false;
    }
    int scale = first_scale();
    host.window = SDL_CreateWindow("Vantorel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   WIDTH * scale, HEIGHT * scale, SDL_WINDOW_RESIZABLE);
    if (host.window == nullptr || !update_layout()) {
        write_reason(reason, reason_size, SDL_GetError());
        sdl_window_close();
        return false;
    }
    SDL_SetWindowMinimumSize(host.window, WIDTH, HEIGHT);
    find_frame_time();
    host.full_redraw = true;
    host.palette_known = false;
    host.pending = DirtyRect{1, 1, 0, 0};
    return true;
}

void sdl_window_close() {
    if (host.window != nullptr)
        SDL_DestroyWindow(host.window);
    host.window = nullptr;
    host.surface = nullptr;
    host.pixels = nullptr;
    if (host.video)
        SDL_Quit();
    host.video = false;
}

bool sdl_window_is_open() {
    return host.window != nullptr;
}

void sdl_window_show(const std::uint8_t* pixels, const std::uint8_t palette[16], DirtyRect changed,
                     bool waiting) {
    host.pixels = pixels;
    host.palette = palette;
    if (host.window == nullptr)
        return;
    changed.x0 = std::max(changed.x0, 0);
    changed.y0 = std::max(changed.y0, 0);
    changed.x1 = std::min(changed.x1, WIDTH - 1);
    changed.y1 = std::min(changed.y1, HEIGHT - 1);
    widen(&host.pending, changed);
    if (!host.full_redraw && rect_empty(host.pending) && !palette_changed())
        return;
    // While drawing, show at most once a display refresh; what is skipped
    // stays pending for the next show.
    if (!waiting && host_now_us() - host.last_present_us < host.frame_us)
        return;
    present();
}

void sdl_window_expose() {
    host.full_redraw = true;
}

void sdl_window_refresh() {
    if (host.full_redraw)
        present();
}

} // namespace vantorel
