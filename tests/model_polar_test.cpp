// Polar phasor arithmetic: the four operations at their special cases, the
// angle normalisation and round_half_up.
#include "model/line_state.h"
#include "model/polar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantorel {
namespace {

enum Op { MUL, DIV, ADD, SUB };

// Operands a and b with the expected result, magnitudes first and angles in degrees. Where exact
// is false, the comparison allows 1e-4.
struct PolarCase {
    const char* name;
    Op op;
    float a_magnitude, a_angle, b_magnitude, b_angle;
    float magnitude, angle;
    bool exact; // the result comes from a fixed rule, so it is bit for bit
};

// The operations leave their answer in the shared polar_result, so it is first filled with -1. An
// operation that failed to write it would then miss its expected values instead of passing on the
// previous case's.
void run(const PolarCase& c) {
    polar_result = PolarValue{-1.0f, -1.0f};
    switch (c.op) {
    case MUL:
        polar_mul(c.a_magnitude, c.a_angle, c.b_magnitude, c.b_angle);
        break;
    case DIV:
        polar_div(c.a_magnitude, c.a_angle, c.b_magnitude, c.b_angle);
        break;
    case ADD:
        polar_add(c.a_magnitude, c.a_angle, c.b_magnitude, c.b_angle);
        break;
    case SUB:
        polar_sub(c.a_magnitude, c.a_angle, c.b_magnitude, c.b_angle);
        break;
    }
}

// 0.0001 and 0.001 held in single precision, and their float neighbours.
const float DIVISOR_LIMIT_F = 0.0001f; // 9.99999974737875e-05, below the double limit
// Comparing this float with the double 0.001 puts it on the upper side, and the next float down,
// about 0.00099999993, on the lower. The pair pins the threshold between two adjacent floats.
const float SMALL_F = 0.001f;          // 0.0010000000474974513, above the double limit
const float BELOW_SMALL_F = std::nextafter(0.001f, 0.0f);

// Many rows sit on the two sides of a rule. A divisor under 0.0001, even for 0 / 0, gives the
// fixed 32760 at 180. For sums, a real part under 0.001 counts as the imaginary axis: 28 at 45
// plus 28 at 135 has real parts 19.8 and -19.8, hence exactly 90. An angle of -0.000001 plus 360
// rounds to 360 in single precision, which is out of range, so 0 is expected.
const PolarCase POLAR_CASES[] = {
    {"mul turns back past zero", MUL, 28, 0, 1, -45, 28, 315, true},
    {"mul wraps past 360", MUL, 28, 315, 1, 90, 28, 45, true},
    {"mul raw angle -360 gives 0", MUL, 1, -360, 1, 0, 1, 0, true},
    {"mul raw angle just below 720", MUL, 1, 719, 1, 0, 1, 359, true},
    {"mul tiny negative angle becomes 0", MUL, 1, -0.000001f, 1, 0, 1, 0, true},
    {"mul magnitudes multiply", MUL, 12.5f, 30, 2, 40, 25, 70, true},

    {"div by a divisor under the limit", DIV, 28, 90, 0.00005f, 0, 32760, 180, true},
    {"div by 0.0001 in single precision", DIV, 28, 90, DIVISOR_LIMIT_F, 0, 32760, 180, true},
    {"div by a negative near-zero divisor", DIV, 28, 90, -0.00005f, 0, 32760, 180, true},
    {"div by zero", DIV, 0, 0, 0, 0, 32760, 180, true},
    {"div just above the limit divides", DIV, 28, 90, 0.0002f, 0, 28.0f / 0.0002f, 90, true},
    {"div of zero has angle 0", DIV, 0, 90, 56, 0, 0, 0, true},
    {"div quotient below 0.001 has angle 0", DIV, BELOW_SMALL_F, 90, 1, 0, BELOW_SMALL_F, 0, true},
    {"div quotient of 0.001f keeps its angle", DIV, SMALL_F, 90, 1, 0, SMALL_F, 90, true},
    {"div angle difference normalised", DIV, 28, 10, 28, 20, 1, 350, true},

    {"add at 45 degrees", ADD, 28, 90, 28, 0, 39.59798f, 45, false},
    {"add real part within 0.001 is the imaginary axis", ADD, 28, 45, 28, 135, 39.59798f, 90, true},
    {"add straight down is 270", ADD, 28, 270, 0, 0, 28, 270, true},
    {"add of nothing is 90", ADD, 0, 0, 0, 0, 0, 90, true},
    {"add x below 0.001 is on the axis", ADD, BELOW_SMALL_F, 0, 0, 0, BELOW_SMALL_F, 90, true},
    {"add x of 0.001f is off the axis", ADD, SMALL_F, 0, 0, 0, SMALL_F, 0, false},
    {"add accepts angles beyond a turn", ADD, 28, 720 + 90, 28, -360, 39.59798f, 45, false},
    {"add pointing left is 180", ADD, 10, 180, 5, 180, 15, 180, false},

    {"sub lands below the real axis", SUB, 28, 0, 28, 90, 39.59798f, 315, false},
    {"sub of a phasor from itself is 0 at 90", SUB, 50, 0, 50, 0, 0, 90, true},
    {"sub with b opposite adds", SUB, 28, 90, 28, 270, 56, 90, true},
};

TEST(PolarArithmetic, OperationsAndTheirSpecialCases) {
    for (const PolarCase& c : POLAR_CASES) {
        SCOPED_TRACE(c.name);
        run(c);
        if (c.exact) {
            EXPECT_EQ(polar_result.magnitude, c.magnitude);
            EXPECT_EQ(polar_result.angle, c.angle);
        } else {
            EXPECT_NEAR(polar_result.magnitude, c.magnitude, 1e-4);
            EXPECT_NEAR(polar_result.angle, c.angle, 1e-4);
        }
        // Asked of exact and approximate rows alike: 0 is allowed, 360 is not.
        EXPECT_GE(polar_result.angle, 0.0f);
        EXPECT_LT(polar_result.angle, 360.0f);
    }
}

TEST(PolarArithmetic, ConstantsAreTheFloatsNearestTheirValues) {
    // Computed in double and rounded once to float, so the constants must match to the last bit.
    EXPECT_EQ(RADIANS_PER_DEGREE, static_cast<float>(std::acos(-1.0) / 180.0));
    EXPECT_EQ(DEGREES_PER_RADIAN, static_cast<float>(180.0 / std::acos(-1.0)));
}

TEST(PolarArithmetic, EveryAngleInTheAcceptedRangeEndsInATurn) {
    // Raw angles from -360 up to 720 for mul and div; any angle for add and sub.
    for (float raw = -360.0f; raw < 720.0f; raw += 0.37f) {
        // With the other angle 0, raw reaches the normalisation unchanged through both the product
        // and the quotient.
        SCOPED_TRACE(raw);
        polar_mul(1.0f, raw, 1.0f, 0.0f);
        EXPECT_GE(polar_result.angle, 0.0f);
        EXPECT_LT(polar_result.angle, 360.0f);
        polar_div(1.0f, raw, 1.0f, 0.0f);
        EXPECT_GE(polar_result.angle, 0.0f);
        EXPECT_LT(polar_result.angle, 360.0f);
        // Here the first angle runs from -2520 to nearly 5040, many turns out. Magnitudes 3 and 2
        // cannot cancel, so the result stays at least 1 long and has a real direction.
        polar_sub(3.0f, raw * 7.0f, 2.0f, -raw);
        EXPECT_GE(polar_result.angle, 0.0f);
        EXPECT_LT(polar_result.angle, 360.0f);
    }
}

// Positive halves go up, while negatives lose their fraction: -1.5 gives -1 and -2.7 gives -2.
// Results stay within 16 bits, NaN gives 0, and 359.6 becomes 360, because rounding does not wrap
// an angle.
TEST(RoundHalfUp, RoundsHalvesUpAndTruncatesNegatives) {
    const struct {
        float x;
        int expected;
    } cases[] = {
        {0.0f, 0},
        {0.49f, 0},
        {0.5f, 1},
        {2.5f, 3},
        {2.49f, 2},
        {2.4999998f, 2},
        {39.598f, 40},
        {359.4f, 359},
        {359.5f, 360},
        {359.6f, 360},
        {359.7f, 360},
        {32760.0f, 32760},
        {32767.4f, 32767},
        {-0.5f, 0},
        {-0.6f, 0},
        {-1.5f, -1},
        {-2.7f, -2},
        {-32767.9f, -32767},
        // Beyond the accepted range: saturated rather than undefined.
        {40000.0f, 32767},
        {-40000.0f, -32768},
        {std::numeric_limits<float>::infinity(), 32767},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round_half_up(c.x), c.expected) << "x = " << c.x;
    }
}

} // namespace
} // namespace vantorel
