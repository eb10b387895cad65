// The animated line, checked by its numbers: the analysis's phasors at t = 0,
// the envelope as the bound the wave reaches, the directions of travel, and
// the matched, open and short lines; and the drawn frame at those numbers.
#include "figures/line_animation.h"
#include "model/analysis.h"
#include "model/exact_line.h"
#include "model/line_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace vantorel {
namespace {

constexpr double PI = 3.14159265358979323846;

// One case to analyse. kind tells a user load from an open or a short; r and x are the load's
// resistance and reactance, and stay 0 in the table for the open and the short.
struct Line {
    float z0;
    std::int16_t kind;
    float r;
    float x;
};

// The tests pick entries by index: 0 is matched, 1 open, 2 short and 3 a partial reflection, so
// keep those in place and add new lines at the end. The others go to extremes: 1 + j32767 on 1
// reflects almost everything, while 32767 + j1 on 32767 has |Γ| of only about 1/65534.
const Line LINES[] = {
    {50, LOAD_USER, 50, 0},   {50, LOAD_OPEN, 0, 0},        {50, LOAD_SHORT, 0, 0},
    {50, LOAD_USER, 100, 50}, {75, LOAD_USER, 20, -130},    {1, LOAD_USER, 1, 32767},
    {50, LOAD_USER, 1, -50},  {32767, LOAD_USER, 32767, 1}, {300, LOAD_USER, 7, 0},
};

// Runs the analysis through the global line state and returns the exact Γ for the same load. The
// tables it fills, phasor_table and swr_samples, are shared, so a test must compare against them
// before it analyses the next line. The load is set after the reset and before analyse_line, which
// takes no arguments and works from the globals.
std::complex<double> analyse(const Line& line) {
    reset_line_state();
    load_kind = line.kind;
    char_impedance = line.z0;
    load_real = line.r;
    load_imag = line.x;
    analyse_line();
    return exact_line(char_impedance, Load{load_kind, load_real, load_imag}).gamma;
}

// The table stores each phasor as a magnitude and an angle in degrees. Its real part is the wave's
// height at t = 0: magnitude 0.5 at 60 degrees gives 0.25.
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
            // A whole k is both the table's column and a position in eighths of a wavelength, so
            // no interpolation comes between the two sides.
            const LineWaveSample s = line_wave(gamma, k, 0.0);
            EXPECT_NEAR(s.v_incident, real_part(V_INCIDENT, k), ANALYSIS_TOLERANCE) << k;
            EXPECT_NEAR(s.v_reflected, real_part(V_REFLECTED, k), ANALYSIS_TOLERANCE) << k;
            EXPECT_NEAR(s.v_total, real_part(V_TOTAL, k), ANALYSIS_TOLERANCE) << k;
            EXPECT_NEAR(s.i_reflected, real_part(I_REFLECTED, k), ANALYSIS_TOLERANCE) << k;
            EXPECT_NEAR(s.i_total, real_part(I_TOTAL, k), ANALYSIS_TOLERANCE) << k;
            // A sinusoid's peak over a period is its phasor's magnitude, so the envelope is
            // compared with the magnitude and not with the real part.
            EXPECT_NEAR(s.v_envelope, phasor_table[V_TOTAL][k].magnitude, ANALYSIS_TOLERANCE);
            EXPECT_NEAR(s.i_envelope, phasor_table[I_TOTAL][k].magnitude, ANALYSIS_TOLERANCE);
        }
        // The envelope is screen 4's: twice |V| is the drawn half-height.
        for (int i = 0; i < ENVELOPE_SAMPLES; i += 7) {
            // Sample i lies at the end of its step, not the start: sample 0 is one step in from
            // position 0 and the last one falls on position 8. Dropping the + 1 would shift the
            // whole curve by a step.
            const double position = (i + 1) * 8.0 / ENVELOPE_SAMPLES;
            // Both sides are twice the voltage, so the allowed error doubles as well.
            EXPECT_NEAR(2 * line_wave(gamma, position, 0).v_envelope, swr_samples[i],
                        2 * ANALYSIS_TOLERANCE)
                << i;
        }
    }
}

