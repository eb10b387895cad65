// Keystroke fuzzer: turns its input into a key script and runs the whole
// program on the headless host. A run must end (the host ends it once the
// script is spent and the program has idled for IDLE_LIMIT_MS), within a
// bounded virtual time, without an exit; and every analysis must read a line
// state and leave result tables inside the ranges of the line model.
//
// Input: byte 0 holds options (bit 0 set: no audio device). Then pairs of a
// control byte c and a value byte v, each moving the script's clock on:
//   c 0x00-0xDF  key v after c * 8 ms
//   c 0xE0-0xEF  two-part key (0, v) after (c - 0xE0) * 100 ms
//   c 0xF0-0xF7  a pause of v * 120 ms
//   c 0xF8-0xFF  a burst: (c - 0xF7) * 4 keys v at once
#include "flow/driver.h"
#include "fuzz/line_ranges.h"
#include "model/analysis.h"
#include "model/line_state.h"
#include "platform/headless/headless.h"
#include "platform/screen_state.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantorel::fuzz {

namespace {

constexpr std::int64_t IDLE_LIMIT_MS = 2000;
// The longest stretch of virtual time a run may take past its idle limit:
// the last delay that overran it.
constexpr std::int64_t END_SLACK_MS = 1000;
constexpr int MAX_KEYS = 600;

constexpr int FIRST_TWO_PART = 0xE0;
constexpr int FIRST_PAUSE = 0xF0;
constexpr int FIRST_BURST = 0xF8;
constexpr std::int64_t PLAIN_GAP_MS = 8;
constexpr std::int64_t TWO_PART_GAP_MS = 100;
constexpr std::int64_t PAUSE_UNIT_MS = 120;
constexpr int BURST_UNIT = 4;

int analyses = 0;

[[noreturn]] void fail(const char* what, const char* detail) {
    std::fprintf(stderr, "keys fuzzer: %s: %s\n", what, detail);
    std::abort();
}

// Resets the host for the options the input asks for and scripts its keys.
// Returns the virtual time of the last scripted key, in milliseconds.
std::int64_t script_input(const std::uint8_t* data, std::size_t size) {
    headless::Options options;
    options.idle_limit_ms = IDLE_LIMIT_MS;
    options.audio = size == 0 || (data[0] & 1) == 0;
    headless::reset(options);

    std::int64_t t = 0;
    int keys = 0;
    for (std::size_t i = 1; i + 1 < size && keys < MAX_KEYS; i += 2) {
        const int c = data[i];
        const int v = data[i + 1];
        if (c < FIRST_TWO_PART) {
            t += c * PLAIN_GAP_MS;
            headless::key_at(t, v);
            keys++;
        } else if (c < FIRST_PAUSE) {
            t += (c - FIRST_TWO_PART) * TWO_PART_GAP_MS;
            headless::extended_key_at(t, v);
            keys++;
        } else if (c < FIRST_BURST) {
            t += v * PAUSE_UNIT_MS;
        } else {
            for (int n = 0; n < (c - FIRST_BURST + 1) * BURST_UNIT && keys < MAX_KEYS; n++) {
                headless::key_at(t, v);
                keys++;
            }
        }
    }
    return t;
}

} // namespace

// Every call of analyse_line in the program comes here instead: the link
// wraps the symbol (see fuzz/CMakeLists.txt).
void real_analyse_line() asm("__real__ZN8vantorel12analyse_lineEv");
void checked_analyse_line() asm("__wrap__ZN8vantorel12analyse_lineEv");

void checked_analyse_line() {
    if (const char* f = line_state_fault(); f != nullptr)
        fail("line state out of range before the analysis", f);
    real_analyse_line();
    if (const char* f = result_tables_fault(); f != nullptr)
        fail("result table out of range after the analysis", f);
    analyses++;
}

} // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel;
    const std::int64_t last_key_ms = fuzz::script_input(data, size);
    reset_line_state();
    fuzz::analyses = 0;

    std::int64_t end_us = 0;
    std::string where = "the program returned";
    try {
        if (vantorel_main() != 0)
            fuzz::fail("run", "the program returned a status other than 0");
        if (screen.open)
            fuzz::fail("run", "the program returned with graphics open");
        end_us = headless::now_us();
    } catch (const headless::RunEnded& e) {
        end_us = e.time_us;
        where = e.where;
    } catch (const headless::ProgramExit& e) {
        fuzz::fail("run", e.status == 0 ? "exit(0)" : "exit with a failure status");
    }
    // For writing seeds: how a run went.
    if (std::getenv("VANTOREL_FUZZ_TRACE") != nullptr) {
        std::fprintf(stderr, "%d analyses; ended at %lld ms, %s; last load_kind %d, Z0 %g\n",
                     fuzz::analyses, static_cast<long long>(end_us / 1000), where.c_str(),
                     load_kind, static_cast<double>(char_impedance));
    }
    if (end_us > (last_key_ms + fuzz::IDLE_LIMIT_MS + fuzz::END_SLACK_MS) * 1000)
        fuzz::fail("run", "ran on past its idle limit");
    return 0;
}
