// What the exercises' solving, checking and sheets share: degrees and the
// wrap of a distance every half wavelength.
#pragma once

#include <cmath>
#include <numbers>

namespace vantorel::exercises_internal {

constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;

// Distances wrap every half wavelength; brings one into [0, 0.5).
inline double half_wave(double d) {
    d = std::fmod(d, 0.5);
    if (d < 0) {
        d += 0.5;
    }
    return d >= 0.5 ? 0.0 : d;
}

} // namespace vantorel::exercises_internal