TEST(LineAnimationTest, WaveStaysWithinTheEnvelopeAndReachesIt) {
    // The nearest frame is at most half a step, pi/96 radians, from a peak, so the largest sampled
    // height is at least 0.9995 of the envelope. That lower bound catches an envelope drawn too
    // high, and the bound inside the loop one drawn too low.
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
                // The small allowance is for rounding; at a node the envelope itself is about zero
                // and leaves no room.
                ASSERT_LE(std::abs(s.v_total), s.v_envelope + 1e-12) << position;
                ASSERT_LE(std::abs(s.i_total), s.i_envelope + 1e-12) << position;
                // The envelope belongs to the position alone, so it must come out the same at
                // every instant.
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
    // Starts below any height the wave can take, so the first sample always replaces it.
    double best = -1e9;
    double where = 0;
    // Covers positions 0 up to but not including 8, exactly one wavelength, so a crest at the join
    // is not found twice. The grid step is 1/600 of an eighth, about 0.0017.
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
    // Γ is given directly, with its angle in radians, and needs no analysis. It must not be zero,
    // or the reflected wave would have no crest to follow.
    const std::complex<double> gamma = std::polar(0.6, 1.0);
    for (double t : {0.0, 0.3, 0.7}) {
        SCOPED_TRACE(t);
        // One wavelength (eight eighths) a period: 0.02 periods is 0.16.
        const double incident =
            std::remainder(crest(gamma, t + 0.02, false) - crest(gamma, t, false), 8);
        // The remainder undoes the wrap at the end of the grid: a crest going from 0.10 back to
        // 7.94 differs by 7.84, which becomes -0.16.
        const double reflected =
            std::remainder(crest(gamma, t + 0.02, true) - crest(gamma, t, true), 8);
        // A shift of 0.16 is 96 grid steps. The tolerance lets rounding move a crest by one step
        // (0.0017) but not by two. Positions grow toward the load, so the incident shift is
        // positive.
        EXPECT_NEAR(incident, 0.16, 2e-3);
        EXPECT_NEAR(reflected, -0.16, 2e-3);
    }
}

TEST(LineAnimationTest, MatchedLineHasNoReflectionAndAFlatEnvelope) {
    const std::complex<double> gamma = analyse(LINES[0]);
    for (int n = 0; n <= 80; ++n) {
        for (double t : {0.0, 0.25, 0.6}) {
            const LineWaveSample s = line_wave(gamma, n / 10.0, t);
            // Exact equality holds because 50 - 50 makes Γ exactly zero, not merely small.
            EXPECT_EQ(s.v_reflected, 0.0);
            EXPECT_NEAR(s.v_envelope, LINE_WAVE_INCIDENT, 1e-12);
            EXPECT_NEAR(s.i_envelope, LINE_WAVE_INCIDENT, 1e-12);
        }
    }
    const std::string svg = line_animation_svg(gamma, 0.0, LineAnimationLayout{});
    // Without a reflection the reflected traces are left out of the drawing altogether, not drawn
    // as flat lines.
    EXPECT_EQ(svg.find("id=\"v-reflected\""), std::string::npos);
    EXPECT_EQ(svg.find("id=\"i-reflected\""), std::string::npos);
    EXPECT_NE(svg.find("id=\"v-incident\""), std::string::npos);
}

// Positions, in eighths, where an envelope vanishes.
std::vector<double> nodes(std::complex<double> gamma, bool current) {
    // n / 100.0 is exact at whole positions, which lets the callers compare the result with whole
    // numbers by equality. With total reflection the envelope one step from a node is already
    // about 0.016 of the incident height, far above the threshold, so each node is reported once.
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
    // No current flows at an open end, so position 8, the load, is a current node, and the nodes
    // repeat every four eighths back to 0. The short swaps voltage and current.
    EXPECT_EQ(nodes(open, true), (std::vector<double>{0, 4, 8}));
    EXPECT_EQ(nodes(shorted, false), (std::vector<double>{0, 4, 8}));
    EXPECT_EQ(nodes(shorted, true), (std::vector<double>{2, 6}));
    // A node stays a node at every instant.
    for (double t : {0.1, 0.45, 0.8}) {
        EXPECT_NEAR(line_wave(open, 6, t).v_total, 0, 1e-12);
        EXPECT_NEAR(line_wave(shorted, 4, t).v_total, 0, 1e-12);
    }
}

// Returns the first mark with this id, or null if there is none. The pointer points into marks, so
// callers keep the frame in a named variable for as long as they use it; a temporary would leave
// it dangling.
const FigureMark* find_mark(const FigureMarks& marks, const std::string& id) {
    for (const FigureMark& m : marks) {
        if (m.id == id) {
            return &m;
        }
    }
    return nullptr;
}

