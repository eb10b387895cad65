// The browser host: the program compiled to WebAssembly, showing its picture
// on the page's canvas. Waits give control back to the browser through
// Asyncify, so the page stays live while the program sits in delay or getch.
//
// The page (apps/web/page/core/page.js) owns the canvas, the key queue, the audio and the
// timers; this file calls it through the small EM_JS functions below. The
// page never calls into the program, it only wakes it from a sleep, so
// nothing re-enters the program while it is paused in a wait.
#include "platform/console_internal.h"
#include "platform/host.h"
#include "platform/keymap.h"
#include "platform/narration.h"
#include "platform/palette.h"
#include "platform/screen_state.h"
#include "platform/shown_picture.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace vantorel {

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

// A program that keeps polling without ever needing to sleep still gives the
// browser a turn this often, so that the page shows what it drew and takes
// keys.
constexpr std::int64_t MAX_BUSY_US = 50000;

// About one display frame. The program's clock may run this far ahead of the
// browser's: a sleep that ends before the browser's next frame is due returns
// at once with the clock moved on, so a frame's worth of the program's work
// runs in one wake and is shown at that frame. The clock may also fall this
// far behind, so that a wake that comes late costs the program none of its
// time: its pace is the sum of its sleeps, not what the browser's timers add.
constexpr std::int64_t FRAME_US = 16667;

// Longest name of a DOM key or key code that the page hands over.
constexpr int KEY_NAME_SIZE = 32;

// Modifier bits of a key event as the page passes them.
constexpr int MOD_CTRL = 1;
constexpr int MOD_ALT = 2;

// ---- The page's side ----

// True when the page has a canvas to draw on.
EM_JS(int, page_open, (), { return Module["vantorelOpen"]() ? 1 : 0; });

EM_JS(void, page_close, (), { Module["vantorelClose"](); });

// Puts part of the RGBA picture (640 x 480, 4 bytes a pixel, at rgba) on the canvas.
EM_JS(void, page_put, (const std::uint8_t* rgba, int x, int y, int w, int h),
      { Module["vantorelPut"](rgba, x, y, w, h); });

// Takes the oldest key event off the page's queue: writes its DOM key and
// code names and returns its modifier bits, or -1 when none is queued.
EM_JS(int, page_next_key, (char* key, char* code, int size), {
    var event = Module["vantorelNextKey"]();
    if (!event)
        return -1;
    stringToUTF8(event.key, key, size);
    stringToUTF8(event.code, code, size);
    return (event.ctrl ? 1 : 0) | (event.alt ? 2 : 0);
});

// Sleeps for ms milliseconds, or until the page queues a key.
EM_JS(void, page_sleep, (double ms),
      { Asyncify.handleSleep(function(wakeUp) { Module["vantorelSleep"](ms, wakeUp); }); });

// Starts a tone (or stops it with 0) at a time of the program's clock, in
// milliseconds of the page's performance.now(); the clock may be ahead.
EM_JS(void, page_tone, (int hertz, double at_ms), { Module["vantorelTone"](hertz, at_ms); });

EM_JS(void, page_beep, (int hertz, int ms), {
    if (Module["vantorelBeep"])
        Module["vantorelBeep"](hertz, ms);
});

// ---- Showing the picture ----

struct WebHost {
    bool open = false;
    const std::uint8_t* pixels = nullptr; // the layer's framebuffer
    const std::uint8_t* palette = nullptr;
    std::uint32_t colours[16] = {}; // each colour number as RGBA bytes in memory order
    DirtyRect pending{1, 1, 0, 0};  // changed since the last present
    bool full = true;               // the canvas must be put in full
    std::int64_t last_yield_us = 0;
    std::int64_t clock_us = 0;     // the program's clock
    std::int64_t frame_due_us = 0; // when the browser must next have a turn
};

WebHost host;

std::int64_t browser_now_us() {
    return static_cast<std::int64_t>(emscripten_get_now() * 1000.0);
}

// The canvas's picture; the page reads it straight out of the module's memory.
std::uint32_t rgba[HEIGHT * WIDTH];
// The same by colour number.
ShownPicture shown;

void map_colours() {
    for (int i = 0; i < 16; i++) {
        std::uint8_t rgb[3];
        palette_rgb(shown.palette[i], rgb);
        // WebAssembly is little-endian: red is the lowest byte.
        host.colours[i] = static_cast<std::uint32_t>(rgb[0]) |
                          (static_cast<std::uint32_t>(rgb[1]) << 8) |
                          (static_cast<std::uint32_t>(rgb[2]) << 16) | 0xFF000000U;
    }
}

