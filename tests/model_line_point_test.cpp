// The line at any point against the closed form computed another way, in long
// double from Gamma turned along the line: V / V+ = 1 + Gamma(d),
// I / I+ = 1 - Gamma(d), Z = Z0 (1 + Gamma(d)) / (1 - Gamma(d)).
#include "model/exact_line.h"
#include "model/line_point.h"
#include "model/line_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

namespace vantorel {
namespace {

using Complex = std::complex<long double>;
// Long double carries more digits than double on many platforms, and there the reference's own
// rounding stays well below the tolerances used here.
constexpr long double PI_L = 3.141592653589793238462643383279502884L;
constexpr long double DEGREES_L = 180.0L / PI_L;

// r and x matter to reference_gamma only when kind is LOAD_USER; the open and short entries carry
// zeros there.
struct LineCase {
    double z0;
    std::int16_t kind;
    double r;
    double x;
};

// Chosen for the edges: 50 on 50 gives Gamma = 0, the entries without resistance and the open and
// short give |Gamma| = 1, and 0 + j0 must act as a short though it is entered as a value. The 1
// and 32767 ohm lines strain the arithmetic with very unequal impedances.
const LineCase LOADS[] = {
    {50, LOAD_USER, 50, 0},        {50, LOAD_USER, 100, 50},   {75, LOAD_USER, 30, -40},
    {50, LOAD_OPEN, 0, 0},         {50, LOAD_SHORT, 0, 0},     {50, LOAD_USER, 0, 50},
    {50, LOAD_USER, 0, -20},       {50, LOAD_USER, 0, 0},      {1, LOAD_USER, 32767, 32767},
    {32767, LOAD_USER, 1, -32767}, {300, LOAD_USER, 0.001, 0}, {50, LOAD_USER, 30.5, -40.25},
};

// Gamma at the load, turned clockwise by 4 pi d. For 100 + j50 on 50 ohms it is (50 + j50) / (150
// + j50) = 0.4 + j0.2; at d = 0.25 the turn is half a circle, which gives -0.4 - j0.2.
Complex reference_gamma(const LineCase& load, long double d) {
    Complex gamma;
    if (load.kind == LOAD_USER) {
        const Complex zl{load.r, load.x};
        gamma = (zl - static_cast<long double>(load.z0)) / (zl + static_cast<long double>(load.z0));
    } else {
        // An open has no finite zl to put in the quotient above, so both ideal ends are set
        // directly.
        gamma = load.kind == LOAD_OPEN ? 1.0L : -1.0L;
    }
    // The turn taken modulo a whole turn first, so that far out the reference
    // keeps its digits.
    return gamma * std::polar(1.0L, -4.0L * PI_L * std::fmod(d, 0.5L));
}

// The difference of two angles in degrees, across the half turn.
long double angle_gap(long double a, long double b) {
    // The remainder folds the difference into -180 to 180 first: 179.9 against -179.9 differs by
    // 359.8, which folds to -0.2 and counts as 0.2 degrees.
    return std::fabs(std::remainder(a - b, 360.0L));
}

// Compares magnitudes absolutely but lets the angle's tolerance widen: 1e-11 degrees for a
// reference of length 1, 1e-9 for one of 0.01. Below 1e-9 the direction is mostly rounding, so the
// angle is then checked only when the magnitude is exactly zero.
void expect_phasor(double magnitude, double angle, Complex reference, const char* what) {
    EXPECT_NEAR(magnitude, std::abs(reference), 1e-13) << what;
    EXPECT_TRUE(angle > -180.0 && angle <= 180.0) << what << " " << angle;
    if (std::abs(reference) > 1e-9L) {
        // An angle's error grows as the phasor shrinks.
        EXPECT_LE(angle_gap(angle, std::arg(reference) * DEGREES_L), 1e-11L / std::abs(reference))
            << what;
    } else if (magnitude == 0.0) {
        // A zero phasor has no direction; the rule is that its angle reads 0.
        EXPECT_EQ(angle, 0.0) << what;
    }
}

// Fixed places on and between the eighths, several beyond half a wavelength, and some a hair away
// from 0 and 0.25, where nodes of an open or short lie.
std::vector<double> distances() {
    std::vector<double> out = {0.0,   0.001,  0.0625, 0.1, 0.125,       0.2,        0.25, 0.3,
                               0.375, 0.4999, 0.5,    0.7, 0.99,        0.9999,     1.0,  1.3,
                               2.625, 17.01,  1e-12,  1e6, 0.25 + 1e-9, 0.25 - 1e-9};
    // The constant seed makes a failing distance come back on the next run.
    std::mt19937 random(24);
    std::uniform_real_distribution<double> anywhere(0.0, 3.0);
    for (int i = 0; i < 200; ++i) {
        out.push_back(anywhere(random));
    }
    return out;
}

TEST(LinePoint, AgreesWithTheClosedFormAnywhere) {
    const std::vector<double> ds = distances();
    for (const LineCase& load : LOADS) {
        const ExactLine line = exact_line(load.z0, Load{load.kind, load.r, load.x});
        for (const double d : ds) {
            SCOPED_TRACE(testing::Message() << load.z0 << " ohms, kind " << load.kind << ", "
                                            << load.r << " " << load.x << ", d " << d);
            const LinePoint point = line_point(line, d);
            EXPECT_EQ(point.wavelengths_from_load, d);
            const Complex gamma = reference_gamma(load, d);
            // std::complex arithmetic does not mix precisions, so the double result is widened
            // before the subtraction.
            EXPECT_LE(std::abs(Complex(point.gamma) - gamma), 1e-13L);
            // Exact on purpose: the magnitude does not change along the line, so the point must
            // carry the line's own figure and not one recomputed from the turned Gamma.
            EXPECT_EQ(point.gamma_magnitude, line.gamma_magnitude);
            expect_phasor(point.voltage_magnitude, point.voltage_angle, 1.0L + gamma, "V");
            expect_phasor(point.current_magnitude, point.current_angle, 1.0L - gamma, "I");

            // At the chart's centre there is no angle to read, so the flag must be off and the
            // angle 0.
            if (std::abs(gamma) < 1e-12L) {
                EXPECT_FALSE(point.has_toward_generator);
                EXPECT_EQ(point.gamma_angle, 0.0);
            } else {
                EXPECT_LE(angle_gap(point.gamma_angle, std::arg(gamma) * DEGREES_L), 1e-9L);
                // 0 at the short's side (180 degrees), growing clockwise.
                ASSERT_TRUE(point.has_toward_generator);
                EXPECT_TRUE(point.toward_generator >= 0.0 && point.toward_generator < 0.5);
                // Half a wavelength is a full turn, hence 720 degrees to the wavelength: 180
                // degrees reads 0, 90 reads 0.125, 0 reads 0.25 and -90 reads 0.375. The remainder
                // below lets a value just under 0.5 agree with 0.
                const long double reading = (180.0L - std::arg(gamma) * DEGREES_L) / 720.0L;
                EXPECT_LE(std::fabs(std::remainder(point.toward_generator - reading, 0.5L)),
                          1e-11L);
            }

            const Complex below = 1.0L - gamma;
            // Gamma = 1 makes Z infinite. It happens for the open at 0 and the short at 0.25, but
            // also for j50 on 50 ohms at 0.125, where Gamma = j has turned by -90 degrees.
            if (std::abs(below) < 1e-12L) {
                EXPECT_TRUE(point.impedance_infinite);
                // The flag alone tells of an infinite impedance, the value being 0, so a reader
                // must test the flag before using the value.
                EXPECT_EQ(point.impedance, 0.0);
                continue;
            }
            const Complex z = static_cast<long double>(load.z0) * (1.0L + gamma) / below;
            if (std::abs(below) < 1e-6L) {
                continue; // the reference cancels too much to judge a huge impedance
            }
            ASSERT_FALSE(point.impedance_infinite);
            // Dividing by 1 - Gamma magnifies a small error in Gamma, so the relative allowance
            // grows as that difference shrinks. The second term is a floor for impedances near 0.
            EXPECT_LE(std::abs(Complex(point.impedance) - z),
                      1e-12L * std::abs(z) / std::abs(below) + 1e-9L * load.z0)
                << point.impedance << " against " << std::complex<double>(z);
        }
    }
}

TEST(LinePoint, EqualsTheExactFiguresAtTheNinePoints) {
    for (const LineCase& load : LOADS) {
        const ExactLine line = exact_line(load.z0, Load{load.kind, load.r, load.x});
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            // k = 0 is a whole wavelength from the load and k = 6 a quarter. Eighths are exact in
            // binary, so plain equality can be asked for.
            const LinePoint point = line_point(line, (8 - k) / 8.0);
            EXPECT_EQ(point.impedance_infinite, line.zin_infinite[k]) << k;
            EXPECT_EQ(point.impedance, line.zin[k]) << k;
            EXPECT_EQ(point.gamma, line.position_gamma[k]) << k;
        }
    }
    // The textbook's 100 + j50 on 50 ohms, and a point between the screens':
    // 0.3 wavelengths out, tan(108 degrees), Z = 50 (2 + j(1 + t)) / (1 - t + 2jt).
    const ExactLine line = exact_line(50, Load{LOAD_USER, 100, 50});
    // A quarter wave inverts the load: 50 * 50 / (100 + j50) = 20 - j10.
    EXPECT_LT(std::abs(line_point(line, 0.25).impedance - std::complex<double>(20, -10)), 1e-12);
    const double t = std::tan(0.6 * std::numbers::pi);
    const std::complex<double> j{0, 1};
    const std::complex<double> z = 50.0 * (2.0 + j * (1.0 + t)) / (1.0 - t + 2.0 * j * t);
    EXPECT_LT(std::abs(line_point(line, 0.3).impedance - z), 1e-11);
}

TEST(LinePoint, RepeatsEveryHalfWavelength) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> within(0.0, 0.5);
    for (const LineCase& load : LOADS) {
        const ExactLine line = exact_line(load.z0, Load{load.kind, load.r, load.x});
        for (int i = 0; i < 40; ++i) {
            const double d = within(random);
            const LinePoint near = line_point(line, d);
            // Odd counts show that the period is half a wavelength and not only a whole one; 2000
            // halves put the point 1000 wavelengths out.
            for (const int halves : {2, 3, 7, 2000}) {
                const LinePoint far = line_point(line, d + 0.5 * halves);
                SCOPED_TRACE(testing::Message() << "d " << d << " + " << halves << " halves");
                // d + n/2 rounds d to the far point's spacing.
                const double shift = std::fabs((d + 0.5 * halves) - 0.5 * halves - d);
                // Gamma moves by 4 pi, about 12.6, per wavelength, so 20 covers it with room. Near
                // 1000 wavelengths doubles lie about 1.1e-13 apart, so the shift reaches about
                // 5.7e-14 and adds some 1.1e-12.
                const double tolerance = 1e-12 + 20.0 * shift;
                EXPECT_NEAR(far.voltage_magnitude, near.voltage_magnitude, tolerance);
                EXPECT_NEAR(far.current_magnitude, near.current_magnitude, tolerance);
                EXPECT_LE(std::abs(far.gamma - near.gamma), tolerance);
                EXPECT_EQ(far.impedance_infinite, near.impedance_infinite);
                // |dZ / dd| = 2 pi |Z0 + Z^2 / Z0|.
                const double size = std::abs(near.impedance);
                // The 7 stands just above 2 pi, and the sum of magnitudes bounds the slope given
                // above.
                EXPECT_LE(std::abs(far.impedance - near.impedance),
                          1e-12 * (load.z0 + size) +
                              7.0 * shift * (load.z0 + size * size / load.z0));
            }
        }
    }
}

