#include "model/transient.h"

#include "model/line_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantorel {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
// A wave's front counts as arrived this close before it: sample times and
// delays are sums of short binary fractions, off by rounding at most.
constexpr double ARRIVAL_SLACK = 1e-9;
// exp(-x) below the smallest double: the load's charge is complete.
constexpr double CHARGED = 700.0;

// The response of m reflections at the load, Gamma(s)^m, to exp(j w t) u(t),
// `elapsed` after the input's start.
//
// With Gamma(s) = g + c E(s), E = p / (s + p), the generating function of the
// responses in m is, with x = p t and Gw = Gamma(j w),
//   sum_m u^m y_m = exp(j w t) / (1 - u Gw)
//                   - (c p / (p + j w)) e^-x u exp(x c u / (1 - u g)) / ((1 - u g)(1 - u Gw)),
// so y_m = Gw^m exp(j w t) - (c p / (p + j w)) sum_{j < m} r_{m-1-j} q_j, where
// r_i = sum_{a <= i} g^a Gw^(i-a) and q_j = e^-x [u^j] exp(x c u / (1 - u g)),
// which the three-term recurrence
//   (n + 1) q_{n+1} = (2 g n + x c) q_n - g^2 (n - 1) q_{n-1}
// gives without the cancellation of its power series (the Laguerre
// polynomials' recurrence, in scaled form).
std::complex<double> reflected_response(const TransientLine& line, int m, double omega,
                                        double elapsed) {
    if (elapsed < -ARRIVAL_SLACK) {
        return 0.0;
    }
    elapsed = std::max(elapsed, 0.0);
    const std::complex<double> turn = std::polar(1.0, omega * elapsed);
    if (!line.reactive) {
        return std::pow(line.gamma_load, m) * turn;
    }
    const double g = line.gamma_load;
    const double c = line.gamma_load_dc - line.gamma_load;
    const double p = line.load_rate;
    const std::complex<double> jw(0.0, omega);
    const std::complex<double> gw = (g * jw + line.gamma_load_dc * p) / (jw + p);
    std::complex<double> y = std::pow(gw, m) * turn;
    const double x = p * elapsed;
    if (m == 0 || x > CHARGED) {
        return y;
    }
    // r_i for i < m and q_j for j < m, then their convolution at m - 1.
    std::vector<std::complex<double>> r(static_cast<std::size_t>(m));
    std::vector<double> q(static_cast<std::size_t>(m));
    double g_power = 1.0;
    for (int i = 0; i < m; ++i) {
        r[i] = (i == 0 ? 0.0 : gw * r[i - 1]) + g_power;
        g_power *= g;
    }
    q[0] = std::exp(-x);
    if (m > 1) {
        q[1] = x * c * q[0];
    }
    for (int n = 1; n + 1 < m; ++n) {
        q[n + 1] = ((2.0 * g * n + x * c) * q[n] - g * g * (n - 1) * q[n - 1]) / (n + 1);
    }
    std::complex<double> sum = 0.0;
    for (int j = 0; j < m; ++j) {
        sum += r[m - 1 - j] * q[j];
    }
    return y - (c * p / (p + jw)) * sum;
}

// The source's part of a wave that has had m reflections at the load,
// `elapsed` after the source switched on.
double source_response(const TransientLine& line, int m, double elapsed) {
    switch (line.setup.source) {
    case TransientSource::STEP:
        return reflected_response(line, m, 0.0, elapsed).real();
    case TransientSource::PULSE:
        return (reflected_response(line, m, 0.0, elapsed) -
                reflected_response(line, m, 0.0, elapsed - line.setup.width))
            .real();
    case TransientSource::SINE:
        break;
    }
    return reflected_response(line, m, TWO_PI, elapsed).imag();
}

// |a_m|: the size of resistive wave m.
double wave_size(const TransientLine& line, int m) {
    return line.launch * std::pow(std::fabs(line.gamma_source), m / 2) *
           std::pow(std::fabs(line.gamma_load), (m + 1) / 2);
}