// Takes on a changed palette. Only pixels of the changed colour numbers look
// different, so only their extent is shown again.
void take_palette() {
    DirtyRect looks_different;
    if (!take_shown_palette(&shown, host.palette, host.pixels, &looks_different))
        return;
    map_colours();
    widen(&host.pending, looks_different);
}

void present() {
    if (!host.open || host.pixels == nullptr)
        return;
    if (host.full)
        host.pending = DirtyRect{0, 0, WIDTH - 1, HEIGHT - 1};
    else
        host.pending = changed_pixels(shown, host.pixels, host.pending);
    take_palette();
    host.full = false;
    if (rect_empty(host.pending))
        return;
    const DirtyRect r = host.pending;
    remember_pixels(&shown, host.pixels, r);
    for (int y = r.y0; y <= r.y1; y++) {
        const std::uint8_t* source = host.pixels + static_cast<std::ptrdiff_t>(y) * WIDTH;
        std::uint32_t* out = rgba + static_cast<std::ptrdiff_t>(y) * WIDTH;
        for (int x = r.x0; x <= r.x1; x++)
            out[x] = host.colours[source[x] & 15];
    }
    page_put(reinterpret_cast<const std::uint8_t*>(rgba), r.x0, r.y0, r.x1 - r.x0 + 1,
             r.y1 - r.y0 + 1);
    host.pending = DirtyRect{1, 1, 0, 0};
}

// ---- Keys ----

// The DOM names of the keys that give no text.
struct NamedKey {
    const char* name;
    HostKey key;
};

constexpr NamedKey NAMED_KEYS[] = {
    {"Backspace", HostKey::Backspace},
    {"Tab", HostKey::Tab},
    {"Enter", HostKey::Enter},
    {"Escape", HostKey::Escape},
    {"ArrowUp", HostKey::Up},
    {"ArrowDown", HostKey::Down},
    {"ArrowLeft", HostKey::Left},
    {"ArrowRight", HostKey::Right},
    {"Home", HostKey::Home},
    {"End", HostKey::End},
    {"PageUp", HostKey::PageUp},
    {"PageDown", HostKey::PageDown},
    {"Insert", HostKey::Insert},
    {"Delete", HostKey::Delete},
    {"F1", HostKey::F1},
    {"F2", HostKey::F2},
    {"F3", HostKey::F3},
    {"F4", HostKey::F4},
    {"F5", HostKey::F5},
    {"F6", HostKey::F6},
    {"F7", HostKey::F7},
    {"F8", HostKey::F8},
    {"F9", HostKey::F9},
    {"F10", HostKey::F10},
    {"F11", HostKey::F11},
    {"F12", HostKey::F12},
};

// The letter or digit of a physical key ("KeyQ", "Digit7"), or 0. Held with
// Ctrl or Alt, a key names its letter by position: the character it types
// then (Option on some systems types a symbol) says nothing useful.
char key_of_code(const char* code) {
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0')
        return static_cast<char>(code[3] - 'A' + 'a');
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == '\0')
        return code[5];
    return 0;
}

// What a DOM key event means to the program, before translation: the key
// (the character typed, with case and layout applied, or a key name), the
// physical key's code, and whether Ctrl or Alt was held. Ctrl with Alt is how
// some systems report AltGr, which types a character of its own.
KeyPress web_key_press(const char* key, const char* code, bool ctrl, bool alt) {
    KeyPress press;
    if (std::strcmp(code, "NumpadEnter") == 0) {
        press.key = HostKey::KeypadEnter;
        return press;
    }
    for (const NamedKey& named : NAMED_KEYS) {
        if (std::strcmp(key, named.name) == 0) {
            press.key = named.key;
            press.ctrl = ctrl;
            press.alt = alt;
            return press;
        }
    }
    // Key names are longer than one character; characters outside ASCII have
    // no value the program knows.
    auto first = static_cast<unsigned char>(key[0]);
    bool ascii_character = first >= 32 && first <= 126 && key[1] == '\0';
    if (ctrl != alt) {
        char c = key_of_code(code);
        if (c == 0 && ascii_character)
            c = key[0];
        if (c == 0)
            return press;
        press.key = HostKey::Character;
        press.character = c;
        press.ctrl = ctrl;
        press.alt = alt;
        return press;
    }
    if (!ascii_character)
        return press;
    press.key = HostKey::Character;
    press.character = key[0];
    return press;
}

// ---- Test hook ----

