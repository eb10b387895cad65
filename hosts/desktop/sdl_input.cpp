// The desktop host's input. Keys become PC keystrokes in the console's key
// queue; F11 and Alt+Enter switch full screen instead. Closing the window,
// SIGINT and SIGTERM each ask the program to quit.
#include "hosts/desktop/sdl_input.h"

#include "hosts/desktop/sdl_window.h"
#include "hosts/desktop/wait_clock.h"
#include "platform/host.h"
#include "platform/keymap.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

namespace vantorel {

namespace {

// A poll reads the display's connection again after this long without a read.
constexpr std::int64_t PUMP_INTERVAL_US = 4000;

volatile std::sig_atomic_t quit_signal = 0;

extern "C" void on_quit_signal(int /*signal*/) {
    quit_signal = 1;
}

struct SdlInput {
    bool quit_requested = false;
    bool text_suppressed = false; // the key just pressed was taken as a Ctrl/Alt combination
    bool escape_held = false;     // Esc went down in full screen and is not up yet
    std::int64_t last_pump_us = -PUMP_INTERVAL_US;
    bool signals_installed = false;
    void (*old_sigint)(int) = SIG_DFL;
    void (*old_sigterm)(int) = SIG_DFL;
};

SdlInput input;

void queue_key(const KeyPress& press) {
    PcKey key = translate_key(press);
    if (key.code >= 0)
        console_queue_key(key.code, key.scan);
}

// The keys that give no text: editing, movement and function keys. The
// keypad's digits move the cursor while Num Lock is off.
HostKey special_key(SDL_Keycode sym, Uint16 mod) {
    switch (sym) {
    case SDLK_BACKSPACE:
        return HostKey::Backspace;
    case SDLK_TAB:
        return HostKey::Tab;
    case SDLK_RETURN:
        return HostKey::Enter;
    case SDLK_KP_ENTER:
        return HostKey::KeypadEnter;
    case SDLK_ESCAPE:
        return HostKey::Escape;
    case SDLK_UP:
        return HostKey::Up;
    case SDLK_DOWN:
        return HostKey::Down;
    case SDLK_LEFT:
        return HostKey::Left;
    case SDLK_RIGHT:
        return HostKey::Right;
    case SDLK_HOME:
        return HostKey::Home;
    case SDLK_END:
        return HostKey::End;
    case SDLK_PAGEUP:
        return HostKey::PageUp;
    case SDLK_PAGEDOWN:
        return HostKey::PageDown;
    case SDLK_INSERT:
        return HostKey::Insert;
    case SDLK_DELETE:
        return HostKey::Delete;
    case SDLK_F1:
        return HostKey::F1;
    case SDLK_F2:
        return HostKey::F2;
    case SDLK_F3:
        return HostKey::F3;
    case SDLK_F4:
        return HostKey::F4;
    case SDLK_F5:
        return HostKey::F5;
    case SDLK_F6:
        return HostKey::F6;
    case SDLK_F7:
        return HostKey::F7;
    case SDLK_F8:
        return HostKey::F8;
    case SDLK_F9:
        return HostKey::F9;
    case SDLK_F10:
        return HostKey::F10;
    case SDLK_F11:
        return HostKey::F11;
    case SDLK_F12:
        return HostKey::F12;
    default:
        break;
    }
    if ((mod & KMOD_NUM) != 0)
        return HostKey::None;
    switch (sym) {
    case SDLK_KP_7:
        return HostKey::Home;
    case SDLK_KP_8:
        return HostKey::Up;
    case SDLK_KP_9:
        return HostKey::PageUp;
    case SDLK_KP_4:
        return HostKey::Left;
    case SDLK_KP_6:
        return HostKey::Right;
    case SDLK_KP_1:
        return HostKey::End;
    case SDLK_KP_2:
        return HostKey::Down;
    case SDLK_KP_3:
        return HostKey::PageDown;
    case SDLK_KP_0:
        return HostKey::Insert;
    case SDLK_KP_PERIOD:
        return HostKey::Delete;
    default:
        return HostKey::None;
    }
}

// Printable characters come as text input, so that case and the keyboard
// layout apply. Ctrl and Alt combinations come from the key itself, and the
// text that the same press may also produce is dropped. Right Alt is left to
// text input: on many layouts it is AltGr and types a character.
//
// F11 and Alt+Enter switch full screen, once a press: a held key's repeats
// do nothing. Esc in full screen leaves it; that press and its repeats never
// reach the program.
void on_key_down(const SDL_KeyboardEvent& key) {
    input.text_suppressed = false;
    SDL_Keycode sym = key.keysym.sym;
    Uint16 mod = key.keysym.mod;
    if (sym == SDLK_F11 ||
        ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0)) {
        if (key.repeat == 0)
            sdl_window_toggle_full_screen();
        return;
    }
    if (sym == SDLK_ESCAPE) {
        if (key.repeat == 0)
            input.escape_held = sdl_window_full_screen();
        if (input.escape_held) {
            sdl_window_want_full_screen(false);
            return;
        }
    }
    KeyPress press;
    press.ctrl = (mod & KMOD_CTRL) != 0;
    press.alt = (mod & KMOD_LALT) != 0;
    press.key = special_key(sym, mod);
    if (press.key != HostKey::None) {
        queue_key(press);
        return;
    }
    // Ctrl with Alt is how some systems report AltGr: leave it to text input.
    if (press.ctrl == press.alt)
        return;
    input.text_suppressed = true;
    if (sym < 32 || sym > 126)
        return;
    press.key = HostKey::Character;
    press.character = static_cast<char>(sym);
    queue_key(press);
}

void on_text(const char* text) {
    if (input.text_suppressed) {
        input.text_suppressed = false;
        return;
    }
    // Characters outside ASCII have no value the program knows.
    for (const char* c = text; *c != '\0'; c++) {
        auto byte = static_cast<unsigned char>(*c);
        if (byte < 32 || byte > 126)
            continue;
        KeyPress press;
        press.key = HostKey::Character;
        press.character = static_cast<char>(byte);
        queue_key(press);
    }
}

void on_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        input.quit_requested = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            input.quit_requested = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            sdl_window_expose();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        on_key_down(event.key);
        break;
    case SDL_KEYUP:
        input.text_suppressed = false;
        if (event.key.keysym.sym == SDLK_ESCAPE)
            input.escape_held = false;
        break;
    case SDL_TEXTINPUT:
        on_text(event.text.text);
        break;
    default:
        break;
    }
}

