// Drawing the result screens and the closing screen on the headless host.
#include "bench/bench_screen.h"
#include "hosts/headless/headless.h"
#include "platform/graphics.h"
#include "screens/end_screen.h"
#include "screens/plot_screens.h"

#include <benchmark/benchmark.h>

namespace vantorel::bench {
namespace {

// Result screen n (1 to 4) of a 100 + j50 load on a 50-ohm line, drawn in
// full: clear, grid, labels, arrows or the envelope band.
void BM_draw_plot_screen(benchmark::State& state) {
    open_screen();
    analyse_user_load(50.0f, 100.0f, 50.0f);
    const auto n = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state) {
        draw_plot_screen(n);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_draw_plot_screen)->ArgName("screen")->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// The closing screen's background: a light hatch flood-filled over the whole
// cleared screen.
void BM_end_screen_flood_fill(benchmark::State& state) {
    open_screen();
    setfillstyle(HATCH_FILL, 8);
    for (auto _ : state) {
        state.PauseTiming();
        cleardevice();
        state.ResumeTiming();
        floodfill(1, 1, 15);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_end_screen_flood_fill)->Unit(benchmark::kMicrosecond);

// The whole closing screen with its key already waiting: fill, shadowed
// texts, the restore and the cleared screen.
void BM_show_the_end(benchmark::State& state) {
    open_screen();
    for (auto _ : state) {
        state.PauseTiming();
        headless::key_at(headless::now_ms(), 'n');
        state.ResumeTiming();
        benchmark::DoNotOptimize(show_the_end());
    }
}
BENCHMARK(BM_show_the_end)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vantorel::bench