TEST(LinePoint, OpenAndShortAtTheirNodes) {
    struct Case {
        std::int16_t kind;
        double d;
        double voltage;   // |V| / |V+|
        double current;   // |I| / |I+|
        bool infinite;    // the impedance
        double reactance; // ohms, where finite (the resistance is 0)
        double toward_generator;
    };
    // From |V| = 2 |cos(2 pi d)| and Z = -j50 cot(2 pi d) for the open, with sine and j50 tan for
    // the short's. The open starts at 0.25 toward the generator, so at d = 0.25 it reaches 0.5,
    // which reads 0.
    const Case cases[] = {
        {LOAD_OPEN, 0.0, 2, 0, true, 0, 0.25},
        {LOAD_OPEN, 0.125, std::sqrt(2.0), std::sqrt(2.0), false, -50, 0.375},
        {LOAD_OPEN, 0.25, 0, 2, false, 0, 0.0},
        {LOAD_OPEN, 0.5, 2, 0, true, 0, 0.25},
        {LOAD_OPEN, 0.75, 0, 2, false, 0, 0.0},
        {LOAD_OPEN, 3.25, 0, 2, false, 0, 0.0},
        {LOAD_SHORT, 0.0, 0, 2, false, 0, 0.0},
        {LOAD_SHORT, 0.125, std::sqrt(2.0), std::sqrt(2.0), false, 50, 0.125},
        {LOAD_SHORT, 0.25, 2, 0, true, 0, 0.25},
        {LOAD_SHORT, 0.5, 0, 2, false, 0, 0.0},
        {LOAD_SHORT, 1.75, 2, 0, true, 0, 0.25},
        {LOAD_SHORT, 1.0, 0, 2, false, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.kind == LOAD_OPEN ? "open" : "short") << " at " << c.d);
        const LinePoint point = line_point(exact_line(50, Load{c.kind, 0, 0}), c.d);
        // The bound of 1e-15 further down would let through the 6e-17 that a cosine of a rounded
        // pi / 2 leaves; these checks do not.
        if (c.voltage == 0.0) {
            EXPECT_EQ(point.voltage_magnitude, 0.0); // a node is exactly a node
            EXPECT_EQ(point.voltage_angle, 0.0);
        }
        if (c.current == 0.0) {
            EXPECT_EQ(point.current_magnitude, 0.0);
            EXPECT_EQ(point.current_angle, 0.0);
        }
        EXPECT_NEAR(point.voltage_magnitude, c.voltage, 1e-15);
        EXPECT_NEAR(point.current_magnitude, c.current, 1e-15);
        EXPECT_EQ(point.impedance_infinite, c.infinite);
        EXPECT_EQ(point.impedance.real(), 0.0);
        EXPECT_NEAR(point.impedance.imag(), c.reactance, 1e-12);
        EXPECT_EQ(point.gamma_magnitude, 1.0);
        EXPECT_NEAR(point.toward_generator, c.toward_generator, 1e-15);
    }
    // Beside the nodes the impedance is finite and large, the voltage small.
    const LinePoint beside = line_point(exact_line(50, Load{LOAD_OPEN, 0, 0}), 1e-9);
    EXPECT_FALSE(beside.impedance_infinite);
    // About 8e9 ohms, so 1e-3 is a relative bound near 1e-13.
    EXPECT_NEAR(beside.impedance.imag(), -50.0 / std::tan(2e-9 * std::numbers::pi), 1e-3);
    const double past = 0.5 + 1e-9;
    const LinePoint near_node = line_point(exact_line(50, Load{LOAD_SHORT, 0, 0}), past);
    // Subtracting 0.5 from past recovers the offset as it was actually rounded, so the sine is
    // taken at the same place as the point.
    EXPECT_NEAR(near_node.voltage_magnitude / std::sin(2.0 * std::numbers::pi * (past - 0.5)), 2.0,
                1e-12);
}

