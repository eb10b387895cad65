#include "model/exact_line.h"

#include "model/line_point.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vantorel {

namespace {

constexpr double INFINITY_D = std::numeric_limits<double>::infinity();
constexpr double DEGREES_PER_RADIAN_D = 180.0 / std::numbers::pi;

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

// Wavelengths from the load of position k: (8 - k) / 8.
double position_wavelengths_from_load(int position) {
    return static_cast<double>(LINE_POSITIONS - 1 - position) / 8.0;
}

void set_positions(ExactLine& line) {
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        const LinePoint point = line_point(line, position_wavelengths_from_load(k));
        line.position_gamma[k] = point.gamma;
        line.zin_infinite[k] = point.impedance_infinite;
        line.zin[k] = point.impedance;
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

double half_turn_range(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    if (degrees <= -180.0) {
        degrees += 360.0;
    } else if (degrees > 180.0) {
        degrees -= 360.0;
    }
    return degrees;
}

ExactLine exact_line(double z0, const Load& load) {
    ExactLine line{};
    line.z0 = z0;
    line.load_kind = load.kind;
    line.load =
        load.kind == LOAD_USER ? std::complex<double>{load.resistance, load.reactance} : 0.0;
    set_reflection(line);
    set_positions(line);
    set_extremes(line);
    return line;
}

} // namespace vantorel
