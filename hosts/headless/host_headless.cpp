// The headless host: nothing is shown and nothing waits for real. Time is a
// virtual clock that sleeps advance; keys come from a script.
#include "hosts/headless/headless.h"
#include "hosts/headless/png_writer.h"
#include "platform/console_internal.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/screen_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vantorel {

namespace {

// A key waiting in the script. An ordinary key has its value in code and scan 0; a two-part key
// has code 0 and its scan code in scan.
struct ScriptedKey {
    std::int64_t time_us;
    int code;
    int scan;
};

struct HeadlessHost {
    headless::Options options;
    std::int64_t clock_us = 0;
    std::vector<ScriptedKey> script;
    // Index of the first key not yet delivered. Keys before it stay in script but are never read
    // again.
    std::size_t next_key = 0;
    // The scripted time of the last delivered key, not its delivery time. It starts at 0, so
    // without keys the idle limit counts from the start of the run.
    std::int64_t last_key_us = 0;
    int dropped = 0;
    std::vector<headless::Tone> tones;
    std::vector<headless::PaletteChange> palette_changes;
    std::uint8_t shown_palette[16] = {};
    unsigned tone_hertz = 0;
    std::int64_t tone_start_us = 0;
    bool open = false;
    headless::NarrationRecord narration;
};

HeadlessHost host;

// The search begins at next_key, so a key scripted for a time already past still lands among the
// undelivered ones and goes out at the next poll.
void add_key(std::int64_t time_ms, int code, int scan) {
    ScriptedKey key{time_ms * 1000, code, scan};
    // Keep the script in time order; keys at the same time keep their order.
    auto at = std::upper_bound(host.script.begin() + static_cast<std::ptrdiff_t>(host.next_key),
                               host.script.end(), key.time_us,
                               [](std::int64_t t, const ScriptedKey& k) { return t < k.time_us; });
    host.script.insert(at, key);
}

[[noreturn]] void end_run() {
    throw headless::RunEnded{std::string("waiting in ") + console_wait_reason, host.clock_us};
}

} // namespace

bool host_open(int* lines, char* reason, int reason_size) {
    if (!host.options.display_present) {
        std::snprintf(reason, static_cast<std::size_t>(reason_size), "no display");
        return false;
    }
    *lines = host.options.display_lines;
    host.open = true;
    // Recording starts from the startup palette, so the first show logs only the entries the
    // program has changed.
    std::memcpy(host.shown_palette, STARTUP_PALETTE, sizeof host.shown_palette);
    return true;
}

void host_close() {
    host.open = false;
}

// The pixels need no copy, because pixel() and write_png() read the screen state directly. An
// entry changed and restored between two shows leaves no record.
void host_show(const std::uint8_t* /*pixels*/, const std::uint8_t palette[16],
               DirtyRect /*changed*/, bool /*waiting*/) {
    for (int i = 0; i < 16; i++) {
        if (palette[i] != host.shown_palette[i]) {
            host.palette_changes.push_back({host.clock_us, i, palette[i]});
            host.shown_palette[i] = palette[i];
        }
    }
}

void host_poll_input() {
    while (host.next_key < host.script.size() &&
           host.script[host.next_key].time_us <= host.clock_us) {
        const ScriptedKey& key = host.script[host.next_key++];
        host.last_key_us = key.time_us;
        // The key is used up even when the buffer refuses it; it is counted as dropped and not
        // tried again.
        if (!console_queue_key(key.code, key.scan))
            host.dropped++;
    }
}

std::int64_t host_now_us() {
    return host.clock_us;
}

void host_sleep_until(std::int64_t time_us) {
    // The limit is tested before the clock moves. With the last key at 5 s and the default limit
    // of 120 s, a sleep begun at 125 s still runs, and one begun later ends the run.
    if (host.next_key >= host.script.size() &&
        host.clock_us - host.last_key_us > host.options.idle_limit_ms * 1000) {
        end_run();
    }
    host.clock_us = std::max(host.clock_us, time_us);
}

void host_wait_key(std::int64_t until_us) {
    if (host.next_key >= host.script.size())
        end_run();
    // The clock jumps to the deadline or the next key, whichever is earlier: at 1 s, with a
    // deadline of 5 s and a key at 3 s, it becomes 3 s. It never runs backwards, and
    // host_poll_input() must still deliver the key.
    host.clock_us = std::max(host.clock_us, std::min(until_us, host.script[host.next_key].time_us));
}

