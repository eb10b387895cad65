// The line switched on: textbook bounce series, the settled values, and the
// sine's phasors against the steady state worked out independently, through
// the exact line's input impedance and a voltage divider.
#include "figures/transient_figures.h"
#include "model/exact_line.h"
#include "model/line_state.h"
#include "model/transient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

namespace vantorel {
namespace {

TransientSetup setup_of(double rg, std::int16_t kind, double r,
                        LoadElement element = LoadElement::NONE, double tau = 1,
                        TransientSource source = TransientSource::STEP) {
    TransientSetup s;
    s.z0 = 50;
    s.rg = rg;
    s.load = {kind, r, 0};
    s.element = element;
    s.tau = tau;
    s.source = source;
    return s;
}

// Textbook lattices of a 10 V step: the voltage at a point and time.
TEST(TransientTest, TextbookStepsBounceAndSettle) {
    struct Case {
        const char* name;
        TransientSetup setup;
        double z, t, volts;
    };
    const Case cases[] = {
        // Rg = Z0 = 50, RL = 25: 5 V launched, -5/3 V back; the load sees 10/3 V and stays.
        {"matched source, 25 ohms", setup_of(50, LOAD_USER, 25), 1.0, 1.0, 10.0 / 3},
        {"matched source, 25 ohms, later", setup_of(50, LOAD_USER, 25), 1.0, 7.3, 10.0 / 3},
        {"matched source, just before", setup_of(50, LOAD_USER, 25), 1.0, 0.999, 0.0},
        {"matched source, the source end", setup_of(50, LOAD_USER, 25), 0.0, 1.5, 5.0},
        {"matched source, echo home", setup_of(50, LOAD_USER, 25), 0.0, 2.0, 10.0 / 3},
        // Rg = 100, open: 10/3 V launched, doubled at the load, a third back each time.
        {"open, first arrival", setup_of(100, LOAD_OPEN, 0), 1.0, 1.0, 20.0 / 3},
        {"open, second arrival", setup_of(100, LOAD_OPEN, 0), 1.0, 3.0, 80.0 / 9},
        {"open, source end after one trip", setup_of(100, LOAD_OPEN, 0), 0.0, 2.0, 70.0 / 9},
        {"open, middle at 2.5 T", setup_of(100, LOAD_OPEN, 0), 0.5, 2.5, 70.0 / 9},
        // Rg = 25, short: the load stays at 0; the source end rings down.
        {"short, load", setup_of(25, LOAD_SHORT, 0), 1.0, 1.0, 0.0},
        {"short, source end at 2 T", setup_of(25, LOAD_SHORT, 0), 0.0, 2.0, 20.0 / 9},
    };
    for (const Case& c : cases) {
        const TransientLine line = transient_line(c.setup);
        EXPECT_NEAR(10 * transient_at(line, c.z, c.t).v, c.volts, 1e-12) << c.name;
    }
    // The series to 10 V into an open, the step's final value Vs RL / (Rg + RL).
    const TransientLine open = transient_line(setup_of(100, LOAD_OPEN, 0));
    EXPECT_EQ(open.final_voltage, 1.0);
    EXPECT_NEAR(transient_at(open, 1.0, 199.0).v, 1.0, 1e-12);
    const TransientLine short_end = transient_line(setup_of(25, LOAD_SHORT, 0));
    EXPECT_NEAR(10 * short_end.final_current, 0.4, 1e-15);
    EXPECT_NEAR(10 * transient_at(short_end, 0.5, 150.2).i, 0.4, 1e-12);
    const TransientLine divider = transient_line(setup_of(100, LOAD_USER, 300));
    EXPECT_NEAR(divider.final_voltage, 0.75, 1e-15);
    EXPECT_NEAR(transient_at(divider, 0.25, 100.0).v, 0.75, 1e-12);
}

TEST(TransientTest, BouncesCarryTheirVoltageCurrentAndDirection) {
    const TransientLine line = transient_line(setup_of(100, LOAD_USER, 25));
    const std::vector<TransientWave> waves = transient_bounces(line, 4.5);
    ASSERT_EQ(waves.size(), 5U);
    // 1/3 launched, -1/3 at the load, +1/3 at the source.
    const double voltage[] = {1.0 / 3, -1.0 / 9, -1.0 / 27, 1.0 / 81, 1.0 / 243};
    for (int m = 0; m < 5; ++m) {
        EXPECT_EQ(waves[m].start, m);
        EXPECT_EQ(waves[m].toward_load, m % 2 == 0);
        EXPECT_NEAR(waves[m].voltage, voltage[m], 1e-15) << m;
        // A wave toward the source carries its current back: I = -V / Z0.
        EXPECT_NEAR(waves[m].current, (m % 2 == 0 ? 1 : -1) * voltage[m] / 50, 1e-16) << m;
    }
    // A capacitor is a short at the first instant, an inductor an open.
    EXPECT_NEAR(transient_bounces(
                    transient_line(setup_of(50, LOAD_USER, 0, LoadElement::CAPACITOR, 0.5)), 2)[1]
                    .voltage,
                -0.5, 1e-15);
    EXPECT_NEAR(transient_bounces(
                    transient_line(setup_of(50, LOAD_USER, 0, LoadElement::INDUCTOR, 0.5)), 2)[1]
                    .voltage,
                0.5, 1e-15);
}

// The steady state found another way: the load at the sine's frequency, the
// exact line's impedance at the generator, the divider Zin / (Zin + Rg), and
// along the line V(d) proportional to exp(j beta d) (1 + Gamma(d)).
std::complex<double> divider_steady_state(const TransientSetup& s, int position) {
    const double two_pi = 2 * std::numbers::pi;
    const double r = s.load.kind == LOAD_USER ? s.load.resistance : 0;
    double x = 0;
    if (s.element == LoadElement::CAPACITOR) {
        x = -s.z0 / (two_pi * s.tau);
    } else if (s.element == LoadElement::INDUCTOR) {
        x = two_pi * s.tau * s.z0;
    }
    const std::int16_t kind = s.element == LoadElement::NONE ? s.load.kind : LOAD_USER;
    const ExactLine line = exact_line(s.z0, Load{kind, r, x});
    const auto incident = [&](int k) { return std::polar(1.0, two_pi * (8 - k) / 8.0); };
    // The incident wave from the generator end's voltage, or from its current
    // where the voltage there is 0 (a short one wavelength away).
    const std::complex<double> g0 = line.position_gamma[0];
    std::complex<double> wave;
    if (std::abs(1.0 + g0) >= std::abs(1.0 - g0)) {
        const std::complex<double> v0 =
            line.zin_infinite[0] ? 1.0 : line.zin[0] / (line.zin[0] + s.rg);
        wave = v0 / (incident(0) * (1.0 + g0));
    } else {
        const std::complex<double> i0 = 1.0 / (line.zin[0] + s.rg);
        wave = s.z0 * i0 / (incident(0) * (1.0 - g0));
    }
    return wave * incident(position) * (1.0 + line.position_gamma[position]);
}

TEST(TransientTest, SinePhasorsSumToTheSteadyState) {
    const TransientSetup setups[] = {
        setup_of(50, LOAD_USER, 25),
        setup_of(100, LOAD_USER, 25),
        setup_of(10, LOAD_USER, 180),
        setup_of(150, LOAD_OPEN, 0),
        setup_of(20, LOAD_SHORT, 0),
        setup_of(0, LOAD_USER, 75),
        setup_of(100, LOAD_USER, 25, LoadElement::CAPACITOR, 0.3),
        setup_of(30, LOAD_SHORT, 0, LoadElement::CAPACITOR, 0.7),
        setup_of(50, LOAD_USER, 10, LoadElement::INDUCTOR, 0.05),
        setup_of(200, LOAD_USER, 60, LoadElement::INDUCTOR, 2),
    };
    for (TransientSetup s : setups) {
        s.source = TransientSource::SINE;
        const TransientLine line = transient_line(s);
        const std::string name =
            "Rg " + std::to_string(s.rg) + " R " + std::to_string(s.load.resistance);
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            const std::complex<double> expected = divider_steady_state(s, k);
            EXPECT_LT(std::abs(transient_phasor(line, k, 2000) - expected), 1e-9) << name << k;
            EXPECT_LT(std::abs(transient_steady_phasor(line, k) - expected), 1e-9) << name << k;
            if (s.rg == s.z0) {
                // One round trip is all a matched source needs.
                EXPECT_LT(std::abs(transient_phasor(line, k, 1) - expected), 1e-12) << name << k;
            } else if (std::abs(expected) > 1e-3) { // not at a node of the standing wave
                EXPECT_GT(std::abs(transient_phasor(line, k, 1) - expected), 1e-6) << name << k;
            }
        }
        // The time-domain sum meets the steady state once the echoes die away.
        const double t = 160.35;
        for (const double z : {0.0, 0.3, 1.0}) {
            const double settled =
                (transient_steady_phasor_at(line, z) * std::polar(1.0, 2 * std::numbers::pi * t))
                    .imag();
            EXPECT_NEAR(transient_at(line, z, t).v, settled, 1e-9) << name << " z " << z;
        }
    }
}

// With Rg = Z0 the phasors after one round trip are the exact block's: the
// incident wave at each point times 1 + Gamma there.
TEST(TransientTest, MatchedSourcePhasorsAreTheExactLines) {
    TransientSetup s = setup_of(50, LOAD_USER, 100, LoadElement::INDUCTOR, 0.1);
    s.source = TransientSource::SINE;
    const TransientLine line = transient_line(s);
    const ExactLine exact = exact_line(50, Load{LOAD_USER, 100, 2 * std::numbers::pi * 0.1 * 50});
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        const std::complex<double> incident =
            0.5 * std::polar(1.0, 2 * std::numbers::pi * (8 - k) / 8.0);
        EXPECT_LT(
            std::abs(transient_phasor(line, k, 1) - incident * (1.0 + exact.position_gamma[k])),
            1e-12)
            << k;
    }
}

