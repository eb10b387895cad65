#include "model/polar.h"

#include "model/line_state.h"

#include <cmath>

namespace vantorel {

namespace {

// The bound of a sum on the imaginary axis and of a vanishing quotient,
// compared strictly against float values.
constexpr double SMALL_VALUE_LIMIT = 0.001;

// Brings polar_result's angle from [-360, 720) into [0, 360). Each step runs
// once and rounds to float, so a tiny negative angle becomes 360 and then 0.
void normalise_angle() {
    if (polar_result.angle < 0.0f) {
        polar_result.angle = polar_result.angle + 360.0f;
    }
    if (polar_result.angle >= 360.0f) {
        polar_result.angle = polar_result.angle - 360.0f;
    }
}

// Shared by polar_add and polar_sub: sign is +1 or -1 for b's contribution.
void polar_sum(float a_magnitude, float a_angle, float b_magnitude, float b_angle, double sign) {
    const double a_radians = static_cast<double>(a_angle) * RADIANS_PER_DEGREE;
    const double b_radians = static_cast<double>(b_angle) * RADIANS_PER_DEGREE;
    const float x = static_cast<float>(static_cast<double>(a_magnitude) * std::cos(a_radians) +
                                       sign * b_magnitude * std::cos(b_radians));
    const float y = static_cast<float>(static_cast<double>(a_magnitude) * std::sin(a_radians) +
                                       sign * b_magnitude * std::sin(b_radians));
    polar_result.magnitude =
        static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
    if (x > -SMALL_VALUE_LIMIT && x < SMALL_VALUE_LIMIT) {
        // On the imaginary axis; atan2 is not asked. A zero y counts as up.
        polar_result.angle = y < 0.0f ? 270.0f : 90.0f;
    } else {
        polar_result.angle = static_cast<float>(
            std::atan2(static_cast<double>(y), static_cast<double>(x)) * DEGREES_PER_RADIAN);
    }
    normalise_angle();
}

} // namespace

void polar_mul(float a_magnitude, float a_angle, float b_magnitude, float b_angle) {
    polar_result.magnitude = a_magnitude * b_magnitude;
    polar_result.angle = a_angle + b_angle;
    normalise_angle();
}

void polar_div(float a_magnitude, float a_angle, float b_magnitude, float b_angle) {
    if (b_magnitude > -ZERO_DIVISOR_LIMIT && b_magnitude < ZERO_DIVISOR_LIMIT) {
        polar_result.magnitude = INFINITE_MAGNITUDE;
        polar_result.angle = 180.0f;
        return;
    }
    polar_result.magnitude = a_magnitude / b_magnitude;
    polar_result.angle = a_angle - b_angle;
    normalise_angle();
    if (polar_result.magnitude < SMALL_VALUE_LIMIT) {
        polar_result.angle = 0.0f;
    }
}

void polar_add(float a_magnitude, float a_angle, float b_magnitude, float b_angle) {
    polar_sum(a_magnitude, a_angle, b_magnitude, b_angle, 1.0);
}

void polar_sub(float a_magnitude, float a_angle, float b_magnitude, float b_angle) {
    polar_sum(a_magnitude, a_angle, b_magnitude, b_angle, -1.0);
}

std::int16_t round_half_up(float x) {
    if (std::isnan(x)) {
        return 0;
    }
    if (x <= -32768.0f) {
        return INT16_MIN;
    }
    if (x >= 32767.0f) {
        return INT16_MAX;
    }
    const auto t = static_cast<std::int16_t>(x);
    const float h = static_cast<float>(t) + 0.5f;
    return x >= h ? static_cast<std::int16_t>(t + 1) : t;
}

} // namespace vantorel