TEST(LinePoint, MatchedLineIsFlat) {
    const ExactLine line = exact_line(50, Load{LOAD_USER, 50, 0});
    for (const double d : {0.0, 0.1, 0.3, 0.7, 5.5}) {
        const LinePoint point = line_point(line, d);
        EXPECT_EQ(point.voltage_magnitude, 1.0);
        EXPECT_EQ(point.current_magnitude, 1.0);
        // Angles are relative to the forward wave at the same point, so they stay 0 however far
        // out the point lies.
        EXPECT_EQ(point.voltage_angle, 0.0);
        EXPECT_EQ(point.current_angle, 0.0);
        EXPECT_EQ(point.gamma, 0.0);
        EXPECT_FALSE(point.has_toward_generator);
        EXPECT_LT(std::abs(point.impedance - 50.0), 1e-12);
    }
}

TEST(LinePoint, DistanceAtAGammaAngleIsWhereTheCircleMeetsIt) {
    for (const LineCase& load : LOADS) {
        const ExactLine line = exact_line(load.z0, Load{load.kind, load.r, load.x});
        for (const double d : {0.0, 0.01, 0.125, 0.2, 0.3, 0.4999, 0.7, 1.0}) {
            // The way back from angle to distance is known only within half a wavelength: 0.7
            // comes back as 0.2. On a matched line no angle marks a place, and the answer is 0.
            const double found =
                line_distance_at_gamma_angle(line, line_point(line, d).gamma_angle);
            ASSERT_TRUE(found >= 0.0 && found < 0.5) << found;
            if (line.gamma_magnitude == 0.0) {
                EXPECT_EQ(found, 0.0);
            } else {
                EXPECT_NEAR(std::remainder(found - d, 0.5), 0.0, 1e-12) << load.r << " " << d;
            }
        }
    }
}

TEST(LinePoint, TakesOnlyFiniteDistancesFromTheLoad) {
    const double inf = std::numeric_limits<double>::infinity();
    // Negative zero counts as the load itself, and there is no upper limit short of infinity.
    for (const double d : {-0.0, 0.0, 1e-300, 0.5, 1e300}) {
        EXPECT_TRUE(valid_line_distance(d)) << d;
    }
    for (const double d : {-1e-300, -0.25, inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(valid_line_distance(d)) << d;
        // Out of range reads as the load's point, never a NaN.
        const LinePoint point = line_point(exact_line(50, Load{LOAD_USER, 100, 50}), d);
        EXPECT_EQ(point.impedance, std::complex<double>(100, 50));
    }
}

} // namespace
} // namespace vantorel
