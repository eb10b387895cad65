// The standing-wave analysis for the three kinds of load.
#include "bench/bench_screen.h"
#include "model/analysis.h"
#include "model/line_state.h"

#include <benchmark/benchmark.h>

namespace vantorel::bench {
namespace {

void set_load(int kind) {
    char_impedance = 50.0f;
    load_kind = static_cast<std::int16_t>(kind);
    // Set for open and short loads too, so the runs differ in load_kind alone.
    load_real = 100.0f;
    load_imag = 50.0f;
}

void BM_analyse_line(benchmark::State& state) {
    set_load(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        analyse_line();
        // The analysis returns nothing here and leaves its results in globals; these two calls
        // make the compiler treat them as used.
        benchmark::DoNotOptimize(swr_plot);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_analyse_line)
    ->ArgName("load_kind")
    ->Arg(LOAD_USER)
    ->Arg(LOAD_OPEN)
    ->Arg(LOAD_SHORT)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vantorel::bench
