#include "exercises/sheet.h"

#include "exercises/checker.h"
#include "exercises/exercise_units.h"
#include "figures/load_notation.h"

#include <cmath>
#include <complex>
#include <iterator>
#include <utility>

namespace vantorel {

namespace {

using Complex = std::complex<double>;
using exercises_internal::DEGREES_PER_RADIAN;

// SplitMix64: the same numbers on every machine.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // A whole number from low to high, both included.
    int between(int low, int high) {
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
};

constexpr int LINE_IMPEDANCES[] = {50, 75, 100, 300};

// Whole ohms, or one decimal below 10 ohms.
double rounded_ohms(double value) {
    return std::abs(value) < 10.0 ? std::round(value * 10.0) / 10.0 : std::round(value);
}

// A load spread over the chart: |Γ| from 0.25 to 0.8 at any angle, rounded
// as a teacher writes it.
void pick_load(Random& random, double z0, double* r, double* x) {
    for (;;) {
        const double size = random.between(25, 80) / 100.0;
        const double angle = random.between(0, 359) / DEGREES_PER_RADIAN;
        const Complex gamma = std::polar(size, angle);
        const Complex z = z0 * (1.0 + gamma) / (1.0 - gamma);
        *r = rounded_ohms(z.real());
        *x = rounded_ohms(z.imag());
        const double kept = std::abs((Complex(*r, *x) - z0) / (Complex(*r, *x) + z0));
        if (*r >= 1.0 && *r <= LOAD_OHMS_LIMIT && std::abs(*x) <= LOAD_OHMS_LIMIT && kept >= 0.2 &&
            kept <= 0.85) {
            return;
        }
    }
}

// A step into a resistive line: the ends' resistances a few times Z0 either
// way, a point a quarter or three quarters of the way along and a time half
// a line delay from any arrival there, and a band the load settles into
// within a few round trips.
void pick_bounce(Random& random, ExerciseGivens* g) {
    constexpr double SHARES[] = {0.25, 0.5, 1.0 / 3.0, 2.0, 3.0, 4.0, 0.2, 1.5};
    constexpr double VOLTS[] = {1, 5, 10, 12};
    constexpr double PERCENT[] = {1, 2, 5, 10};
    for (;;) {
        g->rg = std::round(g->z0 * SHARES[random.between(0, 7)]);
        g->load = {LOAD_USER, std::round(g->z0 * SHARES[random.between(0, 7)]), 0};
        g->volts = VOLTS[random.between(0, 3)];
        g->at = random.between(0, 1) == 0 ? 0.25 : 0.75;
        g->time = random.between(1, 4) + 0.5;
        g->percent = PERCENT[random.between(0, 3)];
        // Ends of one resistance, or of opposite reflections, would make the
        // wrong end's Γ the right one or the sign's slip.
        if (std::abs(g->rg - g->load.resistance) < 1 ||
            std::abs(g->rg * g->load.resistance - g->z0 * g->z0) < 1) {
            continue;
        }
        const ExerciseSolution solution = solve_exercise(*g);
        if (!solution.ok) {
            continue;
        }
        const double echoes = solution.steps.back().value.real();
        if (echoes >= 2 && echoes <= 8) {
            return;
        }
    }
}

} // namespace

std::vector<ExerciseGivens> make_exercises(std::uint64_t seed, int count,
                                           const std::vector<ExerciseKind>& kinds) {
    std::vector<ExerciseKind> order =
        kinds.empty()
            ? std::vector<ExerciseKind>(std::begin(EXERCISE_KINDS), std::end(EXERCISE_KINDS))
            : kinds;
    Random random{seed};
    for (std::size_t i = order.size(); i > 1; --i) {
        std::swap(order[i - 1], order[static_cast<std::size_t>(random.between(0, int(i) - 1))]);
    }
    std::vector<ExerciseGivens> sheet;
    for (int i = 0; i < count; ++i) {
        ExerciseGivens g;
        g.kind = order[static_cast<std::size_t>(i) % order.size()];
        // A problem where a usual slip lands within the checker's reach of a
        // right answer cannot tell the two apart: another is drawn.
        for (;;) {
            g.z0 = LINE_IMPEDANCES[random.between(0, 3)];
            if (g.kind == ExerciseKind::SLOTTED_LINE) {
                g.vswr = random.between(15, 60) / 10.0;
                g.first_minimum = random.between(1, 49) / 100.0;
            } else if (g.kind == ExerciseKind::BOUNCE) {
                pick_bounce(random, &g);
            } else {
                pick_load(random, g.z0, &g.load.resistance, &g.load.reactance);
            }
            if (g.kind == ExerciseKind::INPUT_IMPEDANCE) {
                g.distance = random.between(1, 49) / 100.0;
            }
            const ExerciseSolution solution = solve_exercise(g);
            if (solution.ok && !has_ambiguous_slip(solution, g.z0)) {
                break;
            }
        }
        sheet.push_back(g);
    }
    return sheet;
}

} // namespace vantorel
