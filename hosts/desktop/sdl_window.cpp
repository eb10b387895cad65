// The desktop window. The 640 x 480 picture takes the largest size with its
// shape that fits the window or the screen, centred on black: a whole-number
// scale by nearest neighbour where that fills the room, otherwise the blend
// of picture_scale.h, which keeps edges sharp.
//
// Pixels go to the window surface, scaled here. A present compares, converts
// and copies only the changed span of each row, and sends on those spans in
// a few rectangles. Without a GPU this costs a small fraction of what a
// renderer texture or an accelerated surface costs per present, which
// matters because the program animates at every display refresh while it
// waits at the title and at a question.
#include "hosts/desktop/sdl_window.h"

#include "hosts/desktop/picture_scale.h"
#include "hosts/desktop/present_rects.h"
#include "hosts/desktop/wait_clock.h"
#include "hosts/desktop/window_icon.h"
#include "hosts/desktop/x11_window_manager.h"
#include "platform/palette_projector.h"
#include "platform/shown_picture.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vantorel {

namespace {

constexpr int WIDTH = PICTURE_WIDTH;
constexpr int HEIGHT = PICTURE_HEIGHT;

// Room left around the first window for decorations and panels.
constexpr int WINDOW_MARGIN_X = 32;
constexpr int WINDOW_MARGIN_Y = 64;

struct SdlWindow {
    bool video = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr; // the window surface the layout was made for
    int surface_w = 0, surface_h = 0;
    Uint32 surface_format = 0;
    PictureFit fit{0, 0, WIDTH, HEIGHT, 1};
    int scale = 1;                               // whole-number scale, when fit.whole is not 0
    int offset_x = 0, offset_y = 0;              // where the picture's top left lies in the surface
    std::vector<ScaleTap> column_taps, row_taps; // for a fractional scale
    Uint32 colours[16] = {};                     // each colour number in the surface's pixel format
    std::uint8_t rgb[16][3] = {};                // and as red, green, blue, for blends
    Uint32 black = 0;
    bool contrast = false; // the projector palette

    bool start_full_screen = false;
    bool full_screen = false;      // as shown now
    bool want_full = false;        // as asked for by the keys since the last apply
    bool own_full = false;         // full screen made by sizing the window ourselves
    SDL_Rect windowed{0, 0, 0, 0}; // the window's place before that
    std::uint8_t shown_palette[16] = {};
    bool palette_known = false;

