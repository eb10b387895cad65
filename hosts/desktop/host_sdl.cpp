// The desktop host on SDL2: the seam of platform/host.h over the window
// (sdl_window), the input (sdl_input) and the tone (sdl_audio).
#include "hosts/desktop/host_sdl.h"
#include "hosts/desktop/sdl_audio.h"
#include "hosts/desktop/sdl_input.h"
#include "hosts/desktop/sdl_window.h"
#include "hosts/desktop/wait_clock.h"
#include "hosts/desktop/window_title.h"
#include "platform/host.h"
#include "platform/screen_state.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantorel {

namespace {

constexpr int HEIGHT = 480;

// Waits wake at least this often, so that a quit signal or a key is noticed
// promptly; a blocked getch wakes more often.
constexpr int MAX_SLEEP_MS = 25;
constexpr int KEY_WAIT_SLICE_MS = 10;

} // namespace

void host_sdl_configure(const DesktopOptions& options) {
    sdl_window_configure(options.full_screen, options.contrast);
    if (options.mute)
        sdl_audio_mute();
}

bool host_open(int* lines, char* reason, int reason_size) {
    if (!sdl_window_is_open()) {
        if (!sdl_window_open(reason, reason_size))
            return false;
        sdl_input_start();
    }
    *lines = HEIGHT;
    return true;
}

void host_close() {
    sdl_input_stop();
    sdl_audio_close();
    sdl_window_close();
}

void host_show(const std::uint8_t* pixels, const std::uint8_t palette[16], DirtyRect changed,
               bool waiting) {
    // Waiting or not, a show is held to the display's refresh; the waits
    // present what is held when it is due.
    (void)waiting;
    sdl_window_show(pixels, palette, changed);
}

void host_poll_input() {
    if (!sdl_window_is_open())
        return;
    sdl_input_poll();
    if (sdl_input_quit_requested())
        host_exit(0);
    // A window that was uncovered or resized shows its picture again at once,
    // even while the program sits waiting for a key.
    sdl_window_refresh();
    sdl_audio_close_if_idle(host_now_us());
}

std::int64_t host_now_us() {
    return program_now_us();
}

// A sleep shorter than the time to the window's next present is served
// without sleeping.
void host_sleep_until(std::int64_t time_us) {
    sdl_input_sleep(time_us, MAX_SLEEP_MS, true);
}

// A program blocked in getch looks for its key more often, and really waits.
void host_wait_key(std::int64_t until_us) {
    sdl_input_sleep(until_us, KEY_WAIT_SLICE_MS, false);
}

std::int64_t host_wall_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void host_tone(unsigned hertz) {
    sdl_audio_tone(hertz);
}

void host_beep(unsigned hertz, unsigned milliseconds) {
    sdl_audio_beep(hertz, milliseconds);
}

// The window's title follows the stages; the closing screen keeps the line
// the result screens named.
void host_narrate(const Narration& what) {
    if (what.kind != NARRATE_STAGE)
        return;
    static std::string line;
    if (what.stage == STAGE_RESULT)
        line = what.text;
    char title[96];
    window_title(what.stage, line.c_str(), title, sizeof title);
    sdl_window_set_title(title);
}

int host_registration_fault() {
    return 0;
}

void host_exit(int status) {
    screen.open = false;
    host_close();
    std::fflush(stdout);
    std::exit(status);
}

} // namespace vantorel