// Reactive loads settle to their DC divider; a lossless pair never settles.
TEST(TransientTest, ReactiveLoadsSettleToTheirDcValue) {
    const struct {
        TransientSetup setup;
        double final_voltage;
    } cases[] = {
        {setup_of(100, LOAD_USER, 25, LoadElement::CAPACITOR, 0.5), 1.0},
        {setup_of(20, LOAD_SHORT, 0, LoadElement::CAPACITOR, 2.0), 1.0},
        {setup_of(100, LOAD_USER, 30, LoadElement::INDUCTOR, 0.8), 30.0 / 130},
        {setup_of(10, LOAD_SHORT, 0, LoadElement::INDUCTOR, 1.5), 0.0},
        // A tiny time constant: the load charges at once.
        {setup_of(80, LOAD_USER, 40, LoadElement::CAPACITOR, 0.001), 1.0},
    };
    for (const auto& c : cases) {
        const TransientLine line = transient_line(c.setup);
        ASSERT_TRUE(line.settles);
        EXPECT_EQ(line.final_voltage, c.final_voltage);
        EXPECT_LT(line.settle_time, TRANSIENT_UNTIL_LIMIT);
        for (const double z : {0.0, 0.5, 1.0}) {
            const double v = transient_at(line, z, line.settle_time + 0.73).v;
            EXPECT_LT(std::fabs(v - c.final_voltage), TRANSIENT_SETTLED * line.launch) << z;
        }
    }
    EXPECT_FALSE(transient_line(setup_of(0, LOAD_OPEN, 0)).settles);
    EXPECT_FALSE(transient_line(setup_of(0, LOAD_SHORT, 0, LoadElement::INDUCTOR, 1)).settles);
    EXPECT_EQ(transient_line(setup_of(0, LOAD_SHORT, 0)).settle_time, TRANSIENT_UNTIL_LIMIT);
}

