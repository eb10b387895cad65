// Exact line figures against the textbook forms, computed here another way:
// Gamma by complex division in long double, Zin from Gamma turned along the
// line by trigonometry, the envelope's extremes by scanning |V(d)|.
#include "model/exact_line.h"
#include "model/line_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace vantorel {
namespace {

using Complex = std::complex<long double>;
constexpr long double PI_L = 3.141592653589793238462643383279502884L;

// One line and its load. For open and short the reference ignores r and x, and the tables set them
// to 0.
struct LineCase {
    double z0;
    std::int16_t kind;
    double r;
    double x;
};

// Open and short are the limits of the formula for an infinite and a zero load, so they are
// returned directly. For 100 + j50 on 50 ohms the rest gives (50 + j50) / (150 + j50) = 0.4 +
// j0.2. The divisor can't vanish while Z0 is positive and R is not negative.
Complex reference_gamma(const LineCase& load) {
    if (load.kind == LOAD_OPEN) {
        return 1.0L;
    }
    if (load.kind == LOAD_SHORT) {
        return -1.0L;
    }
    const Complex zl{load.r, load.x};
    const long double z0 = load.z0;
    return (zl - z0) / (zl + z0);
}

// Gamma seen d wavelengths from the load: the reflected wave turns back by
// 2 beta d against the incident one.
Complex gamma_at(Complex gamma, long double d) {
    // Beta is 2 pi per wavelength, so 2 beta d is 4 pi d. A quarter wavelength turns gamma by half
    // a circle, taking 0.4 + j0.2 to -0.4 - j0.2, and half a wavelength brings it back.
    return gamma * std::polar(1.0L, -4.0L * PI_L * d);
}

// Shared by three tests, which run each load in turn. It mixes a matched load, total reflection
// from open, short and pure reactance, a short given as a user load of 0 + j0, and pairs at the
// ends of the range, 1 and 32767, where rounding hurts most.
const LineCase LOADS[] = {
    {50, LOAD_USER, 50, 0},        {50, LOAD_USER, 100, 50},      {75, LOAD_USER, 30, -40},
    {50, LOAD_USER, 75, -25},      {50, LOAD_OPEN, 0, 0},         {50, LOAD_SHORT, 0, 0},
    {50, LOAD_USER, 0, 50},        {50, LOAD_USER, 0, -50},       {50, LOAD_USER, 0, 20},
    {50, LOAD_USER, 0, 0},         {1, LOAD_USER, 1, 32767},      {1, LOAD_USER, 32767, 32767},
    {32767, LOAD_USER, 1, -32767}, {32767, LOAD_USER, 1, 0},      {1, LOAD_USER, 32767, 0},
    {32767, LOAD_USER, 32767, 1},  {50, LOAD_USER, 30.5, -40.25}, {300, LOAD_USER, 0.001, 0},
};

TEST(ExactLine, ReflectionAndLossesMatchTheClosedForm) {
    for (const LineCase& load : LOADS) {
        SCOPED_TRACE(testing::Message()
                     << load.z0 << " ohms, kind " << load.kind << ", " << load.r << " " << load.x);
        const ExactLine line = exact_line(load.z0, Load{load.kind, load.r, load.x});
        const Complex gamma = reference_gamma(load);
        const long double magnitude = std::abs(gamma);
        EXPECT_NEAR(line.gamma_magnitude, magnitude, 1e-15);
        EXPECT_NEAR(std::abs(line.gamma - std::complex<double>(gamma)), 0.0, 1e-15);
        EXPECT_GT(line.gamma_angle, -180.0);
        EXPECT_LE(line.gamma_angle, 180.0);
        // A matched load has gamma 0 and so no angle worth comparing; the range check above still
        // applies to it.
        if (magnitude > 1e-12L) {
            const long double angle = std::arg(gamma) * 180.0L / PI_L;
            // (-180, 180]: a reflection of -1 is 180 degrees, never -180.
            EXPECT_NEAR(line.gamma_angle, angle <= -180.0L + 1e-12L ? angle + 360.0L : angle, 1e-9);
        }

        // With no resistance the load takes no power and everything is reflected. The figures must
        // then be exactly 1, infinite and 0, not merely close. The continue also keeps the closed
        // form below from dividing by a transmitted share of 0 or taking its logarithm.
        const bool total = load.kind != LOAD_USER || load.r == 0.0;
        if (total) {
            EXPECT_EQ(line.gamma_magnitude, 1.0);
            EXPECT_TRUE(std::isinf(line.vswr));
            EXPECT_TRUE(std::isinf(line.mismatch_loss_db));
            EXPECT_EQ(line.return_loss_db, 0.0);
            continue;
        }
        // 1 - |gamma|^2 in long double from the parts, so the reference keeps
        // its digits on loads that reflect nearly everything.
        const long double transmitted =
            4.0L * load.r * load.z0 /
            ((load.r + load.z0) * (load.r + load.z0) + static_cast<long double>(load.x) * load.x);
        // (1 + m) / (1 - m) with top and bottom multiplied by 1 + m, so that the small difference
        // 1 - m is not formed. For 100 + j50 on 50 ohms the transmitted share is 20000 / 25000 =
        // 0.8 and the ratio is 1.4472 squared over 0.8, or 2.618.
        const long double vswr = (1.0L + magnitude) * (1.0L + magnitude) / transmitted;
        // Checked as a ratio because VSWR spans many orders of magnitude: 1 + j32767 on 1 ohm
        // gives about 1.07e9, where a fixed absolute tolerance would mean little.
        EXPECT_NEAR(line.vswr / vswr, 1.0, 1e-12);
        EXPECT_NEAR(line.mismatch_loss_db, -10.0L * std::log10(transmitted), 1e-9);
        if (magnitude == 0.0L) {
            EXPECT_TRUE(std::isinf(line.return_loss_db));
        } else {
            EXPECT_NEAR(line.return_loss_db, -20.0L * std::log10(magnitude), 1e-9);
        }
    }
}

TEST(ExactLine, ImpedanceAtEachPositionMatchesGammaAlongTheLine) {
    for (const LineCase& load : LOADS) {
        SCOPED_TRACE(testing::Message()
                     << load.z0 << " ohms, kind " << load.kind << ", " << load.r << " " << load.x);
        const ExactLine line = exact_line(load.z0, Load{load.kind, load.r, load.x});
        const Complex gamma = reference_gamma(load);
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            SCOPED_TRACE(testing::Message() << "position " << k);
            // Positions run towards the load in eighths of a wavelength: k = 0 is a full
            // wavelength away and k = 8 is the load itself.
            const long double d = (8 - k) / 8.0L;
            const Complex turned = gamma_at(gamma, d);
            EXPECT_NEAR(std::abs(line.position_gamma[k] - std::complex<double>(turned)), 0.0,
                        1e-15);
            const Complex below = 1.0L - turned;
            // Zin is infinite where the turned gamma reaches 1. The margin absorbs rounding in the
            // turn, and no finite case in LOADS comes near it: the smallest 1 - gamma there is
            // about 6e-5, for loads near 32767 ohms on a 1 ohm line.
            if (std::abs(below) < 1e-12L) {
                EXPECT_TRUE(line.zin_infinite[k]);
                continue;
            }
            ASSERT_FALSE(line.zin_infinite[k]);
            const Complex zin = static_cast<long double>(load.z0) * (1.0L + turned) / below;
            // Near total reflection 1 - gamma cancels in the reference; allow
            // for that, and for Z0 in the absolute part.
            const long double tolerance =
                1e-12L * std::abs(zin) / std::abs(below) + 1e-9L * load.z0;
            EXPECT_LE(std::abs(Complex(line.zin[k]) - zin), tolerance)
                << line.zin[k] << " against " << std::complex<double>(zin);
        }
    }
}