// A page under test that defines vantorelTestFrame(moment, rgba) receives a
// copy of the canvas's picture each time the program begins to wait for a
// key (moment 1) and at the end of every flush of the keyboard (moment 3),
// the moments of platform/console_internal.h. Nothing is copied otherwise.
EM_JS(int, page_wants_frames, (),
      { return globalThis["vantorelTestFrame"] instanceof Function ? 1 : 0; });
EM_JS(void, page_test_frame, (int moment, const std::uint8_t* rgba, int size),
      { globalThis["vantorelTestFrame"](moment, HEAPU8.slice(rgba, rgba + size)); });

void hand_frame_to_test(int moment) {
    if (moment == MOMENT_STILL_WAITING)
        return;
    // What the program showed is put at once, not at the next frame, so that
    // the canvas holds what rgba holds at this moment.
    present();
    page_test_frame(moment, reinterpret_cast<const std::uint8_t*>(rgba),
                    static_cast<int>(sizeof rgba));
}

} // namespace

bool host_open(int* lines, char* reason, int reason_size) {
    if (page_wants_frames() != 0)
        console_moment_observer = hand_frame_to_test;
    if (!host.open) {
        if (page_open() == 0) {
            std::snprintf(reason, static_cast<std::size_t>(reason_size), "no canvas on the page");
            return false;
        }
        host.open = true;
        shown.palette_known = false;
        host.full = true;
        host.last_yield_us = browser_now_us();
        host.frame_due_us = host.last_yield_us + FRAME_US;
    }
    *lines = HEIGHT;
    return true;
}

void host_close() {
    if (!host.open)
        return;
    present();
    host_tone(0);
    page_close();
    host.open = false;
    host.pixels = nullptr;
    host.palette = nullptr;
}

void host_show(const std::uint8_t* pixels, const std::uint8_t palette[16], DirtyRect changed,
               bool /*waiting*/) {
    host.pixels = pixels;
    host.palette = palette;
    widen(&host.pending, changed);
    // The browser paints the canvas only when the program yields, which it
    // does at most once a frame; what is drawn before then stays pending.
}

void host_poll_input() {
    char key[KEY_NAME_SIZE];
    char code[KEY_NAME_SIZE];
    for (;;) {
        int mods = page_next_key(key, code, KEY_NAME_SIZE);
        if (mods < 0)
            break;
        KeyPress press = web_key_press(key, code, (mods & MOD_CTRL) != 0, (mods & MOD_ALT) != 0);
        PcKey pc = translate_key(press);
        if (pc.code >= 0)
            console_queue_key(pc.code, pc.scan);
    }
}

namespace {

// Gives the browser its turn: shows what is pending, then sleeps until
// time_us (waking early for a key), or only for a turn when that time has
// already come.
void yield_until(std::int64_t time_us) {
    present();
    std::int64_t left = std::max<std::int64_t>(0, time_us - browser_now_us());
    page_sleep(static_cast<double>(left) / 1000.0);
    std::int64_t now = browser_now_us();
    host.last_yield_us = now;
    host.frame_due_us = now + FRAME_US;
    // The sleep counts as done, as far as the clock may run ahead.
    host.clock_us = std::max(host.clock_us, std::min(time_us, now + FRAME_US));
}

} // namespace

std::int64_t host_now_us() {
    host.clock_us = std::max(host.clock_us, browser_now_us() - FRAME_US);
    return host.clock_us;
}

void host_sleep_until(std::int64_t time_us) {
    std::int64_t now = host_now_us();
    std::int64_t browser = browser_now_us();
    if (time_us <= now) {
        if (browser - host.last_yield_us >= MAX_BUSY_US)
            yield_until(browser);
        return;
    }
    if (time_us < host.frame_due_us && browser < host.frame_due_us) {
        host.clock_us = time_us;
        return;
    }
    yield_until(time_us);
}

void host_wait_key(std::int64_t until_us) {
    host_sleep_until(until_us);
}

std::int64_t host_wall_seconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

void host_tone(unsigned hertz) {
    page_tone(static_cast<int>(hertz), static_cast<double>(host_now_us()) / 1000.0);
}

// The page's panel hears the narration through the listener its program
// defines (program_narrate in apps/web/main.cpp).
void host_narrate(const Narration&) {}

void host_beep(unsigned hertz, unsigned milliseconds) {
    page_beep(static_cast<int>(hertz), static_cast<int>(milliseconds));
}

int host_registration_fault() {
    return 0;
}

void host_exit(int status) {
    screen.open = false;
    host_close();
    std::fflush(stdout);
    // Tells the page through its exit handler, then unwinds out of the program.
    emscripten_force_exit(status);
}

} // namespace vantorel