// Resistive ends: the first wave after which all later waves together stay
// below the settled share of the first.
double resistive_settle_time(const TransientLine& line) {
    const double product = std::fabs(line.gamma_source * line.gamma_load);
    for (int m = 1; m < TRANSIENT_UNTIL_LIMIT; ++m) {
        const double tail = (wave_size(line, m) + wave_size(line, m + 1)) / (1.0 - product);
        if (tail < TRANSIENT_SETTLED * line.launch) {
            return m;
        }
    }
    return TRANSIENT_UNTIL_LIMIT;
}

// What the line settles to at z and t.
double settled_value(const TransientLine& line, double z, double t) {
    switch (line.setup.source) {
    case TransientSource::STEP:
        return line.final_voltage;
    case TransientSource::PULSE:
        return 0.0;
    case TransientSource::SINE:
        break;
    }
    return (transient_steady_phasor_at(line, z) * std::polar(1.0, TWO_PI * t)).imag();
}

// A reactive load: the last sample at which the source end, the middle or
// the load is off its settled value by the settled share of the first wave.
double reactive_settle_time(const TransientLine& line) {
    const int samples = static_cast<int>(TRANSIENT_UNTIL_LIMIT / TRANSIENT_SAMPLE_STEP);
    for (int s = samples; s >= 0; --s) {
        const double t = s * TRANSIENT_SAMPLE_STEP;
        for (const double z : {0.0, 0.5, 1.0}) {
            if (std::fabs(transient_at(line, z, t).v - settled_value(line, z, t)) >=
                TRANSIENT_SETTLED * line.launch) {
                return std::min(TRANSIENT_UNTIL_LIMIT, t + TRANSIENT_SAMPLE_STEP);
            }
        }
    }
    return 0.0;
}

} // namespace

bool valid_transient_setup(const TransientSetup& s) {
    const bool tau_ok = s.element == LoadElement::NONE ||
                        (s.tau >= TRANSIENT_TAU_LOWEST && s.tau <= TRANSIENT_TAU_LIMIT);
    const bool load_ok = s.load.kind == LOAD_OPEN || s.load.kind == LOAD_SHORT ||
                         (s.load.kind == LOAD_USER && s.load.resistance >= 0.0 &&
                          std::isfinite(s.load.resistance) && s.load.reactance == 0.0);
    return s.z0 > 0.0 && std::isfinite(s.z0) && s.rg >= 0.0 && std::isfinite(s.rg) && tau_ok &&
           load_ok && !(s.load.kind == LOAD_OPEN && s.element != LoadElement::NONE) &&
           (s.source != TransientSource::PULSE ||
            (s.width > 0.0 && s.width <= TRANSIENT_WIDTH_LIMIT));
}

