#include "model/slotted_line.h"

#include "model/line_state.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace vantorel {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int DIALOGUE_LIMIT = 32767;

// A ratio this large or larger is total reflection: (S - 1) / (S + 1) is 1
// in double precision, and the load is taken as purely reactive.
constexpr double SLOTTED_TOTAL_REFLECTION_VSWR = 1.0e16;

SlottedLoad refused(const char* why) {
    SlottedLoad out{};
    out.ok = false;
    out.error = why;
    return out;
}

// sin and cos of pi x for 0 <= x < 1, exactly 0 where they vanish (x = 0,
// x = 0.5): the arguments are folded so that the subtractions are exact.
void sin_cos_pi(double x, double* s, double* c) {
    *s = x <= 0.5 ? std::sin(PI * x) : std::sin(PI * (1.0 - x));
    *c = x < 0.25 ? std::cos(PI * x) : std::sin(PI * (0.5 - x));
}

std::complex<double> reflection(double z0, std::int16_t kind, double r, double x) {
    if (kind == LOAD_OPEN) {
        return 1.0;
    }
    if (kind == LOAD_SHORT) {
        return -1.0;
    }
    const std::complex<double> z(r, x);
    return (z - z0) / (z + z0);
}

} // namespace

SlottedLoad slotted_line_load(double z0, double vswr, double minimum_wavelengths) {
    if (!(z0 > 0.0) || !std::isfinite(z0)) {
        return refused("the characteristic impedance must be a positive number of ohms");
    }
    if (!(vswr >= 1.0)) {
        return refused("the VSWR must be 1 or more");
    }
    const double d = minimum_wavelengths;
    if (!(d >= 0.0 && d < 0.5)) {
        return refused(
            "the first voltage minimum must lie from 0 up to 0.5 wavelengths from the load");
    }

    SlottedLoad out{};
    out.ok = true;
    out.error = "";
    out.load_kind = LOAD_USER;
    out.electrical_angle = 360.0 * d;
    const bool total = vswr >= SLOTTED_TOTAL_REFLECTION_VSWR;
    out.gamma_magnitude = total ? 1.0 : (vswr - 1.0) / (vswr + 1.0);
    // At the minimum the reflected wave opposes the incident one:
    // angle(gamma) - 2 beta D = -180 degrees.
    out.gamma_angle = 720.0 * d - 180.0;
    if (out.gamma_angle == -180.0) {
        out.gamma_angle = 180.0;
    }
    if (vswr == 1.0) {
        out.gamma_angle = 0.0;
        out.resistance = z0;
        out.reactance = 0.0;
        return out;
    }

    double s = 0.0;
    double c = 0.0;
    sin_cos_pi(2.0 * d, &s, &c);
    // Z0 (1 - j S t) / (S - j t) with numerator and denominator multiplied by
    // cos^2 / S^2, so that neither t nor S can overflow; u = 1 / S.
    const double u = total ? 0.0 : 1.0 / vswr;
    if (u == 0.0 && c == 0.0) {
        out.load_kind = LOAD_OPEN;
        return out;
    }
    if (u == 0.0 && s == 0.0) {
        out.load_kind = LOAD_SHORT;
        return out;
    }
    const double denominator = c * c + s * s * u * u;
    out.resistance = z0 * u / denominator;
    out.reactance = z0 * s * c * (u - 1.0) * (u + 1.0) / denominator;
    return out;
}

DialogueLoad dialogue_load(double z0, const SlottedLoad& exact) {
    if (exact.load_kind != LOAD_USER) {
        return DialogueLoad{exact.load_kind, 0, 0, false};
    }
    const auto whole = [](double v, int low) {
        return static_cast<int>(std::clamp(std::round(v), static_cast<double>(low),
                                           static_cast<double>(DIALOGUE_LIMIT)));
    };
    DialogueLoad user{LOAD_USER, whole(exact.resistance, 1),
                      whole(exact.reactance, -DIALOGUE_LIMIT), false};
    user.rounded = user.resistance != exact.resistance || user.reactance != exact.reactance;

    const std::complex<double> target =
        reflection(z0, LOAD_USER, exact.resistance, exact.reactance);
    const double to_user =
        std::abs(reflection(z0, LOAD_USER, user.resistance, user.reactance) - target);
    const double to_open = std::abs(1.0 - target);
    const double to_short = std::abs(-1.0 - target);
    if (to_open < to_user && to_open <= to_short) {
        return DialogueLoad{LOAD_OPEN, 0, 0, true};
    }
    if (to_short < to_user) {
        return DialogueLoad{LOAD_SHORT, 0, 0, true};
    }
    return user;
}

} // namespace vantorel