// Reads the display's connection for new events. Each wake of a sleep reads
// it once; a poll reads it again only if that was a while ago by the real
// clock, as in a loop that draws without sleeping (the polls of a program
// drawing on through sleeps served without sleeping come within microseconds).
void pump() {
    SDL_PumpEvents();
    input.last_pump_us = real_now_us();
}

} // namespace

void sdl_input_start() {
    SDL_StartTextInput();
    quit_signal = 0;
    input.old_sigint = std::signal(SIGINT, on_quit_signal);
    input.old_sigterm = std::signal(SIGTERM, on_quit_signal);
    input.signals_installed = true;
    input.quit_requested = false;
}

void sdl_input_stop() {
    if (!input.signals_installed)
        return;
    std::signal(SIGINT, input.old_sigint == SIG_ERR ? SIG_DFL : input.old_sigint);
    std::signal(SIGTERM, input.old_sigterm == SIG_ERR ? SIG_DFL : input.old_sigterm);
    input.signals_installed = false;
}

void sdl_input_poll() {
    if (!sdl_window_is_open())
        return;
    if (real_now_us() - input.last_pump_us >= PUMP_INTERVAL_US)
        pump();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        on_event(event);
    // The window follows the keys once for the whole batch, and not at all
    // when the program is about to end.
    if (!sdl_input_quit_requested())
        sdl_window_apply_full_screen();
}

bool sdl_input_quit_requested() {
    return quit_signal != 0 || input.quit_requested;
}

// SDL_WaitEventTimeout would wake on input by itself, but on X11 it is woken
// through a message sent to the window over a second connection; one still
// in flight when the window is destroyed on closing is a BadWindow error,
// which Xlib's default handler turns into exit status 1.
//
// A picture the window holds is shown from here when its refresh is due: the
// sleep wakes for it, then sleeps on to its own end.
//
// A sleep that may run ahead and ends no later than the window's next
// present is served by moving the program's clock on to its end: what the
// program draws meanwhile is shown at that present all the same, so between
// two presents it draws on without waking. Its pace is then exactly that of
// its sleeps, which a real sleep each time would stretch by what each one
// oversleeps.
void sdl_input_sleep(std::int64_t time_us, int slice_ms, bool may_run_ahead) {
    for (;;) {
        if (sdl_input_quit_requested())
            return;
        sdl_window_present_held();
        if (time_us - program_now_us() <= 0)
            return;
        if (may_run_ahead && time_us <= sdl_window_next_present_us()) {
            move_program_clock_to(time_us);
            return;
        }
        std::int64_t now = real_now_us();
        std::int64_t wake = std::min<std::int64_t>(time_us, now + slice_ms * 1000);
        std::int64_t held = sdl_window_held_due_us();
        if (held > now && held < wake)
            wake = held;
        if (wake > now)
            std::this_thread::sleep_for(std::chrono::microseconds(wake - now));
        if (sdl_window_is_open()) {
            pump();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE)
                return;
        }
    }
}

} // namespace vantorel
