// Without an audio device the program runs exactly as with one, minus the
// page prompt's beeps: same screens, same timing, same answers.
#include "flow/driver.h"
#include "model/line_state.h"
#include "platform/headless/headless.h"
#include "platform/screen_state.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vantorel {
namespace {

// Plays a script of timed keys through the whole program twice, with audio and then without, and
// compares what the runs leave behind. Each run resets the headless platform and the line state,
// queues its script, runs vantorel_main to its end, and then copies the platform's records and the
// global screen and plot table into a RunRecord. The first run must have beeped and the second
// must not; the rest of the two records must match.
constexpr int SPACE = ' ';

// Everything a run leaves behind that a student could see or the program
// could act on.
struct RunRecord {
    testing::RunOutcome outcome;
    std::int64_t end_ms = 0;
    int shows = 0;
    std::vector<headless::PaletteChange> palette_changes;
    std::vector<std::uint8_t> pixels;
    std::vector<std::int16_t> plot;
    std::vector<headless::Tone> tones;
};

// The order matters: the reset comes before script(), which queues keys for the coming run, and
// the globals are read after the program has stopped. The record holds copies, so a second call
// may reset everything without changing the first result.
RunRecord record_run(bool audio, void (*script)()) {
    headless::Options options;
    options.audio = audio;
    options.idle_limit_ms = 20000;
    headless::reset(options);
    reset_line_state();
    script();
    RunRecord r;
    r.outcome = testing::run([] { return static_cast<int>(vantorel_main()); });
    r.end_ms = headless::now_ms();
    r.shows = headless::shows();
    r.palette_changes = headless::palette_changes();
    // sizeof gives bytes while assign wants a count of elements; the two agree as long as a pixel
    // takes one byte.
    const auto* p = &screen.pixels[0][0];
    r.pixels.assign(p, p + sizeof screen.pixels);
    r.plot.assign(&plot_table[0][0], &plot_table[0][0] + TABLE_ROWS * PLOT_COLUMNS);
    r.tones = headless::tones();
    return r;
}

// Idles on result screen 1 until the run ends there, after two hints.
void script_idle_on_first_screen() {
    headless::key_at(100, 'k');
    headless::text_at(200, "nyu", 100);
    headless::text_at(500, "75\r-30\r", 50);
}

// A whole pass that idles past a hint on every result screen.
void script_whole_pass_with_hints() {
    headless::key_at(100, 'k');
    headless::text_at(200, "nyo", 100);
    // Keys at 10000, 19000, 28000 and 37000 ms, then 'x' at 48000: the longest gap, 11 s, stays
    // under the 20 s idle limit.
    for (int i = 0; i < 4; i++)
        headless::key_at(10000 + 9000 * i, SPACE);
    headless::key_at(48000, 'x');
}

TEST(FaultAudioTest, WithoutAudioOnlyTheBeepsAreMissing) {
    struct Case {
        const char* name;
        void (*script)();
        testing::RunOutcome::Kind ends;
        std::size_t beeps;
    };
    const Case cases[] = {
        {"idle on screen 1", script_idle_on_first_screen, testing::RunOutcome::Ended, 2},
        {"whole pass", script_whole_pass_with_hints, testing::RunOutcome::Returned, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunRecord with = record_run(true, c.script);
        const RunRecord without = record_run(false, c.script);

        ASSERT_EQ(with.outcome.kind, c.ends) << with.outcome.where;
        // If the audio run never beeped, the empty tone list below would prove nothing.
        ASSERT_EQ(with.tones.size(), c.beeps);
        for (const auto& tone : with.tones) {
            EXPECT_EQ(tone.hertz, 1000U);
            EXPECT_EQ(tone.length_us, 5000);
        }
        EXPECT_TRUE(without.tones.empty());

        EXPECT_EQ(without.outcome.kind, with.outcome.kind);
        EXPECT_EQ(without.outcome.status, with.outcome.status);
        EXPECT_EQ(without.outcome.where, with.outcome.where);
        EXPECT_EQ(without.end_ms, with.end_ms) << "the beep's 5 ms delay is kept";
        EXPECT_EQ(without.shows, with.shows);
        // Stops on a mismatch, since the loop indexes both lists by the size of one.
        ASSERT_EQ(without.palette_changes.size(), with.palette_changes.size());
        for (std::size_t i = 0; i < with.palette_changes.size(); i++) {
            EXPECT_EQ(without.palette_changes[i].time_us, with.palette_changes[i].time_us);
            EXPECT_EQ(without.palette_changes[i].entry, with.palette_changes[i].entry);
            EXPECT_EQ(without.palette_changes[i].value, with.palette_changes[i].value);
        }
        EXPECT_TRUE(without.pixels == with.pixels) << "the screens differ";
        EXPECT_TRUE(without.plot == with.plot);
    }
}

} // namespace
} // namespace vantorel