std::int64_t host_wall_seconds() {
    return host.options.wall_clock_start + host.clock_us / 1000000;
}

// A tone's length is known only at the next call, which records it: 440 at 0 and then 0 at 250000
// us gives {440, 0, 250000}. A tone still sounding is not in the list.
void host_tone(unsigned hertz) {
    if (!host.options.audio)
        return;
    if (host.tone_hertz != 0) {
        host.tones.push_back(
            {host.tone_hertz, host.tone_start_us, host.clock_us - host.tone_start_us});
    }
    host.tone_hertz = hertz;
    host.tone_start_us = host.clock_us;
}

// Recorded at once with its full length, leaving a running tone alone. A beep inside a tone
// therefore comes before that tone in the list, although it started later.
void host_beep(unsigned hertz, unsigned milliseconds) {
    if (host.options.audio)
        host.tones.push_back(
            {hertz, host.clock_us, static_cast<std::int64_t>(milliseconds) * 1000});
}

void host_narrate(const Narration& what) {
    auto& record = host.narration;
    if (what.kind == NARRATE_STAGE) {
        record.stage = what.stage;
        record.screen = what.screen;
        if (what.stage == STAGE_RESULT)
            record.line = what.text;
    } else if (what.kind == NARRATE_LINE) {
        record.lines.emplace_back(what.text);
        // A new dialogue line starts a new answer, so the previous one must not linger.
        record.typed.clear();
    } else if (what.kind == NARRATE_TYPED) {
        record.typed = what.text;
    }
}

int host_registration_fault() {
    return host.options.registration_fault;
}

void host_exit(int status) {
    host.open = false;
    throw headless::ProgramExit{status};
}

namespace headless {

void reset(const Options& options) {
    // Replacing the whole host drops the clock, script and records together; the options have to
    // be set after it.
    host = HeadlessHost{};
    host.options = options;
    screen.open = false;
    screen.registered_fonts = 0;
    screen.driver_registered = false;
    screen.result = 0;
    reset_screen_state();
    reset_console();
}

int open_graphics(const Options& options) {
    reset(options);
    return register_and_open_graphics();
}

int register_and_open_graphics() {
    registerfarbgidriver(vga_driver_data);
    registerfarbgifont(triplex_font_data);
    registerfarbgifont(small_font_data);
    registerfarbgifont(gothic_font_data);
    int driver = 0;
    int mode = 0;
    initgraph(&driver, &mode, "");
    return graphresult();
}

void key_at(std::int64_t time_ms, int value) {
    add_key(time_ms, value, 0);
}
void extended_key_at(std::int64_t time_ms, int scan) {
    add_key(time_ms, 0, scan);
}

void text_at(std::int64_t time_ms, const char* text, std::int64_t gap_ms) {
    for (std::int64_t i = 0; text[i] != '\0'; i++) {
        // The cast keeps bytes above 127 positive. With a gap of 0 all characters share one time,
        // and add_key() keeps their order.
        add_key(time_ms + i * gap_ms, static_cast<unsigned char>(text[i]), 0);
    }
}

int dropped_keys() {
    return host.dropped;
}
bool script_done() {
    return host.next_key >= host.script.size();
}
std::int64_t now_us() {
    return host.clock_us;
}
std::int64_t now_ms() {
    return host.clock_us / 1000;
}
const NarrationRecord& narration() {
    return host.narration;
}

// A reference to the live list: it grows as the program plays and is emptied by reset().
const std::vector<Tone>& tones() {
    return host.tones;
}
const std::vector<PaletteChange>& palette_changes() {
    return host.palette_changes;
}
int pixel(int x, int y) {
    // Outside the 640 x 480 picture the answer is -1, which is no colour number.
    if (x < 0 || y < 0 || x > 639 || y > 479)
        return -1;
    return screen.pixels[y][x];
}

bool write_png(const char* path, std::string* error) {
    return write_screen_png(path, &screen.pixels[0][0], 640, 480, screen.palette, error);
}

bool write_png(std::FILE* file, int scale, std::string* error, bool contrast) {
    return write_indexed_png(file, &screen.pixels[0][0], 640, 480, screen.palette, scale, error,
                             contrast);
}

} // namespace headless
} // namespace vantorel