// The marks of a frame draw what line_wave says, in both layouts.
TEST(LineAnimationTest, FrameDrawsTheNumbers) {
    const std::complex<double> gamma = analyse(LINES[3]);
    LineAnimationLayout stacked{};
    stacked.font_size = 20.5;
    stacked.stacked = true;
    for (const LineAnimationLayout& layout : {LineAnimationLayout{}, stacked}) {
        for (double t : {0.0, 0.375}) {
            SCOPED_TRACE(testing::Message() << "t " << t << " stacked " << layout.stacked);
            const FigureMarks moving = line_animation_moving_marks(gamma, t, layout);
            const FigureMark* total = find_mark(moving, "v-total");
            ASSERT_NE(total, nullptr);
            const FigureMark* current = find_mark(moving, "i-total");
            ASSERT_NE(current, nullptr);
            for (int k = 0; k < LINE_POSITIONS; ++k) {
                const LineWaveSample s = line_wave(gamma, k, t);
                const double x = line_animation_x(k);
                const double y = line_animation_voltage_y(s.v_total, layout);
                // points is a flat list of x, y pairs. Counting the matches proves that the curve
                // has exactly one vertex at each eighth, so a missing one cannot pass unnoticed.
                int found = 0;
                for (std::size_t i = 0; i < total->points.size(); i += 2) {
                    if (std::abs(total->points[i] - x) < 1e-9) {
                        EXPECT_NEAR(total->points[i + 1], y, 1e-9) << k;
                        // y grows downward, one unit per unit of height. Adding v_total to y
                        // therefore gives the voltage axis, subtracting i_total the current's
                        // height above it, and the offset moves that to the current's own axis.
                        // Both curves are read at the same index, so their vertices must run in
                        // the same order.
                        EXPECT_NEAR(
                            current->points[i + 1],
                            y + s.v_total - s.i_total + line_animation_current_offset(layout), 1e-9)
                            << k;
                        ++found;
                    }
                }
                EXPECT_EQ(found, 1) << k;
                // The phasor's tip: its real part is the wave's height there.
                const FigureMark* shaft = find_mark(moving, "phasor-" + std::to_string(k));
                ASSERT_NE(shaft, nullptr) << k;
                // The shaft's points are its tail and then its tip: the tail sits at the
                // position's x on the phasor axis, and the tip's sideways reach is compared with
                // the wave's height.
                EXPECT_NEAR(shaft->points[0], x, 1e-9);
                EXPECT_NEAR(shaft->points[1], line_animation_phasor_y(layout), 1e-9);
                EXPECT_NEAR(shaft->points[2] - shaft->points[0], s.v_total, 1e-9) << k;
                EXPECT_NEAR(line_animation_voltage_y(shaft->points[2] - shaft->points[0], layout),
                            y, 1e-9);
            }
        }
    }
    // The SVG is written from the same marks, at the layout's size.
    const std::string svg = line_animation_svg(gamma, 0.375, LineAnimationLayout{});
    // The match refers into svg and does not copy it, so svg must stay alive and unchanged until m
    // has been read.
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(svg, m, std::regex("id=\"v-total\" fill=\"none\" points=\"([^\"]*)\"")));
    const FigureMarks moving = line_animation_moving_marks(gamma, 0.375, LineAnimationLayout{});
    const FigureMark* total = find_mark(moving, "v-total");
    ASSERT_NE(total, nullptr);
    std::string points;
    for (std::size_t i = 0; i < total->points.size(); i += 2) {
        char pair[48];
        // Must repeat the SVG writer's format exactly, two decimals with a single space between
        // pairs, since the result is compared as text.
        std::snprintf(pair, sizeof pair, "%s%.2f,%.2f", i == 0 ? "" : " ", total->points[i],
                      total->points[i + 1]);
        points += pair;
    }
    EXPECT_EQ(m[1].str(), points);
    EXPECT_NE(
        svg.find("height=\"" + std::to_string(line_animation_height(LineAnimationLayout{})) + "\""),
        std::string::npos);
    EXPECT_NE(
        svg.find("<text x=\"5.0\" y=\"272.0\" text-anchor=\"start\" fill=\"#ff5555\">VSWR</text>"),
        std::string::npos);
    LineAnimationLayout voltage_only{};
    voltage_only.current = false;
    EXPECT_EQ(line_animation_svg(gamma, 0, voltage_only).find("id=\"i-total\""), std::string::npos);
    EXPECT_LT(line_animation_height(voltage_only), line_animation_height(LineAnimationLayout{}));
    EXPECT_GT(line_animation_height(stacked), line_animation_height(LineAnimationLayout{}));
}