    const std::uint8_t* pixels = nullptr; // the layer's framebuffer, 640 x 480
    const std::uint8_t* palette = nullptr;
    DirtyRect pending{1, 1, 0, 0}; // changed since the last present
    bool full_redraw = true;
    std::int64_t last_present_us = 0; // on the real clock
    std::int64_t frame_us = 16667;
    PresentRects spans; // what the present being made sends on
    SDL_Rect sent[PresentRects::MAX] = {};
};

SdlWindow host;

// What the window shows now, by colour number.
ShownPicture shown;

void map_colours() {
    const SDL_PixelFormat* format = host.surface->format;
    for (int i = 0; i < 16; i++) {
        const std::uint8_t* rgb = host.rgb[i];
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
    host.fit = fit_picture(surface->w, surface->h);
    host.scale = std::max(1, host.fit.whole);
    host.offset_x = host.fit.x;
    host.offset_y = host.fit.y;
    if (host.fit.whole == 0) {
        host.column_taps.resize(static_cast<std::size_t>(host.fit.w));
        host.row_taps.resize(static_cast<std::size_t>(host.fit.h));
        scale_taps(WIDTH, host.fit.w, host.column_taps.data());
        scale_taps(HEIGHT, host.fit.h, host.row_taps.data());
    }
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
    case 4: {
        std::memcpy(at, &colour, 4);
        break;
    }
    default:
        *at = static_cast<Uint8>(colour);
        break;
    }
}

// A blend of colours in the surface's pixel format.
Uint32 blended(const SDL_PixelFormat* format, unsigned r, unsigned g, unsigned b) {
    if (format->palette != nullptr)
        return SDL_MapRGB(format, static_cast<Uint8>(r), static_cast<Uint8>(g),
                          static_cast<Uint8>(b));
    return ((r >> format->Rloss) << format->Rshift) | ((g >> format->Gloss) << format->Gshift) |
           ((b >> format->Bloss) << format->Bshift) | format->Amask;
}

// Draws part of the picture at a fractional scale (the room is at least the
// picture's size, so all of it lies inside the surface).
SDL_Rect draw_blended_part(const DirtyRect& part) {
    SDL_Surface* s = host.surface;
    const int bytes = s->format->BytesPerPixel;
    int dx0 = 0, dx1 = 0, dy0 = 0, dy1 = 0;
    screen_span(WIDTH, host.fit.w, part.x0, part.x1, &dx0, &dx1);
    screen_span(HEIGHT, host.fit.h, part.y0, part.y1, &dy0, &dy1);
    auto* base = static_cast<Uint8*>(s->pixels);
    for (int dy = dy0; dy <= dy1; dy++) {
        const ScaleTap ty = host.row_taps[static_cast<std::size_t>(dy)];
        const unsigned wy = ty.weight;
        const int r0 = ty.first;
        const int r1 = wy == 256 ? r0 : r0 + 1;
        const std::uint8_t* top = host.pixels + static_cast<std::ptrdiff_t>(r0) * WIDTH;
        const std::uint8_t* bottom = host.pixels + static_cast<std::ptrdiff_t>(r1) * WIDTH;
        Uint8* row = base + static_cast<std::ptrdiff_t>(host.offset_y + dy) * s->pitch;
        for (int dx = dx0; dx <= dx1; dx++) {
            const ScaleTap tx = host.column_taps[static_cast<std::size_t>(dx)];
            const unsigned wx = tx.weight;
            const int c0 = tx.first;
            const int c1 = wx == 256 ? c0 : c0 + 1;
            const int a = top[c0] & 15, b = top[c1] & 15, c = bottom[c0] & 15, d = bottom[c1] & 15;
            Uint32 colour = host.colours[a];
            if (a != b || a != c || a != d) {
                unsigned mixed[3];
                for (int k = 0; k < 3; k++) {
                    unsigned upper = host.rgb[a][k] * wx + host.rgb[b][k] * (256 - wx);
                    unsigned lower = host.rgb[c][k] * wx + host.rgb[d][k] * (256 - wx);
                    mixed[k] = (upper * wy + lower * (256 - wy) + 32768) >> 16;
                }
                colour = blended(s->format, mixed[0], mixed[1], mixed[2]);
            }
            put_pixel(row, host.offset_x + dx, bytes, colour);
        }
    }
    return SDL_Rect{host.offset_x + dx0, host.offset_y + dy0, dx1 - dx0 + 1, dy1 - dy0 + 1};
}

// Scales part of the picture into the surface and returns the surface
// rectangle it covered (empty when none of it is inside the window).
SDL_Rect draw_part(const DirtyRect& part) {
    if (host.fit.whole == 0 && host.fit.w > WIDTH)
        return draw_blended_part(part);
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

// Takes on a changed palette. Only pixels of the changed colour numbers look
// different, so only their extent needs drawing again.
void take_palette() {
    if (host.palette_known &&
        std::memcmp(host.palette, host.shown_palette, sizeof host.shown_palette) == 0) {
        return;
    }
    // With the projector palette a new background can change every colour.
    std::uint8_t rgb[16][3];
    entry_rgb(host.palette, host.contrast, rgb);
    bool changed[16] = {};
    for (int i = 0; i < 16; i++)
        changed[i] = !host.palette_known || std::memcmp(rgb[i], host.rgb[i], 3) != 0;
    std::memcpy(host.rgb, rgb, sizeof rgb);
    std::memcpy(host.shown_palette, host.palette, sizeof host.shown_palette);
    host.palette_known = true;
    if (host.surface != nullptr)
        map_colours();
    if (!host.full_redraw)
        widen(&host.pending, colour_extent(host.pixels, changed));
}

bool palette_changed() {
    return !host.palette_known ||
           std::memcmp(host.palette, host.shown_palette, sizeof host.shown_palette) != 0;
}

// Draws and sends on the changed span of each row of the pending rectangle.
// Returns false when no pixel changed.
bool present_spans(int* result) {
    host.spans.count = 0;
    for (int y = host.pending.y0; y <= host.pending.y1; y++) {
        int x0 = 0, x1 = 0;
        if (!changed_span(shown, host.pixels, y, host.pending.x0, host.pending.x1, &x0, &x1))
            continue;
        const DirtyRect row{x0, y, x1, y};
        SDL_Rect covered = draw_part(row);
        remember_pixels(&shown, host.pixels, row);
        add_present_span(&host.spans, PresentRect{covered.x, covered.y, covered.w, covered.h});
    }
    if (SDL_MUSTLOCK(host.surface))
        SDL_UnlockSurface(host.surface);
    if (host.spans.count == 0)
        return false;
    for (int i = 0; i < host.spans.count; i++) {
        const PresentRect& r = host.spans.rects[i];
        host.sent[i] = SDL_Rect{r.x, r.y, r.w, r.h};
    }
    *result = SDL_UpdateWindowSurfaceRects(host.window, host.sent, host.spans.count);
    return true;
}

void present() {
    if (host.window == nullptr || host.pixels == nullptr)
        return;
    if (!update_layout())
        return;
    // A new palette changes how unchanged pixels look: their whole extent is
    // drawn, with what changed besides.
    const bool new_palette = palette_changed();
    if (!host.full_redraw && new_palette)
        host.pending = changed_pixels(shown, host.pixels, host.pending);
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
        remember_pixels(&shown, host.pixels, DirtyRect{0, 0, WIDTH - 1, HEIGHT - 1});
        if (SDL_MUSTLOCK(s))
            SDL_UnlockSurface(s);
        result = SDL_UpdateWindowSurface(host.window);
    } else if (new_palette) {
        SDL_Rect covered = draw_part(host.pending);
        remember_pixels(&shown, host.pixels, host.pending);
        if (SDL_MUSTLOCK(s))
            SDL_UnlockSurface(s);
        if (covered.w > 0)
            result = SDL_UpdateWindowSurfaceRects(host.window, &covered, 1);
    } else if (!present_spans(&result)) {
        host.pending = DirtyRect{1, 1, 0, 0};
        return;
    }
    host.pending = DirtyRect{1, 1, 0, 0};
    // A surface that went stale under us is fetched again and drawn in full.
    host.full_redraw = result != 0;
    host.last_present_us = real_now_us();
}

// True when a window manager that does full screen runs: SDL asks it, and
// it sizes the window. Without one the request would go unanswered while SDL
// took the window for full screen, waited for it and drew at the screen's
// size into the smaller window; then the host sizes the window itself.
// Other systems than X11 always have one.
bool window_manager_does_full_screen() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(host.window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return true;
    return x11_window_manager_does_full_screen(static_cast<void*>(info.info.x11.display));
}

// Moves and sizes the window, skipping what is already so: SDL waits a
// while for a change that it asked for and never sees.
void place_window(const SDL_Rect& to) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(host.window, &x, &y);
    SDL_GetWindowSize(host.window, &w, &h);
    if (w != to.w || h != to.h)
        SDL_SetWindowSize(host.window, to.w, to.h);
    if (x != to.x || y != to.y)
        SDL_SetWindowPosition(host.window, to.x, to.y);
}