TEST(ExactLine, WorkedExampleFigures) {
    // 100 + j50 on 50 ohms, with its quarter-wave transform 2500 / ZL = 20 - j10.
    const ExactLine line = exact_line(50, Load{LOAD_USER, 100, 50});
    EXPECT_NEAR(line.gamma_magnitude, 0.4472136, 1e-7);
    EXPECT_NEAR(line.gamma_angle, 26.56505, 1e-5);
    EXPECT_NEAR(line.vswr, 2.618034, 1e-6);
    EXPECT_NEAR(line.return_loss_db, 6.9897, 1e-4);
    EXPECT_NEAR(line.mismatch_loss_db, 0.9691, 1e-4);
    // Indexed by eighths of a wavelength from the load, modulo 4 because impedance repeats every
    // half wavelength. k = 8 picks 100 + j50, k = 7 picks 50 - j50, k = 6 the quarter-wave value
    // 20 - j10, and k = 5 picks 25 + j25, which is 2500 / (50 - j50).
    const std::complex<double> expected[] = {{100, 50}, {50, -50}, {20, -10}, {25, 25}};
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        EXPECT_LT(std::abs(line.zin[k] - expected[(8 - k) % 4]), 1e-12) << "position " << k;
    }
    // 30 - j40 on 75 ohms: gamma at -117.51 degrees, first minimum 0.0868 wavelengths out.
    const ExactLine other = exact_line(75, Load{LOAD_USER, 30, -40});
    EXPECT_NEAR(other.gamma_angle, -117.512, 1e-3);
    // Gamma turns 720 degrees per wavelength and the voltage is lowest where its angle reaches
    // -180. From -117.512 that takes 62.488 degrees, and 62.488 / 720 = 0.0868.
    EXPECT_NEAR(other.voltage_minima[0], 0.0868, 1e-4);
}