// Relative luminance and contrast as WCAG 2 defines them.
double luminance(const char* hex) {
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double c = std::stoi(std::string(hex + 1 + 2 * i, 2), nullptr, 16) / 255.0;
        sum += weights[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

TEST(LineAnimationTest, EveryMarkStandsOutFromTheBackground) {
    const double back = luminance(figure_colour(line_animation_background_colour()));
    LineAnimationLayout stacked{};
    stacked.stacked = true;
    for (const LineAnimationLayout& layout : {LineAnimationLayout{}, stacked}) {
        for (const Line& line : LINES) {
            // All the lines are tried because the set of marks depends on the load: a matched line
            // has no reflected traces to check.
            const std::complex<double> gamma = analyse(line);
            FigureMarks marks = line_animation_still_marks(gamma, layout);
            const FigureMarks moving = line_animation_moving_marks(gamma, 0.3, layout);
            marks.insert(marks.end(), moving.begin(), moving.end());
            for (const FigureMark& m : marks) {
                const double l = luminance(figure_colour(m.colour));
                // The larger luminance goes on top, so the ratio works for light on dark or dark
                // on light. The 4.5 that WCAG asks of ordinary text is applied here to lines as
                // well.
                EXPECT_GE((std::max(l, back) + 0.05) / (std::min(l, back) + 0.05), 4.5)
                    << m.id << m.text << " colour " << m.colour;
            }
        }
    }
}

// Stacked for large text: every text inside the figure, none over another
// (at an average width of a sans-serif face; the page test measures the
// real ones), and every mark between the top and bottom. From 24 units up
// (the projector's text, the voltage band alone) a band's legends take two
// rows.
TEST(LineAnimationTest, StackedLayoutKeepsLargeTextApart) {
    // An open line reflects everything, so its total wave reaches twice the incident height and
    // needs the most room.
    const std::complex<double> gamma = analyse(LINES[1]);
    // Each pair is a font size and whether the current band is drawn.
    const std::pair<double, bool> layouts[] = {{16.0, true},  {20.5, true},  {23.0, true},
                                               {24.0, false}, {28.0, false}, {31.0, false},
                                               {28.0, true}};
    for (const auto& [font, current] : layouts) {
        SCOPED_TRACE(testing::Message() << font << (current ? "" : " voltage only"));
        LineAnimationLayout layout{};
        layout.stacked = true;
        layout.font_size = font;
        layout.current = current;
        const double height = line_animation_height(layout);
        FigureMarks marks = line_animation_still_marks(gamma, layout);
        struct Box {
            double x0, y0, x1, y1;
            std::string text;
        };
        std::vector<Box> boxes;
        for (const FigureMark& m : marks) {
            // Starts at 1 and steps by 2 to visit the y values only.
            for (std::size_t i = 1; i < m.points.size(); i += 2) {
                EXPECT_GE(m.points[i], 0);
                EXPECT_LE(m.points[i], height);
            }
            if (m.kind != FigureMark::Kind::TEXT) {
                continue;
            }
            // size() counts bytes, so a character such as Γ counts twice and the estimate errs on
            // the wide side. VSWR at 20.5 units comes to 0.6 * 20.5 * 4 = 49.2.
            const double w = 0.6 * font * static_cast<double>(m.text.size());
            const double x = m.points[0];
            const double x0 = std::string(m.anchor) == "start"    ? x
                              : std::string(m.anchor) == "middle" ? x - w / 2
                                                                  : x - w;
            // A text's y is its baseline, so the box reaches 0.8 of the font size above it and 0.2
            // below: 16.4 and 4.1 units at 20.5.
            boxes.push_back(
                {x0, m.points[1] - 0.8 * font, x0 + w, m.points[1] + 0.2 * font, m.text});
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_GE(boxes[i].x0, 0) << boxes[i].text;
            EXPECT_LE(boxes[i].x1, LINE_ANIMATION_WIDTH) << boxes[i].text;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // Two boxes are apart if one ends before the other begins on either axis; touching
                // edges count as apart.
                const bool apart = boxes[i].x1 <= boxes[j].x0 || boxes[j].x1 <= boxes[i].x0 ||
                                   boxes[i].y1 <= boxes[j].y0 || boxes[j].y1 <= boxes[i].y0;
                EXPECT_TRUE(apart) << boxes[i].text << " meets " << boxes[j].text;
            }
        }
        // The waves and phasors of a total reflection stay inside the figure.
        for (double t : {0.0, 0.125, 0.25}) {
            // The three times turn the phasors by 0, 45 and 90 degrees, so both their sideways and
            // their upright reach are tried.
            for (const FigureMark& m : line_animation_moving_marks(gamma, t, layout)) {
                for (std::size_t i = 1; i < m.points.size(); i += 2) {
                    EXPECT_GE(m.points[i], 0) << m.id;
                    EXPECT_LE(m.points[i], height) << m.id;
                }
            }
        }
    }
}

} // namespace
} // namespace vantorel
