// Keyboard queue, timed waits, tones, the random generator and the clock.
#include "platform/console.h"
#include "platform/console_internal.h"
#include "platform/host.h"
#include "platform/screen_state.h"

namespace vantorel {

namespace {

// The keyboard buffer: keystrokes in arrival order. A two-part key is one
// keystroke that getch delivers as two values.
struct KeyBuffer {
    int code[KEY_BUFFER_SIZE];
    int scan[KEY_BUFFER_SIZE];
    int head = 0;
    int count = 0;
    int pending_scan = -1; // second value of a two-part key already half read
};

KeyBuffer keys;
std::int64_t last_empty_poll_us = 0;
bool flushing = false;
bool key_wait_begun = false; // since the last key read or flush

// An empty poll: the picture has just been shown.
void note_empty_poll() {
    if (flushing) {
        if (console_moment_observer != nullptr)
            console_moment_observer(MOMENT_FLUSH);
        return;
    }
    const int moment = key_wait_begun ? MOMENT_STILL_WAITING : MOMENT_KEY_WAIT;
    key_wait_begun = true;
    if (console_moment_observer != nullptr)
        console_moment_observer(moment);
}
unsigned long random_state = 1;

bool key_waiting() {
    return keys.pending_scan >= 0 || keys.count > 0;
}

int take_key() {
    key_wait_begun = false;
    if (keys.pending_scan >= 0) {
        int scan = keys.pending_scan;
        keys.pending_scan = -1;
        return scan;
    }
    int code = keys.code[keys.head];
    int scan = keys.scan[keys.head];
    keys.head = (keys.head + 1) % KEY_BUFFER_SIZE;
    keys.count--;
    if (code == 0)
        keys.pending_scan = scan;
    return code;
}

} // namespace

const char* console_wait_reason = "";
MomentObserver console_moment_observer = nullptr;
std::uint64_t console_empty_polls = 0;
std::uint64_t console_delays = 0;

void console_flush_begins() {
    flushing = true;
    key_wait_begun = false;
}

void console_flush_ends() {
    flushing = false;
}

bool console_queue_key(int code, int scan) {
    if (keys.count >= KEY_BUFFER_SIZE) {
        host_beep(LOST_KEY_BEEP_HZ, LOST_KEY_BEEP_MS);
        return false;
    }
    int tail = (keys.head + keys.count) % KEY_BUFFER_SIZE;
    keys.code[tail] = code & 0xFF;
    keys.scan[tail] = scan & 0xFF;
    keys.count++;
    return true;
}

void reset_console() {
    keys = KeyBuffer{};
    last_empty_poll_us = host_now_us() - EMPTY_POLL_INTERVAL_US;
    random_state = 1;
    console_wait_reason = "";
    flushing = false;
    key_wait_begun = false;
}

int kbhit() {
    host_poll_input();
    if (key_waiting())
        return 1;
    // A poll that finds nothing is where the program waits: show what it drew,
    // and keep loops that poll without a delay at the pace of the original
    // machine, on which drawing took time.
    console_wait_reason = "a key poll";
    console_empty_polls++;
    show_screen(true);
    note_empty_poll();
    std::int64_t due = last_empty_poll_us + EMPTY_POLL_INTERVAL_US;
    if (host_now_us() < due)
        host_sleep_until(due);
    last_empty_poll_us = host_now_us();
    host_poll_input();
    return key_waiting() ? 1 : 0;
}

int getch() {
    host_poll_input();
    if (!key_waiting()) {
        console_wait_reason = "getch";
        show_screen(true);
        note_empty_poll();
        while (!key_waiting()) {
            host_wait_key(host_now_us() + 50000);
            host_poll_input();
        }
    }
    return take_key();
}

void delay(unsigned milliseconds) {
    console_wait_reason = "delay";
    console_delays++;
    show_screen(true);
    std::int64_t due = host_now_us() + static_cast<std::int64_t>(milliseconds) * 1000;
    for (;;) {
        host_poll_input();
        if (host_now_us() >= due)
            break;
        host_sleep_until(due);
    }
}

void sound(unsigned hertz) {
    host_tone(hertz);
}
void nosound() {
    host_tone(0);
}

// The classic linear congruential generator, 15 bits of output.
int rand() {
    random_state = (random_state * 1103515245UL + 12345UL) & 0xFFFFFFFFUL;
    return static_cast<int>((random_state >> 16) & 0x7FFF);
}

void srand(unsigned seed) {
    random_state = seed;
}

std::time_t time(std::time_t* out) {
    auto now = static_cast<std::time_t>(host_wall_seconds());
    if (out != nullptr)
        *out = now;
    return now;
}

void exit(int status) {
    host_exit(status);
}

} // namespace vantorel
