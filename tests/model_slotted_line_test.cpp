// The slotted-line measurement worked backwards: a load's exact VSWR and
// first voltage minimum give the same load again; the special points and the
// refused measurements; the nearest load the questions can take.
#include "model/exact_line.h"
#include "model/line_state.h"
#include "model/slotted_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vantorel {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// For an open or short, r and x are placeholders: the round trip then checks only the kind that
// comes back.
struct LoadCase {
    double z0;
    std::int16_t kind;
    double r;
    double x;
};

TEST(SlottedLineTest, ExactMeasurementGivesTheLoadBack) {
    // The last row is nearly matched: its reflection is only about 1.4e-5, so VSWR is about
    // 1.000028 and few of its digits carry the load. The rows with 32767 strain the other end,
    // close to total reflection.
    const LoadCase cases[] = {
        {50, LOAD_USER, 50, 0},         {50, LOAD_USER, 100, 50},
        {1, LOAD_USER, 1, 32767},       {75, LOAD_USER, 20, -130},
        {50, LOAD_OPEN, 0, 0},          {50, LOAD_SHORT, 0, 0},
        {50, LOAD_USER, 0, 50},         {50, LOAD_USER, 0, -50},
        {300, LOAD_USER, 0, -7},        {50, LOAD_USER, 200, 0},
        {50, LOAD_USER, 10, 0},         {1, LOAD_USER, 32767, 0},
        {32767, LOAD_USER, 1, 0},       {32767, LOAD_USER, 32767, -32767},
        {1, LOAD_USER, 1, -32767},      {600, LOAD_USER, 3.5, 1200.25},
        {50, LOAD_USER, 49.999, 0.001},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Z0 " << c.z0 << " kind " << c.kind << " load " << c.r << " + j" << c.x);
        const ExactLine line = exact_line(c.z0, Load{c.kind, c.r, c.x});
        // A load equal to Z0 has no standing wave and so no minimum to measure. Zero can stand in,
        // because at VSWR 1 the position has no effect on the load.
        const double minimum = line.minima_count > 0 ? line.voltage_minima[0] : 0.0;
        const SlottedLoad back = slotted_line_load(c.z0, line.vswr, minimum);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_NEAR(back.gamma_magnitude, line.gamma_magnitude, 1e-12);
        ASSERT_EQ(back.load_kind, c.kind);
        if (c.kind == LOAD_USER) {
            const std::complex<double> load(c.r, c.x);
            const std::complex<double> found(back.resistance, back.reactance);
            // The error is measured against the whole impedance, not part by part: for 1 - j32767
            // either part may be off by about 3.3e-5 ohm.
            EXPECT_LE(std::abs(found - load), 1e-9 * std::abs(load))
                << "found " << back.resistance << " + j" << back.reactance;
        }
    }
}

struct PointCase {
    double vswr;
    double minimum;
    std::int16_t kind;
    double r; // expected, LOAD_USER only
    double x;
};

// With S = 2 gamma's magnitude is 1/3. A minimum at the load makes gamma -1/3, so R = 50 (2/3) /
// (4/3) = 25; a quarter wave away it is +1/3 and R = 100.
TEST(SlottedLineTest, SpecialPoints) {
    const PointCase cases[] = {
        {1, 0, LOAD_USER, 50, 0},          // matched, wherever the minimum was read
        {1, 0.3, LOAD_USER, 50, 0},        //
        {2, 0, LOAD_USER, 25, 0},          // minimum at the load: R = Z0 / S
        {2, 0.25, LOAD_USER, 100, 0},      // a quarter wave away: R = Z0 S
        {INF, 0, LOAD_SHORT, 0, 0},        //
        {INF, 0.25, LOAD_OPEN, 0, 0},      //
        {INF, 0.125, LOAD_USER, 0, -50},   // -j Z0 tan(45 degrees)
        {INF, 0.375, LOAD_USER, 0, 50},    //
        {1e300, 0.125, LOAD_USER, 0, -50}, // very large: total reflection
        {1e16, 0.25, LOAD_OPEN, 0, 0},     //
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "S " << c.vswr << " D " << c.minimum);
        const SlottedLoad load = slotted_line_load(50, c.vswr, c.minimum);
        ASSERT_TRUE(load.ok) << load.error;
        ASSERT_EQ(load.load_kind, c.kind);
        if (c.kind == LOAD_USER) {
            // The tolerance is absolute, scaled by Z0, because several expected parts are 0 and a
            // relative one would demand exact equality there.
            EXPECT_NEAR(load.resistance, c.r, 1e-12 * 50);
            EXPECT_NEAR(load.reactance, c.x, 1e-12 * 50);
        }
    }
    // Just below total reflection the load is still finite and nearly reactive.
    const SlottedLoad nearly = slotted_line_load(50, 1e15, 0.125);
    // At 1e15 the magnitude is about 1 - 2e-15, which a double still tells from 1, and R comes to
    // about 1e-13 ohm. At 1e16, S - 1 and S + 1 both round to S, so the ratio is exactly 1.
    EXPECT_EQ(nearly.load_kind, LOAD_USER);
    EXPECT_GT(nearly.resistance, 0.0);
    EXPECT_LT(nearly.resistance, 1e-12);
    EXPECT_NEAR(nearly.reactance, -50, 1e-12);
    // The steps shown: gamma's angle from the minimum, in (-180, 180].
    EXPECT_DOUBLE_EQ(slotted_line_load(50, 3, 0).gamma_angle, 180.0);
    // The angle is 720 degrees times the minimum, less 180. A minimum of 0 gives -180, which the
    // half-open range writes as +180.
    EXPECT_DOUBLE_EQ(slotted_line_load(50, 3, 0.25).gamma_angle, 0.0);
    EXPECT_DOUBLE_EQ(slotted_line_load(50, 3, 0.125).gamma_angle, -90.0);
    EXPECT_DOUBLE_EQ(slotted_line_load(50, 3, 0.125).gamma_magnitude, 0.5);
}

