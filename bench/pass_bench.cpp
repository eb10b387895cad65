// Whole runs of the program on the headless host, in real time; the virtual
// clock makes every delay free, so this is the cost of the work alone.
#include "flow/driver.h"
#include "hosts/headless/headless.h"
#include "model/line_state.h"

#include <benchmark/benchmark.h>

namespace vantorel::bench {
namespace {

constexpr int SPACE = ' ';

// The typical pass: a key on the title, both defaults kept, the four result
// screens paged with Space and a key other than y on the closing screen.
void script_default_pass() {
    headless::key_at(100, 'k');
    headless::key_at(200, 'n');
    headless::key_at(300, 'n');
    for (int i = 0; i < 4; i++)
        headless::key_at(2000 + 200 * i, SPACE);
    headless::key_at(3000, 'x');
}

// The same with a user load 100 + j50 on a 75-ohm line.
void script_user_load_pass() {
    headless::key_at(100, 'k');
    headless::text_at(200, "y75\r", 100);
    headless::text_at(700, "yu100\r50\r", 100);
    for (int i = 0; i < 4; i++)
        headless::key_at(3000 + 200 * i, SPACE);
    headless::key_at(4000, 'x');
}

void run_pass(benchmark::State& state, void (*script)()) {
    for (auto _ : state) {
        state.PauseTiming();
        headless::reset();
        reset_line_state();
        script();
        state.ResumeTiming();
        if (vantorel_main() != 0)
            state.SkipWithError("the program did not end with status 0");
    }
    state.counters["virtual_s"] = static_cast<double>(headless::now_ms()) / 1000.0;
}

void BM_whole_pass_defaults(benchmark::State& state) {
    run_pass(state, script_default_pass);
}
BENCHMARK(BM_whole_pass_defaults)->Unit(benchmark::kMillisecond);

void BM_whole_pass_user_load(benchmark::State& state) {
    run_pass(state, script_user_load_pass);
}
BENCHMARK(BM_whole_pass_user_load)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantorel::bench
