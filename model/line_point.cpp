#include "model/line_point.h"

#include <cmath>
#include <numbers>

namespace vantorel {

namespace {

constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;
constexpr double HALF_ROOT_TWO = std::numbers::sqrt2 / 2.0;

std::complex<double> turn_back_quarter(std::complex<double> value) {
    return {value.imag(), -value.real()}; // times -j, without rounding
}

// Zin = Z0 (ZL + j Z0 t) / (Z0 + j ZL t) at the four values of t = tan(beta d)
// that multiples of an eighth of a wavelength meet (0, 1, infinite, -1);
// returns false where the impedance is infinite.
bool user_impedance_at_eighths(const ExactLine& line, int eighths, std::complex<double>* out) {
    const std::complex<double> j{0.0, 1.0};
    const std::complex<double> load = line.load;
    const double z0 = line.z0;
    std::complex<double> denominator;
    switch (eighths) {
    case 0:
        *out = load;
        return true;
    case 1:
        denominator = z0 + j * load;
        if (denominator == 0.0) {
            return false;
        }
        *out = z0 * (load + j * z0) / denominator;
        return true;
    case 2:
        if (load == 0.0) {
            return false;
        }
        *out = z0 * (z0 / load);
        return true;
    default:
        denominator = z0 - j * load;
        if (denominator == 0.0) {
            return false;
        }
        *out = z0 * (load - j * z0) / denominator;
        return true;
    }
}

// The open and short loads are the limits ZL -> infinity and ZL = 0.
bool ideal_impedance_at_eighths(const ExactLine& line, int eighths, std::complex<double>* out) {
    const bool open = line.load_kind == LOAD_OPEN;
    switch (eighths) {
    case 0:
        *out = 0.0;
        return !open;
    case 1:
        *out = {0.0, open ? -line.z0 : line.z0};
        return true;
    case 2:
        *out = 0.0;
        return open;
    default:
        *out = {0.0, open ? line.z0 : -line.z0};
        return true;
    }
}

// beta d, reduced to a half wavelength and split into whole eighths of a
// wavelength (45 degrees each) and a remainder, so that the points the
// screens show meet exact tangents and the rest keep their digits near them.
struct Electrical {
    int eighths;         // 0 to 3
    double remainder;    // eighths, in [-0.5, 0.5]
    double degrees;      // beta d = (eighths + remainder) 45 degrees
    double cosine, sine; // of beta d
};

Electrical electrical(double wavelengths_from_load) {
    const double eighths = 8.0 * std::fmod(wavelengths_from_load, 0.5); // both exact
    const double whole = std::round(eighths);
    Electrical e{};
    e.remainder = eighths - whole;
    e.eighths = static_cast<int>(whole) % 4;
    e.degrees = (e.eighths + e.remainder) * 45.0;
    const double rest = e.remainder * std::numbers::pi / 4.0;
    const double c = std::cos(rest);
    const double s = std::sin(rest);
    switch (e.eighths) {
    case 0:
        e.cosine = c;
        e.sine = s;
        break;
    case 1:
        e.cosine = (c - s) * HALF_ROOT_TWO;
        e.sine = (c + s) * HALF_ROOT_TWO;
        break;
    case 2:
        e.cosine = -s;
        e.sine = c;
        break;
    default:
        e.cosine = -(c + s) * HALF_ROOT_TWO;
        e.sine = (c - s) * HALF_ROOT_TWO;
        break;
    }
    return e;
}

// Below this an angle is the rounding of the angles it is the difference of
// (each up to a turn, good to about 1e-13 degrees), not a phase: 0.
constexpr double ANGLE_ROUNDING = 1e-12; // degrees

// 2 exp(-j beta d) part / whole as a size and an angle in degrees, the two
// taken apart so that neither picks up the other's rounding.
void set_phasor(std::complex<double> part, std::complex<double> whole, double beta_d_degrees,
                double* magnitude, double* angle) {
    *magnitude = 2.0 * std::abs(part) / std::abs(whole);
    const double degrees =
        *magnitude == 0.0
            ? 0.0
            : half_turn_range((std::arg(part) - std::arg(whole)) * DEGREES_PER_RADIAN -
                              beta_d_degrees);
    *angle = std::abs(degrees) < ANGLE_ROUNDING ? 0.0 : degrees;
}

} // namespace

double line_distance_at_gamma_angle(const ExactLine& line, double degrees) {
    if (line.gamma_magnitude == 0.0 || !std::isfinite(degrees)) {
        return 0.0;
    }
    // Gamma turns back 720 degrees a wavelength.
    double d = std::fmod(line.gamma_angle - degrees, 360.0) / 720.0;
    if (d < 0.0) {
        d += 0.5;
    }
    return d >= 0.5 ? 0.0 : d;
}

bool valid_line_distance(double wavelengths_from_load) {
    return std::isfinite(wavelengths_from_load) && wavelengths_from_load >= 0.0;
}

LinePoint line_point(const ExactLine& line, double wavelengths_from_load) {
    LinePoint point{};
    point.wavelengths_from_load = wavelengths_from_load;
    const Electrical e =
        electrical(valid_line_distance(wavelengths_from_load) ? wavelengths_from_load : 0.0);
    const std::complex<double> j{0.0, 1.0};

    // Gamma turns back by 2 beta d: a quarter turn each eighth of a wavelength.
    std::complex<double> gamma = line.gamma;
    for (int turn = 0; turn < e.eighths; ++turn) {
        gamma = turn_back_quarter(gamma);
    }
    if (e.remainder != 0.0) {
        gamma *= std::polar(1.0, -e.remainder * std::numbers::pi / 2.0);
    }
    point.gamma = gamma;
    point.gamma_magnitude = line.gamma_magnitude;
    point.gamma_angle =
        line.gamma_magnitude == 0.0 ? 0.0 : half_turn_range(line.gamma_angle - 2.0 * e.degrees);
    point.has_toward_generator = line.gamma_magnitude != 0.0;
    point.toward_generator = point.has_toward_generator ? (180.0 - point.gamma_angle) / 720.0 : 0.0;

    // The numerator and denominator of Z(d), each divided by ZL + Z0 (an open's
    // by ZL alone), give the voltage and the current.
    const double c = e.cosine;
    const double s = e.sine;
    const bool open = line.load_kind == LOAD_OPEN;
    std::complex<double> voltage; // times 2 exp(-j beta d) / whole
    std::complex<double> current;
    std::complex<double> whole = 1.0;
    std::complex<double> impedance;
    bool finite = true;
    if (line.load_kind == LOAD_USER) {
        const std::complex<double> numerator = line.load * c + j * (line.z0 * s);
        const std::complex<double> denominator = line.z0 * c + j * line.load * s;
        voltage = numerator;
        current = denominator;
        whole = line.load + line.z0;
        if (e.remainder == 0.0) {
            finite = user_impedance_at_eighths(line, e.eighths, &impedance);
        } else if (denominator == 0.0) {
            finite = false;
        } else {
            impedance = line.z0 * numerator / denominator;
        }
    } else {
        const std::complex<double> cosine_part = c;
        const std::complex<double> sine_part = j * s;
        voltage = open ? cosine_part : sine_part;
        current = open ? sine_part : cosine_part;
        if (e.remainder == 0.0) {
            finite = ideal_impedance_at_eighths(line, e.eighths, &impedance);
        } else if ((open ? s : c) == 0.0) {
            finite = false;
        } else {
            impedance = {0.0, open ? -line.z0 * c / s : line.z0 * s / c};
        }
    }
    if (line.gamma_magnitude == 0.0) {
        // Matched: the incident wave alone, exactly.
        point.voltage_magnitude = 1.0;
        point.current_magnitude = 1.0;
    } else {
        set_phasor(voltage, whole, e.degrees, &point.voltage_magnitude, &point.voltage_angle);
        set_phasor(current, whole, e.degrees, &point.current_magnitude, &point.current_angle);
    }
    point.impedance_infinite = !finite;
    point.impedance = finite ? impedance : 0.0;
    return point;
}

} // namespace vantorel
