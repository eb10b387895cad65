// The animated line, checked by its numbers: the analysis's phasors at t = 0,
// the envelope as the bound the wave reaches, the directions of travel, and
// the matched, open and short lines; and the drawn frame at those numbers.
#include "figures/line_animation.h"
#include "model/analysis.h"
#include "model/exact_line.h"
#include "model/line_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace vantorel {
namespace {

constexpr double PI = 3.14159265358979323846;

struct Line {
    float z0;
    std::int16_t kind;
    float r;
    float x;
};

const Line LINES[] = {
    {50, LOAD_USER, 50, 0},   {50, LOAD_OPEN, 0, 0},        {50, LOAD_SHORT, 0, 0},
    {50, LOAD_USER, 100, 50}, {75, LOAD_USER, 20, -130},    {1, LOAD_USER, 1, 32767},
    {50, LOAD_USER, 1, -50},  {32767, LOAD_USER, 32767, 1}, {300, LOAD_USER, 7, 0},
};

std::complex<double> analyse(const Line& line) {
    reset_line_state();
    load_kind = line.kind;
    char_impedance = line.z0;
    load_real = line.r;
    load_imag = line.x;
    analyse_line();
    return exact_line_from_state().gamma;
}

double real_part(int row, int k) {
    const PolarValue& p = phasor_table[row][k];
    return p.magnitude * std::cos(p.angle * PI / 180.0);
}

// The analysis's polar sums are single precision, and put a real part under
// 0.001 on the imaginary axis.
constexpr double ANALYSIS_TOLERANCE = 2e-3;

TEST(LineAnimationTest, HeightsAtTimeZeroAreTheAnalysisRealParts) {
    for (const Line& line : LINES) {
        SCOPED_TRACE(testing::Message() << "Z0 " << line.z0 << " kind " << line.kind << " load "
                                        << line.r << " + j" << line.x);
        const std::complex<double> gamma = analyse(line);
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            const LineWaveSample s = line_wave(gamma, k, 0.0);
            EXPECT_NEAR(s.v_incident, real_part(V_INCIDENT, k), ANALYSIS_TOLERANCE) << k;
            EXPECT_NEAR(s.v_reflected, real_part(V_REFLECTED, k), ANALYSIS_TOLERANCE) << k;
            EXPECT_NEAR(s.v_total, real_part(V_TOTAL, k), ANALYSIS_TOLERANCE) << k;
            EXPECT_NEAR(s.i_reflected, real_part(I_REFLECTED, k), ANALYSIS_TOLERANCE) << k;
            EXPECT_NEAR(s.i_total, real_part(I_TOTAL, k), ANALYSIS_TOLERANCE) << k;
            EXPECT_NEAR(s.v_envelope, phasor_table[V_TOTAL][k].magnitude, ANALYSIS_TOLERANCE);
            EXPECT_NEAR(s.i_envelope, phasor_table[I_TOTAL][k].magnitude, ANALYSIS_TOLERANCE);
        }
        // The envelope is screen 4's: twice |V| is the drawn half-height.
        for (int i = 0; i < ENVELOPE_SAMPLES; i += 7) {
            const double position = (i + 1) * 8.0 / ENVELOPE_SAMPLES;
            EXPECT_NEAR(2 * line_wave(gamma, position, 0).v_envelope, swr_samples[i],
                        2 * ANALYSIS_TOLERANCE)
                << i;
        }
    }
}

TEST(LineAnimationTest, WaveStaysWithinTheEnvelopeAndReachesIt) {
    constexpr int FRAMES = 96;
    for (const Line& line : LINES) {
        const std::complex<double> gamma = analyse(line);
        for (int n = 0; n <= 480; ++n) {
            const double position = n / 60.0;
            double v_peak = 0;
            double i_peak = 0;
            const LineWaveSample at_zero = line_wave(gamma, position, 0);
            for (int f = 0; f < FRAMES; ++f) {
                const LineWaveSample s = line_wave(gamma, position, f / double(FRAMES));
                ASSERT_LE(std::abs(s.v_total), s.v_envelope + 1e-12) << position;
                ASSERT_LE(std::abs(s.i_total), s.i_envelope + 1e-12) << position;
                ASSERT_DOUBLE_EQ(s.v_envelope, at_zero.v_envelope);
                v_peak = std::max(v_peak, std::abs(s.v_total));
                i_peak = std::max(i_peak, std::abs(s.i_total));
            }
            // Sampled 96 times a period a sinusoid comes within cos(pi/96).
            EXPECT_GE(v_peak, at_zero.v_envelope * std::cos(PI / FRAMES) - 1e-12) << position;
            EXPECT_GE(i_peak, at_zero.i_envelope * std::cos(PI / FRAMES) - 1e-12) << position;
        }
    }
}

// Where along the line the trace peaks, in eighths, on a fine grid.
double crest(std::complex<double> gamma, double t, bool reflected) {
    double best = -1e9;
    double where = 0;
    for (int n = 0; n < 4800; ++n) {
        const double position = n / 600.0;
        const LineWaveSample s = line_wave(gamma, position, t);
        const double v = reflected ? s.v_reflected : s.v_incident;
        if (v > best) {
            best = v;
            where = position;
        }
    }
    return where;
}