TEST(ExactLine, InfiniteImpedanceOnlyWhereTheCurrentVanishes) {
    struct Case {
        LineCase load;
        std::vector<int> infinite;
    };
    // The expected positions follow from the angle of gamma. For j50 on 50 ohms gamma is j, at 90
    // degrees, and gets to 0 after 90 / 720 = 1/8 wavelength: k = 7, and again half a wavelength
    // on at k = 3. A reactance of 49.999 misses that point slightly, so its impedance there is
    // huge but must still be reported as finite.
    const Case cases[] = {
        {{50, LOAD_OPEN, 0, 0}, {0, 4, 8}}, {{50, LOAD_SHORT, 0, 0}, {2, 6}},
        {{50, LOAD_USER, 0, 0}, {2, 6}},    {{50, LOAD_USER, 0, 50}, {3, 7}},
        {{50, LOAD_USER, 0, -50}, {1, 5}},  {{50, LOAD_USER, 0, 49.999}, {}},
        {{1, LOAD_USER, 1, 32767}, {}},
    };
    for (const Case& c : cases) {
        const ExactLine line = exact_line(c.load.z0, Load{c.load.kind, c.load.r, c.load.x});
        std::vector<int> infinite;
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            if (line.zin_infinite[k]) {
                infinite.push_back(k);
                // An infinite position holds 0 in zin, so zin_infinite has to be looked at before
                // the number is used.
                EXPECT_EQ(line.zin[k], 0.0);
            }
        }
        EXPECT_EQ(infinite, c.infinite) << c.load.kind << " " << c.load.r << " " << c.load.x;
    }
}

// Scans |1 + gamma(d)| finely for its lowest and highest points.
TEST(ExactLine, ExtremesWhereTheEnvelopeTurns) {
    // Samples are 1e-5 wavelengths apart, which is the tolerance allowed below. Fewer steps would
    // need a wider one.
    constexpr int STEPS = 50000;
    for (const LineCase& load : LOADS) {
        SCOPED_TRACE(testing::Message()
                     << load.z0 << " ohms, kind " << load.kind << ", " << load.r << " " << load.x);
        const ExactLine line = exact_line(load.z0, Load{load.kind, load.r, load.x});
        const Complex gamma = reference_gamma(load);
        // Without a reflection the envelope is flat and has no extremes, so both counts are 0 and
        // the scan is skipped.
        if (std::abs(gamma) == 0.0L) {
            EXPECT_EQ(line.minima_count, 0);
            EXPECT_EQ(line.maxima_count, 0);
            continue;
        }
        ASSERT_EQ(line.minima_count, 2);
        ASSERT_EQ(line.maxima_count, 2);
        // The envelope repeats every half wavelength: find the first extremes.
        long double lowest = 10.0L;
        // |1 + gamma| lies between 0 and 2, so starting at 10 and -1 lets the first sample set
        // both records.
        long double highest = -1.0L;
        double at_lowest = 0.0;
        double at_highest = 0.0;
        for (int i = 0; i < STEPS; ++i) {
            const long double d = 0.5L * i / STEPS;
            const long double size = std::abs(1.0L + gamma_at(gamma, d));
            if (size < lowest) {
                lowest = size;
                at_lowest = static_cast<double>(d);
            }
            if (size > highest) {
                highest = size;
                at_highest = static_cast<double>(d);
            }
        }
        EXPECT_NEAR(line.voltage_minima[0], at_lowest, 1e-5);
        EXPECT_NEAR(line.voltage_maxima[0], at_highest, 1e-5);
        EXPECT_DOUBLE_EQ(line.voltage_minima[1], line.voltage_minima[0] + 0.5);
        EXPECT_DOUBLE_EQ(line.voltage_maxima[1], line.voltage_maxima[0] + 0.5);
    }
}

