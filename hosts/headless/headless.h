// The headless host: a virtual clock, scripted keys, and records of what was
// shown and played. Tests and tools drive the program through it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vantorel::headless {

struct Options {
    int display_lines = 480;             // lines the display offers; 350 is an older adapter
    bool display_present = true;         // false: opening graphics fails
    bool audio = true;                   // false: no audio device, tones are not played
    int registration_fault = 0;          // non-zero: every registration fails with this code
    std::int64_t idle_limit_ms = 120000; // a timed wait this long after the last key ends the run
    std::int64_t wall_clock_start = 1767225600; // what time() reports at virtual time 0
};

// A tone that was played, the program's or a beep of the console's:
// frequency, start and length on the virtual clock.
struct Tone {
    unsigned hertz;
    std::int64_t start_us;
    std::int64_t length_us;
};

// A palette entry that changed between two shows of the screen.
struct PaletteChange {
    std::int64_t time_us;
    int entry;
    int value;
};

// What the program narrated for a host's display beside the picture.
struct NarrationRecord {
    int stage = 0;                  // the stage entered last, 0 before the first
    int screen = 0;                 // the result screen at that stage, else 0
    std::string line;               // the line the result screens named last
    std::vector<std::string> lines; // dialogue lines written, oldest first
    std::string typed;              // the value typed or the answer given last
};

// Thrown out of a wait when no scripted key can ever end it.
struct RunEnded {
    std::string where;
    std::int64_t time_us;
};

// Thrown by exit().
struct ProgramExit {
    int status;
};

// Starts afresh: clock at 0, no keys, graphics closed, records empty.
void reset(const Options& options = {});

// Starts afresh and opens graphics with the driver and the three fonts
// registered, as the program does. Returns the result code of opening.
int open_graphics(const Options& options = {});

// The same without starting afresh: registers the driver and the three fonts
// and opens graphics over whatever state there is. Returns the result code.
int register_and_open_graphics();

// Scripts one keystroke at a virtual time: a plain value, or a two-part key (0, scan).
void key_at(std::int64_t time_ms, int value);
void extended_key_at(std::int64_t time_ms, int scan);
// Scripts each character of text, gap_ms apart, from time_ms on.
void text_at(std::int64_t time_ms, const char* text, std::int64_t gap_ms = 0);
// Keystrokes dropped because the keyboard buffer was full.
int dropped_keys();
// True when every scripted key has been handed to the program.
bool script_done();

std::int64_t now_us();
std::int64_t now_ms();
const std::vector<Tone>& tones();
const std::vector<PaletteChange>& palette_changes();
const NarrationRecord& narration();

// Colour number at a pixel, and the screen as a PNG through the current palette.
int pixel(int x, int y);
bool write_png(const char* path, std::string* error = nullptr);
// The same into an open stream, each pixel as scale x scale pixels; the
// stream stays open.
// With contrast, in the projector palette on a black background.
bool write_png(std::FILE* file, int scale, std::string* error, bool contrast = false);

} // namespace vantorel::headless