TEST(LineAnimationTest, IncidentTravelsToTheLoadReflectedToTheGenerator) {
    const std::complex<double> gamma = std::polar(0.6, 1.0);
    for (double t : {0.0, 0.3, 0.7}) {
        SCOPED_TRACE(t);
        // One wavelength (eight eighths) a period: 0.02 periods is 0.16.
        const double incident =
            std::remainder(crest(gamma, t + 0.02, false) - crest(gamma, t, false), 8);
        const double reflected =
            std::remainder(crest(gamma, t + 0.02, true) - crest(gamma, t, true), 8);
        EXPECT_NEAR(incident, 0.16, 2e-3);
        EXPECT_NEAR(reflected, -0.16, 2e-3);
    }
}

TEST(LineAnimationTest, MatchedLineHasNoReflectionAndAFlatEnvelope) {
    const std::complex<double> gamma = analyse(LINES[0]);
    for (int n = 0; n <= 80; ++n) {
        for (double t : {0.0, 0.25, 0.6}) {
            const LineWaveSample s = line_wave(gamma, n / 10.0, t);
            EXPECT_EQ(s.v_reflected, 0.0);
            EXPECT_NEAR(s.v_envelope, LINE_WAVE_INCIDENT, 1e-12);
            EXPECT_NEAR(s.i_envelope, LINE_WAVE_INCIDENT, 1e-12);
        }
    }
    const std::string svg = line_animation_svg(gamma, 0.0, LineAnimationLayout{});
    EXPECT_EQ(svg.find("id=\"v-reflected\""), std::string::npos);
    EXPECT_EQ(svg.find("id=\"i-reflected\""), std::string::npos);
    EXPECT_NE(svg.find("id=\"v-incident\""), std::string::npos);
}

// Positions, in eighths, where an envelope vanishes.
std::vector<double> nodes(std::complex<double> gamma, bool current) {
    std::vector<double> out;
    for (int n = 0; n <= 800; ++n) {
        const LineWaveSample s = line_wave(gamma, n / 100.0, 0);
        if ((current ? s.i_envelope : s.v_envelope) < 1e-9) {
            out.push_back(n / 100.0);
        }
    }
    return out;
}

TEST(LineAnimationTest, OpenAndShortHaveNodesAQuarterWaveApart) {
    const std::complex<double> open = analyse(LINES[1]);
    const std::complex<double> shorted = analyse(LINES[2]);
    // A quarter wavelength is two eighths; voltage nodes half a wave apart.
    EXPECT_EQ(nodes(open, false), (std::vector<double>{2, 6}));
    EXPECT_EQ(nodes(open, true), (std::vector<double>{0, 4, 8}));
    EXPECT_EQ(nodes(shorted, false), (std::vector<double>{0, 4, 8}));
    EXPECT_EQ(nodes(shorted, true), (std::vector<double>{2, 6}));
    // A node stays a node at every instant.
    for (double t : {0.1, 0.45, 0.8}) {
        EXPECT_NEAR(line_wave(open, 6, t).v_total, 0, 1e-12);
        EXPECT_NEAR(line_wave(shorted, 4, t).v_total, 0, 1e-12);
    }
}

// Numbers from an attribute list: the frame must draw what line_wave says.
std::vector<double> numbers(const std::string& text) {
    std::vector<double> out;
    static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
         it != std::sregex_iterator(); ++it) {
        out.push_back(std::stod(it->str()));
    }
    return out;
}

TEST(LineAnimationTest, FrameDrawsTheNumbers) {
    const std::complex<double> gamma = analyse(LINES[3]);
    for (double t : {0.0, 0.375}) {
        SCOPED_TRACE(t);
        const LineAnimationLayout layout{};
        const std::string svg = line_animation_svg(gamma, t, layout);
        std::smatch m;
        ASSERT_TRUE(
            std::regex_search(svg, m, std::regex("id=\"v-total\"[^>]*points=\"([^\"]*)\"")));
        const std::vector<double> points = numbers(m[1].str());
        ASSERT_EQ(points.size() % 2, 0u);
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            const double x = line_animation_x(k);
            const double y = line_animation_voltage_y(line_wave(gamma, k, t).v_total);
            bool found = false;
            for (std::size_t i = 0; i < points.size(); i += 2) {
                if (std::abs(points[i] - x) < 0.05) {
                    EXPECT_NEAR(points[i + 1], y, 0.01) << k;
                    found = true;
                }
            }
            EXPECT_TRUE(found) << k;
            // The phasor's tip: its real part is the wave's height there.
            const std::string id = "id=\"phasor-" + std::to_string(k) +
                                   "\"[^>]*><line x1=\"([^\"]*)\" y1=\"[^\"]*\" x2=\"([^\"]*)\"";
            ASSERT_TRUE(std::regex_search(svg, m, std::regex(id))) << k;
            const std::vector<double> shaft = {std::stod(m[1].str()), 0, std::stod(m[2].str())};
            EXPECT_NEAR(shaft[2] - shaft[0], line_wave(gamma, k, t).v_total, 0.01) << k;
            EXPECT_NEAR(line_animation_voltage_y(shaft[2] - shaft[0]), y, 0.02) << k;
        }
        EXPECT_NE(svg.find("height=\"" + std::to_string(line_animation_height(layout)) + "\""),
                  std::string::npos);
        EXPECT_NE(svg.find("id=\"i-total\""), std::string::npos);
    }
    LineAnimationLayout voltage_only{};
    voltage_only.current = false;
    const std::string svg = line_animation_svg(gamma, 0, voltage_only);
    EXPECT_EQ(svg.find("id=\"i-total\""), std::string::npos);
    EXPECT_LT(line_animation_height(voltage_only), line_animation_height(LineAnimationLayout{}));
}

} // namespace
} // namespace vantorel