// Every input the report accepts: finite figures, infinities only where
// documented, extremes in order within the wavelength.
TEST(ExactLine, WholeInputRangeStaysFinite) {
    // The fixed seed repeats the same loads on each run with a given standard library. The draws
    // come from one generator, and a case that takes r = 0 draws nothing for it, so changing any
    // condition below shifts all later cases.
    std::mt19937 random(14);
    std::uniform_real_distribution<double> z0_values(1.0, 32767.0);
    std::uniform_real_distribution<double> r_values(0.0, 32767.0);
    std::uniform_real_distribution<double> x_values(-32767.0, 32767.0);
    for (int i = 0; i < 20000; ++i) {
        // The periods 7, 5 and 3 share no factor, so whole Z0, zero resistance and whole reactance
        // meet in every combination, all three together when i is a multiple of 105.
        const double z0 = i % 7 == 0 ? std::round(z0_values(random)) : z0_values(random);
        const double r = i % 5 == 0 ? 0.0 : r_values(random);
        const double x = i % 3 == 0 ? std::round(x_values(random)) : x_values(random);
        const ExactLine line = exact_line(z0, Load{LOAD_USER, r, x});
        ASSERT_TRUE(std::isfinite(line.gamma_magnitude) && line.gamma_magnitude <= 1.0);
        ASSERT_TRUE(line.gamma_angle > -180.0 && line.gamma_angle <= 180.0);
        ASSERT_EQ(std::isinf(line.vswr), r == 0.0);
        ASSERT_EQ(std::isinf(line.mismatch_loss_db), r == 0.0);
        // An exact match, r equal to z0 with x = 0, would make this infinite and leave no extremes
        // to count. The check relies on the draws not hitting one.
        ASSERT_TRUE(std::isfinite(line.return_loss_db));
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            // Needs no exception for infinite positions, since those hold 0.
            ASSERT_TRUE(std::isfinite(line.zin[k].real()) && std::isfinite(line.zin[k].imag()));
        }
        ASSERT_EQ(line.minima_count, 2);
        ASSERT_TRUE(0.0 <= line.voltage_minima[0] && line.voltage_minima[1] < 1.0);
        ASSERT_TRUE(0.0 <= line.voltage_maxima[0] && line.voltage_maxima[1] < 1.0);
        // A maximum and a minimum are a quarter wavelength apart, but either may come first: gamma
        // at 90 degrees has its maximum at 0.125 and its minimum at 0.375, and at -90 degrees they
        // swap. Hence the absolute value.
        ASSERT_NEAR(std::fabs(line.voltage_maxima[0] - line.voltage_minima[0]), 0.25, 1e-12);
    }
}

// The first check shows that 30 - j40 matters for a user load; the same parts must then leave no
// trace under the other two kinds. The stored load is 0 for open as well as for short, so it can't
// tell them apart, while gamma, 1 or -1, does.
TEST(ExactLine, OpenAndShortIgnoreTheLoadParts) {
    EXPECT_NEAR(exact_line(75, Load{LOAD_USER, 30, -40}).gamma_angle, -117.512, 1e-3);
    const ExactLine shorted = exact_line(75, Load{LOAD_SHORT, 30, -40});
    EXPECT_EQ(shorted.load, 0.0);
    EXPECT_EQ(shorted.gamma, -1.0);
    const ExactLine open = exact_line(75, Load{LOAD_OPEN, 30, -40});
    EXPECT_EQ(open.load, 0.0);
    EXPECT_EQ(open.gamma, 1.0);
}

} // namespace
} // namespace vantorel
