#include "model/exact_line.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vantorel {

namespace {

constexpr double INFINITY_D = std::numeric_limits<double>::infinity();
constexpr double DEGREES_PER_RADIAN_D = 180.0 / std::numbers::pi;

// Brings an angle in degrees into (-180, 180].
double half_turn_range(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    if (degrees <= -180.0) {
        degrees += 360.0;
    } else if (degrees > 180.0) {
        degrees -= 360.0;
    }
    return degrees;
}

// Eighths of a wavelength from the load, modulo a half wavelength: tan(beta d)
// is 0, 1, infinite, -1 for 0, 1, 2, 3, and exp(-j 2 beta d) is (-j)^eighths.
int eighths_mod_half(int position) {
    return (LINE_POSITIONS - 1 - position) % 4;
}

std::complex<double> turn_back_quarter(std::complex<double> value) {
    return {value.imag(), -value.real()}; // times -j, without rounding
}

void set_reflection(ExactLine& line) {
    if (line.load_kind == LOAD_OPEN || line.load_kind == LOAD_SHORT) {
        line.gamma = line.load_kind == LOAD_OPEN ? 1.0 : -1.0;
        line.gamma_magnitude = 1.0;
        line.gamma_angle = line.load_kind == LOAD_OPEN ? 0.0 : 180.0;
        line.vswr = INFINITY_D;
        line.return_loss_db = 0.0;
        line.mismatch_loss_db = INFINITY_D;
        return;
    }
    const std::complex<double> numerator = line.load - line.z0;
    const std::complex<double> denominator = line.load + line.z0;
    // Magnitude and angle from the two parts separately: a reactive load then
    // gives |gamma| exactly 1, where a complex division could miss it by a bit.
    line.gamma_magnitude = std::abs(numerator) / std::abs(denominator);
    line.gamma_angle =
        line.gamma_magnitude == 0.0
            ? 0.0
            : half_turn_range((std::arg(numerator) - std::arg(denominator)) * DEGREES_PER_RADIAN_D);
    line.gamma = std::polar(line.gamma_magnitude, line.gamma_angle / DEGREES_PER_RADIAN_D);

    // 1 - |gamma|^2 = 4 R Z0 / |ZL + Z0|^2 keeps its digits when |gamma| is
    // near 1, where 1 - |gamma| itself would cancel.
    const double transmitted = 4.0 * line.load.real() * line.z0 / std::norm(denominator);
    const double sum = 1.0 + line.gamma_magnitude;
    line.vswr = transmitted == 0.0 ? INFINITY_D : sum * sum / transmitted;
    line.return_loss_db =
        line.gamma_magnitude == 0.0 ? INFINITY_D : -20.0 * std::log10(line.gamma_magnitude);
    line.mismatch_loss_db = transmitted == 0.0 ? INFINITY_D : -10.0 * std::log10(transmitted);
}

// Zin = Z0 (ZL + j Z0 t) / (Z0 + j ZL t) at the four values of t = tan(beta d)
// that the positions meet; returns false where the impedance is infinite.
bool user_impedance(const ExactLine& line, int eighths, std::complex<double>* out) {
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
bool ideal_impedance(const ExactLine& line, int eighths, std::complex<double>* out) {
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

void set_positions(ExactLine& line) {
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        const int eighths = eighths_mod_half(k);
        std::complex<double> gamma = line.gamma;
        for (int turn = 0; turn < eighths; ++turn) {
            gamma = turn_back_quarter(gamma);
        }
        line.position_gamma[k] = gamma;

        std::complex<double> impedance;
        const bool finite = line.load_kind == LOAD_USER
                                ? user_impedance(line, eighths, &impedance)
                                : ideal_impedance(line, eighths, &impedance);
        line.zin_infinite[k] = !finite;
        line.zin[k] = finite ? impedance : 0.0;
    }
}

// |V(d)| = |V+| |1 + gamma exp(-j 2 beta d)| is largest where 720 d / lambda
// equals the angle of gamma (mod 360) and smallest half a turn from there.
void set_extremes(ExactLine& line) {
    line.minima_count = 0;
    line.maxima_count = 0;
    if (line.gamma_magnitude == 0.0) {
        return;
    }
    double maximum = line.gamma_angle / 720.0;
    if (maximum < 0.0) {
        maximum += 0.5;
    }
    double minimum = (line.gamma_angle + 180.0) / 720.0;
    if (minimum >= 0.5) {
        minimum -= 0.5;
    }
    line.voltage_maxima[0] = maximum;
    line.voltage_maxima[1] = maximum + 0.5;
    line.voltage_minima[0] = minimum;
    line.voltage_minima[1] = minimum + 0.5;
    line.maxima_count = 2;
    line.minima_count = 2;
}

} // namespace

ExactLine exact_line(double z0, std::int16_t load_kind, double load_r, double load_x) {
    ExactLine line{};
    line.z0 = z0;
    line.load_kind = load_kind;
    line.load = load_kind == LOAD_USER ? std::complex<double>{load_r, load_x} : 0.0;
    set_reflection(line);
    set_positions(line);
    set_extremes(line);
    return line;
}

ExactLine exact_line_from_state() {
    return exact_line(char_impedance, load_kind, load_real, load_imag);
}

double position_wavelengths_from_load(int position) {
    return static_cast<double>(LINE_POSITIONS - 1 - position) / 8.0;
}

} // namespace vantorel