void enter_full_screen() {
    host.own_full = !window_manager_does_full_screen();
    if (!host.own_full) {
        SDL_SetWindowFullscreen(host.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_Rect bounds;
    int display = SDL_GetWindowDisplayIndex(host.window);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0)
        return;
    SDL_GetWindowPosition(host.window, &host.windowed.x, &host.windowed.y);
    SDL_GetWindowSize(host.window, &host.windowed.w, &host.windowed.h);
    place_window(bounds);
}

void leave_full_screen() {
    if (!host.own_full) {
        SDL_SetWindowFullscreen(host.window, 0);
        return;
    }
    place_window(host.windowed);
    host.own_full = false;
}

} // namespace

void sdl_window_want_full_screen(bool on) {
    host.want_full = on;
}

void sdl_window_toggle_full_screen() {
    host.want_full = !host.want_full;
}

bool sdl_window_full_screen() {
    return host.want_full;
}

void sdl_window_apply_full_screen() {
    if (host.window == nullptr || host.want_full == host.full_screen)
        return;
    if (host.want_full)
        enter_full_screen();
    else
        leave_full_screen();
    host.full_screen = host.want_full;
    host.full_redraw = true;
}

void sdl_window_configure(bool full_screen, bool contrast) {
    host.start_full_screen = full_screen;
    host.contrast = contrast;
}

namespace {

// SDL only reads the pixels: the window manager is handed a copy.
void set_icon() {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(WINDOW_ICON), ICON_SIZE,
                                           ICON_SIZE, 32, ICON_SIZE * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return;
    SDL_SetWindowIcon(host.window, surface);
    SDL_FreeSurface(surface);
}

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
    // Hidden until it has its size, so that one starting in full screen
    // never shows at its windowed size first.
    host.window =
        SDL_CreateWindow("Vantorel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH * scale,
                         HEIGHT * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (host.window == nullptr) {
        write_reason(reason, reason_size, SDL_GetError());
        sdl_window_close();
        return false;
    }
    SDL_SetWindowMinimumSize(host.window, WIDTH, HEIGHT);
    set_icon();
    host.full_screen = false;
    host.want_full = host.start_full_screen;
    sdl_window_apply_full_screen();
    SDL_ShowWindow(host.window);
    if (!update_layout()) {
        write_reason(reason, reason_size, SDL_GetError());
        sdl_window_close();
        return false;
    }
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

void sdl_window_set_title(const char* title) {
    if (host.window != nullptr && std::strcmp(SDL_GetWindowTitle(host.window), title) != 0)
        SDL_SetWindowTitle(host.window, title);
}

bool sdl_window_is_open() {
    return host.window != nullptr;
}

void sdl_window_show(const std::uint8_t* pixels, const std::uint8_t palette[16],
                     DirtyRect changed) {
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
    // At most one present a display refresh: what comes sooner is held, and
    // shown by the next show or the wait that follows once its refresh is due.
    if (real_now_us() - host.last_present_us < host.frame_us)
        return;
    present();
}

std::int64_t sdl_window_held_due_us() {
    if (host.window == nullptr || host.pixels == nullptr)
        return INT64_MAX;
    if (!host.full_redraw && rect_empty(host.pending) && !palette_changed())
        return INT64_MAX;
    return host.last_present_us + host.frame_us;
}

void sdl_window_present_held() {
    if (real_now_us() >= sdl_window_held_due_us())
        present();
}

std::int64_t sdl_window_frame_us() {
    return host.frame_us;
}

std::int64_t sdl_window_next_present_us() {
    if (host.window == nullptr || host.pixels == nullptr)
        return INT64_MIN;
    return host.last_present_us + host.frame_us;
}

void sdl_window_expose() {
    host.full_redraw = true;
}

void sdl_window_refresh() {
    if (host.full_redraw)
        present();
}

} // namespace vantorel