TEST(SlottedLineTest, RefusesMeasurementsOutOfRange) {
    // Columns are Z0, VSWR and minimum in wavelengths. Each row spoils one value and keeps the
    // others valid, so the refusal can only come from that one. Minima repeat every half wave, so
    // 0.5 itself is already out of range. An infinite VSWR is absent because it is a valid
    // reading.
    const double bad[][3] = {
        {0, 2, 0.1},      {-50, 2, 0.1}, {NaN, 2, 0.1},  {INF, 2, 0.1},
        {50, 0.999, 0.1}, {50, -1, 0.1}, {50, NaN, 0.1}, {50, 2, -0.001},
        {50, 2, 0.5},     {50, 2, 0.75}, {50, 2, NaN},   {50, 2, INF},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(testing::Message() << b[0] << " " << b[1] << " " << b[2]);
        const SlottedLoad load = slotted_line_load(b[0], b[1], b[2]);
        EXPECT_FALSE(load.ok);
        // Must stop the test on null, since strlen and strchr below would read through the
        // pointer.
        ASSERT_NE(load.error, nullptr);
        EXPECT_GT(std::strlen(load.error), 0u);
        EXPECT_EQ(std::strchr(load.error, '\n'), nullptr);
    }
    EXPECT_TRUE(slotted_line_load(50, 2, 0.4999999).ok);
}

// Builds a load directly, so the cases can hold values without finding a measurement that yields
// them; the fields not set here stay zeroed.
SlottedLoad user_load(double r, double x) {
    SlottedLoad load{};
    load.ok = true;
    load.load_kind = LOAD_USER;
    load.resistance = r;
    load.reactance = x;
    return load;
}

struct DialogueCase {
    double r;
    double x;
    std::int16_t kind;
    int whole_r;
    int whole_x;
    bool rounded;
};

// Parts go to the nearest whole ohm, with 12.5 becoming 13, and are held within 32767 either way.
// Zero resistance beside a reactance becomes 1, while 0.3 + j0 turns into a short and 1e9 into an
// open.
TEST(SlottedLineTest, NearestLoadTheQuestionsTake) {
    const DialogueCase cases[] = {
        {100, 50, LOAD_USER, 100, 50, false}, {100.4, 49.6, LOAD_USER, 100, 50, true},
        {0, 50, LOAD_USER, 1, 50, true},      {0.3, 0, LOAD_SHORT, 0, 0, true},
        {1e9, 0, LOAD_OPEN, 0, 0, true},      {40000, -100, LOAD_USER, 32767, -100, true},
        {2, -1e12, LOAD_OPEN, 0, 0, true},    {12.5, -40000, LOAD_USER, 13, -32767, true},
    };
    for (const DialogueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << " + j" << c.x);
        const DialogueLoad d = dialogue_load(50, user_load(c.r, c.x));
        ASSERT_EQ(d.load_kind, c.kind);
        // The flag also covers a changed kind: 0.3 ohm taken as a short counts as rounded.
        EXPECT_EQ(d.rounded, c.rounded);
        if (c.kind == LOAD_USER) {
            EXPECT_EQ(d.resistance, c.whole_r);
            EXPECT_EQ(d.reactance, c.whole_x);
        }
    }
    // A load that is already open passes through unchanged and unflagged, unlike the 1e9 ohm case,
    // which becomes open only by rounding.
    SlottedLoad open{};
    open.load_kind = LOAD_OPEN;
    EXPECT_EQ(dialogue_load(50, open).load_kind, LOAD_OPEN);
    EXPECT_FALSE(dialogue_load(50, open).rounded);
}

} // namespace
} // namespace vantorel
