// Arithmetic on phasors in polar form. Each of the four operations takes the
// magnitude and angle of a, then of b, and writes its result into
// polar_result with the angle brought into [0, 360). None of them fails:
// a divisor near zero, a sum on the imaginary axis and a vanishing quotient
// each give a fixed result.
//
// Named values are rounded to single precision where they are formed; the
// math functions run in double precision. Keep it that way: the plot tables
// are compared value for value.
#pragma once

#include <cstdint>

namespace vantorel {

constexpr float RADIANS_PER_DEGREE = 0.017453292f;
constexpr float DEGREES_PER_RADIAN = 57.29578f;

// The bound of a divisor near zero, compared strictly against the float operand.
constexpr double ZERO_DIVISOR_LIMIT = 0.0001;

void polar_mul(float a_magnitude, float a_angle, float b_magnitude, float b_angle);
void polar_div(float a_magnitude, float a_angle, float b_magnitude, float b_angle);
void polar_add(float a_magnitude, float a_angle, float b_magnitude, float b_angle);
void polar_sub(float a_magnitude, float a_angle, float b_magnitude, float b_angle);

// Rounds to the nearest integer with halves going up for x >= 0; a negative
// x is truncated toward zero. Meant for x above -32768 and below 32767.5;
// values beyond that saturate, and NaN gives 0.
std::int16_t round_half_up(float x);

} // namespace vantorel