TransientLine transient_line(const TransientSetup& setup) {
    TransientLine line{};
    line.setup = setup;
    const double z0 = setup.z0;
    const double r = setup.load.kind == LOAD_USER ? setup.load.resistance : 0.0; // a short's 0
    line.launch = z0 / (setup.rg + z0);
    line.gamma_source = (setup.rg - z0) / (setup.rg + z0);
    line.reactive = setup.element != LoadElement::NONE;
    const double resistive_gamma = setup.load.kind == LOAD_OPEN ? 1.0 : (r - z0) / (r + z0);
    switch (setup.element) {
    case LoadElement::NONE:
        line.gamma_load = resistive_gamma;
        line.gamma_load_dc = resistive_gamma;
        line.gamma_sine = resistive_gamma;
        break;
    case LoadElement::CAPACITOR: {
        line.gamma_load = resistive_gamma; // uncharged, a short
        line.gamma_load_dc = 1.0;          // charged, an open
        line.load_rate = 1.0 / ((1.0 + r / z0) * setup.tau);
        // R - j / (w C) with w C = 2 pi tau / Z0.
        const std::complex<double> zl(r, -z0 / (TWO_PI * setup.tau));
        line.gamma_sine = (zl - z0) / (zl + z0);
        break;
    }
    case LoadElement::INDUCTOR: {
        line.gamma_load = 1.0; // no current at first, an open
        line.gamma_load_dc = resistive_gamma;
        line.load_rate = (1.0 + r / z0) / setup.tau;
        const std::complex<double> zl(r, TWO_PI * setup.tau * z0);
        line.gamma_sine = (zl - z0) / (zl + z0);
        break;
    }
    }
    // At DC the load is its resistance, an open with a capacitor.
    const bool dc_open = setup.load.kind == LOAD_OPEN || setup.element == LoadElement::CAPACITOR;
    if (dc_open) {
        line.final_voltage = 1.0;
        line.final_current = 0.0;
    } else {
        line.final_voltage = r + setup.rg > 0.0 ? r / (r + setup.rg) : 0.0;
        line.final_current = r + setup.rg > 0.0 ? 1.0 / (r + setup.rg) : 0.0;
    }
    // Lossless ends keep the waves going for ever: an ideal source (Rg = 0)
    // and a load that takes no power (an open, a short, a pure L or C).
    const bool lossless_load = setup.load.kind != LOAD_USER || (line.reactive && r == 0.0) ||
                               (!line.reactive && std::fabs(resistive_gamma) == 1.0);
    line.settles = !(setup.rg == 0.0 && lossless_load);
    if (!line.settles) {
        line.settle_time = TRANSIENT_UNTIL_LIMIT;
    } else {
        double settle = line.reactive ? reactive_settle_time(line) : resistive_settle_time(line);
        if (setup.source == TransientSource::PULSE && !line.reactive) {
            settle += setup.width;
        }
        line.settle_time =
            std::min(TRANSIENT_UNTIL_LIMIT, std::max(2.0, std::ceil(settle * 20.0 - 1e-9) / 20.0));
    }
    return line;
}

std::vector<TransientWave> transient_bounces(const TransientLine& line, double until) {
    std::vector<TransientWave> waves;
    double size = line.launch;
    for (int m = 0; m < until; ++m) {
        const bool toward_load = m % 2 == 0;
        waves.push_back({m, static_cast<double>(m), toward_load, size + 0.0,
                         (toward_load ? size : -size) / line.setup.z0 + 0.0});
        size *= toward_load ? line.gamma_load : line.gamma_source;
    }
    return waves;
}

TransientPoint transient_at(const TransientLine& line, double z, double t) {
    double forward = 0.0;
    double backward = 0.0;
    double source_power = 1.0; // gamma_source^n
    for (int n = 0; 2.0 * n + z <= t + ARRIVAL_SLACK && source_power != 0.0; ++n) {
        forward += source_power * source_response(line, n, t - z - 2.0 * n);
        backward += source_power * source_response(line, n + 1, t - (2.0 - z) - 2.0 * n);
        source_power *= line.gamma_source;
    }
    forward *= line.launch;
    backward *= line.launch;
    return {forward + backward + 0.0, (forward - backward) / line.setup.z0 + 0.0};
}

std::complex<double> transient_phasor(const TransientLine& line, int position, int round_trips) {
    return transient_phasor_at(line, position / 8.0, round_trips);
}

std::complex<double> transient_phasor_at(const TransientLine& line, double z, int round_trips) {
    const std::complex<double> trip = line.gamma_source * line.gamma_sine;
    const std::complex<double> pair = line.launch * (std::polar(1.0, -TWO_PI * z) +
                                                     line.gamma_sine * std::polar(1.0, TWO_PI * z));
    std::complex<double> sum = 0.0;
    std::complex<double> power = 1.0;
    for (int n = 0; n < round_trips; ++n) {
        sum += power * pair;
        power *= trip;
    }
    return sum;
}

std::complex<double> transient_steady_phasor(const TransientLine& line, int position) {
    return transient_steady_phasor_at(line, position / 8.0);
}

std::complex<double> transient_steady_phasor_at(const TransientLine& line, double z) {
    const std::complex<double> trip = line.gamma_source * line.gamma_sine;
    if (std::abs(trip) >= 1.0) {
        return 0.0;
    }
    return line.launch *
           (std::polar(1.0, -TWO_PI * z) + line.gamma_sine * std::polar(1.0, TWO_PI * z)) /
           (1.0 - trip);
}

} // namespace vantorel