TEST(TransientTest, LatticeLabelsEachWaveWithItsVoltage) {
    const TransientLine line = transient_line(setup_of(100, LOAD_OPEN, 0));
    const std::string svg = lattice_svg(line, 5.5);
    const std::vector<TransientWave> waves = transient_bounces(line, 5.5);
    ASSERT_EQ(waves.size(), 6U);
    for (const TransientWave& w : waves) {
        const std::string n = std::to_string(w.index);
        EXPECT_NE(svg.find("id=\"lattice-wave-" + n + "\""), std::string::npos) << n;
        const std::string label = "id=\"lattice-label-" + n + "\"";
        const std::size_t at = svg.find(label);
        ASSERT_NE(at, std::string::npos) << n;
        EXPECT_EQ(svg.substr(svg.find('>', at) + 1, transient_wave_label(w.voltage).size()),
                  transient_wave_label(w.voltage));
    }
    EXPECT_EQ(svg.find("lattice-wave-6"), std::string::npos);
    EXPECT_EQ(transient_wave_label(1.0 / 3), "+0.3333 V");
    EXPECT_EQ(transient_wave_label(-1.0 / 6), "-0.1667 V");
    EXPECT_NE(svg.find("\u0393 = 0.3333"), std::string::npos);
    EXPECT_NE(svg.find(">V = 0.963 V<"), std::string::npos); // at the load at 5 T
}

} // namespace
} // namespace vantorel
