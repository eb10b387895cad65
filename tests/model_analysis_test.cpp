// The standing-wave analysis: the plot tables and envelope for the loads whose
// figures are known, and the ranges of every table over the whole input domain.
#include "model/analysis.h"
#include "model/line_state.h"
#include "model/polar.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vantorel {
namespace {

using PlotRow = std::array<int, PLOT_COLUMNS>;

// Inputs and results pass through shared globals: the four assignments must come before
// analyse_line(), which takes no arguments, and each call overwrites the tables of the last. Copy
// whatever has to outlive the next analysis.
void analyse_user(float z0, float r, float x) {
    load_kind = LOAD_USER;
    char_impedance = z0;
    load_real = r;
    load_imag = x;
    analyse_line();
}

// Leaves load_real and load_imag as the last caller set them, so a test can show that open and
// short loads do not use them. The line is fixed at 50 ohms.
void analyse_kind(std::int16_t kind) {
    load_kind = kind;
    char_impedance = 50.0f;
    analyse_line();
}

// Copies the row into an array of int, so that EXPECT_EQ compares all columns at once and prints
// both rows on failure. The copy also survives the next analysis.
PlotRow plot_row(int row) {
    PlotRow out{};
    for (int c = 0; c < PLOT_COLUMNS; ++c) {
        out[c] = plot_table[row][c];
    }
    return out;
}

// Magnitudes (even columns) or angles (odd columns) of a plot row.
std::array<int, LINE_POSITIONS> plot_part(int row, int offset) {
    std::array<int, LINE_POSITIONS> out{};
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        // Each position takes two neighbouring columns: k = 3 with offset 1 reads column 7, the
        // angle at position 3.
        out[k] = plot_table[row][2 * k + offset];
    }
    return out;
}

class AnalysisTest : public ::testing::Test {
  protected:
    // Every test starts as the program does: all zero.
    void SetUp() override { reset_line_state(); }
};

// Pairs of magnitude and angle, one for each position. The angle falls by 45 degrees a step, going
// from 0 to 315, and is back at 90 after the full wavelength.
const PlotRow INCIDENT_ROW = {28,  90, 28,  45, 28,  0,  28,  315, 28,
                              270, 28, 225, 28, 180, 28, 135, 28,  90};

TEST_F(AnalysisTest, DefaultLoadReflectsNothing) {
    analyse_user(50, 50, 0);
    const PolarValue gamma = reflection_coefficient();
    EXPECT_EQ(gamma.magnitude, 0.0f);
    EXPECT_EQ(gamma.angle, 0.0f);
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        EXPECT_EQ(phasor_table[V_REFLECTED][k].magnitude, 0.0f);
        EXPECT_EQ(phasor_table[I_REFLECTED][k].magnitude, 0.0f);
    }
    EXPECT_EQ(plot_row(V_TOTAL), plot_row(V_INCIDENT));
    EXPECT_EQ(plot_row(I_TOTAL), plot_row(I_INCIDENT));
    // The 50 here is the plot height given to the largest finite impedance, not ohms; with the
    // same impedance everywhere, each position gets it.
    const PlotRow flat_impedance = {50, 0, 50, 0, 50, 0, 50, 0, 50, 0, 50, 0, 50, 0, 50, 0, 50, 0};
    EXPECT_EQ(plot_row(IMPEDANCE), flat_impedance);
    for (int i = 0; i < ENVELOPE_SAMPLES; ++i) {
        // 56 is the envelope of the incident wave alone, half of the 112 reached where a fully
        // reflected wave doubles it. ASSERT stops at the first wrong sample.
        ASSERT_EQ(swr_plot[i], 56) << "sample " << i;
    }
}

TEST_F(AnalysisTest, OpenLoadInTheFirstPassIgnoresTheZeroLoadParts) {
    // load_real and load_imag still hold their start value 0.
    analyse_kind(LOAD_OPEN);
    const PolarValue gamma = reflection_coefficient();
    EXPECT_EQ(gamma.magnitude, 1.0f);
    EXPECT_EQ(gamma.angle, 0.0f);
    // The reflected wave runs the other way, so its angle rises by 45 degrees a step where the
    // incident one falls.
    const std::array<int, 9> reflected_angles = {90, 135, 180, 225, 270, 315, 0, 45, 90};
    EXPECT_EQ(plot_part(V_REFLECTED, 1), reflected_angles);
    // The two waves of 28 add to 56 where their angles agree (positions 0, 4, 8) and cancel where
    // they are 180 degrees apart (2, 6). At position 1 they stand at 45 and 135 degrees, giving 28
    // * sqrt(2) = 39.6, plotted as 40.
    const std::array<int, 9> voltage = {56, 40, 0, 40, 56, 40, 0, 40, 56};
    EXPECT_EQ(plot_part(V_TOTAL, 0), voltage);
    // The reflected current has the opposite sign to the reflected voltage, so current peaks where
    // voltage vanishes.
    const std::array<int, 9> current = {0, 40, 56, 40, 0, 40, 56, 40, 0};
    EXPECT_EQ(plot_part(I_TOTAL, 0), current);
    // A vanishing current gives 32760 at 180 degrees as a marker for infinity, and a vanishing
    // voltage gives 0 at 0 degrees. In between, at position 1, voltage at 90 degrees over an
    // equally large current at 0 degrees gives 50 at 90.
    const PlotRow impedance = {32760, 180, 50, 90, 0, 0,  50,  270,   32760,
                               180,   50,  90, 0,  0, 50, 270, 32760, 180};
    EXPECT_EQ(plot_row(IMPEDANCE), impedance);
    // Minima lie half a wavelength apart, which is 240 samples, so sample i stands (i + 1) / 480
    // of a wavelength along: 119 is a quarter and 479 the far end.
    EXPECT_EQ(swr_plot[119], 0);
    EXPECT_EQ(swr_plot[359], 0);
    EXPECT_EQ(swr_plot[479], 112);
}

TEST_F(AnalysisTest, ShortLoad) {
    analyse_kind(LOAD_SHORT);
    const PolarValue gamma = reflection_coefficient();
    EXPECT_EQ(gamma.magnitude, 1.0f);
    EXPECT_EQ(gamma.angle, 180.0f);
    // The open-circuit row moved along by two positions: a quarter wavelength turns a short into
    // an open.
    const PlotRow impedance = {0, 0,  50,  270,   32760, 180, 50, 90, 0,
                               0, 50, 270, 32760, 180,   50,  90, 0,  0};
    EXPECT_EQ(plot_row(IMPEDANCE), impedance);
    EXPECT_EQ(swr_plot[239], 0);
    EXPECT_EQ(swr_plot[479], 0);
    EXPECT_EQ(swr_plot[119], 112);
    EXPECT_EQ(swr_plot[359], 112);
}

TEST_F(AnalysisTest, UserLoad100PlusJ50) {
    analyse_user(50, 100, 50);
    const PolarValue gamma = reflection_coefficient();
    // Gamma = (50 + j50) / (150 + j50) = 0.4 + j0.2, whose magnitude is sqrt(0.2) and whose angle
    // is atan(0.5).
    EXPECT_NEAR(gamma.magnitude, 0.4472, 5e-5);
    EXPECT_NEAR(gamma.angle, 26.57, 5e-3);
    // The load is at the last position: 28 * |1.4 + j0.2| = 39.6, plotted as 40, and the incident
    // 90 degrees plus 8.13 gives 98. Half a wavelength away the magnitude repeats and the angle
    // differs by 180.
    const PlotRow voltage = {40,  98, 25,  72, 18,  342, 35,  297, 40,
                             278, 25, 252, 18, 162, 35,  117, 40,  98};
    EXPECT_EQ(plot_row(V_TOTAL), voltage);
    // Current uses 1 - gamma = 0.6 - j0.2: at the load 28 * 0.632 = 17.7, plotted as 18, at 90 -
    // 18.43 = 71.57 degrees, plotted as 72.
    const PlotRow current = {18,  72, 35,  27, 40,  8,  25,  342, 18,
                             252, 35, 207, 40, 188, 25, 162, 18,  72};
    EXPECT_EQ(plot_row(I_TOTAL), current);
    // The load's 111.8 ohms is the largest magnitude and is scaled to 50. A quarter wavelength
    // away the line shows 20 - j10, or 22.36 ohms, which becomes 10 at 333 degrees.
    const PlotRow impedance = {50, 27, 16, 45, 10,  333, 32,  315, 50,
                               27, 16, 45, 10, 333, 32,  315, 50,  27};
    EXPECT_EQ(plot_row(IMPEDANCE), impedance);
    // The extremes need not fall on a plotted position, so all samples are scanned. They should be
    // 56 * (1 - 0.4472) = 30.96 and 56 * (1 + 0.4472) = 81.04, before rounding.
    int lowest = swr_plot[0];
    int highest = swr_plot[0];
    for (const std::int16_t value : swr_plot) {
        lowest = std::min<int>(lowest, value);
        highest = std::max<int>(highest, value);
    }
    EXPECT_EQ(lowest, 31);
    EXPECT_EQ(highest, 81);
}

TEST_F(AnalysisTest, NegativeReactanceMirrorsThePositiveOne) {
    // The load angle is not normalised: -j50 gives the conjugate coefficient.
    analyse_user(50, 100, 50);
    const PolarValue inductive = reflection_coefficient();
    analyse_user(50, 100, -50);
    const PolarValue capacitive = reflection_coefficient();
    EXPECT_EQ(capacitive.magnitude, inductive.magnitude);
    // Angles are kept in [0, 360), so the conjugate of 26.57 degrees appears as 333.43 and not as
    // -26.57.
    EXPECT_NEAR(capacitive.angle, 360.0f - inductive.angle, 1e-4);
    // Position k holds what position 8 - k held for +j50, with the angle negated: 32 at 315
    // degrees from position 7 is now 32 at 45 in position 1.
    const PlotRow impedance = {50,  333, 32, 45, 10, 27, 16,  315, 50,
                               333, 32,  45, 10, 27, 16, 315, 50,  333};
    EXPECT_EQ(plot_row(IMPEDANCE), impedance);
}

TEST_F(AnalysisTest, HugeRatioIsClampedButKeepsItsAngle) {
    // At the load 1 - gamma = 2 / (2 + j32767), about 6.1e-5, so the current is tiny yet above the
    // zero-divisor limit and the division really takes place.
    analyse_user(1, 1, 32767);
    for (const int k : {0, 4, 8}) {
        SCOPED_TRACE(k);
        EXPECT_GT(phasor_table[I_TOTAL][k].magnitude, ZERO_DIVISOR_LIMIT)
            << "the current is small but not zero";
        EXPECT_EQ(phasor_table[IMPEDANCE][k].magnitude, INFINITE_MAGNITUDE);
        EXPECT_EQ(plot_table[IMPEDANCE][2 * k], 32760);
        // The angle tells the two ways to 32760 apart: a clamped quotient keeps its own angle,
        // while a zero divisor yields 180.
        EXPECT_NE(plot_table[IMPEDANCE][2 * k + 1], 180) << "not the zero-divisor result";
    }
    float largest = 0.0f;
    // The positions that are not clamped. If the clamped ones took part in the scaling, these
    // would be pressed towards 0 and none would reach 50.
    for (const int k : {1, 2, 3, 5, 6, 7}) {
        largest = std::max(largest, phasor_table[IMPEDANCE][k].magnitude);
    }
    EXPECT_EQ(largest, 50.0f);
}

TEST_F(AnalysisTest, IncidentRowsAreTheSameForEveryLoad) {
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 0) {
            analyse_kind(LOAD_OPEN);
        } else if (pass == 1) {
            analyse_kind(LOAD_SHORT);
        } else if (pass == 2) {
            analyse_user(75, 3, -32767);
        } else {
            analyse_user(32767, 32767, 32767);
        }
        EXPECT_EQ(plot_row(V_INCIDENT), INCIDENT_ROW);
        EXPECT_EQ(plot_row(I_INCIDENT), INCIDENT_ROW);
    }
}

TEST_F(AnalysisTest, NothingCarriesFromOnePassToTheNext) {
    analyse_user(50, 100, 50);
    // The table is flattened row by row into a copy, because the analyses below overwrite it.
    std::vector<std::int16_t> fresh(&plot_table[0][0],
                                    &plot_table[0][0] + TABLE_ROWS * PLOT_COLUMNS);
    // The unrounded samples are kept too: a small carry-over could vanish when the plot values are
    // rounded to integers.
    std::vector<float> fresh_samples(swr_samples, swr_samples + ENVELOPE_SAMPLES);

    // A pass with clamped entries and a different largest magnitude in between.
    analyse_user(1, 1, 32767);
    analyse_user(50, 100, 50);
    EXPECT_EQ(
        std::vector<std::int16_t>(&plot_table[0][0], &plot_table[0][0] + TABLE_ROWS * PLOT_COLUMNS),
        fresh);
    EXPECT_EQ(std::vector<float>(swr_samples, swr_samples + ENVELOPE_SAMPLES), fresh_samples);
}

// Checks the ranges every table keeps; returns a description of the first
// breach, or an empty string.
std::string range_breach() {
    std::ostringstream out;
    // Each caller returns straight after this, so the text describes a single breach. An index or
    // row of -1 means that it does not apply.
    const auto bad = [&out](const char* what, int row, int index, double value) {
        out << what << " row " << row << " index " << index << " value " << value;
    };
    // Indexed by table row. A total is the sum of two waves of at most 28, hence 56; the last
    // entry is the height of the largest finite impedance.
    const float row_limit[TABLE_ROWS] = {28, 28, 56, 28, 28, 56, 50};
    float largest_finite = 0.0f;
    for (int row = 0; row < TABLE_ROWS; ++row) {
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            const PolarValue value = phasor_table[row][k];
            if (!std::isfinite(value.magnitude) || !std::isfinite(value.angle)) {
                bad("non-finite phasor", row, k, value.magnitude);
                return out.str();
            }
            // Written as a negated range test so that a NaN would fail it as well; the magnitude
            // test below has the same form.
            if (!(value.angle >= 0.0f && value.angle < 360.0f)) {
                bad("angle outside [0, 360)", row, k, value.angle);
                return out.str();
            }
            // Exempts just the impedance row: the same value in a voltage or current row is still
            // a breach.
            const bool infinite = row == IMPEDANCE && value.magnitude == INFINITE_MAGNITUDE;
            if (!infinite && !(value.magnitude >= 0.0f && value.magnitude <= row_limit[row])) {
                bad("magnitude out of range", row, k, value.magnitude);
                return out.str();
            }
            if (row == IMPEDANCE && !infinite) {
                largest_finite = std::max(largest_finite, value.magnitude);
            }
            const int magnitude = plot_table[row][2 * k];
            const int angle = plot_table[row][2 * k + 1];
            const bool plotted_infinite = row == IMPEDANCE && magnitude == 32760;
            if (!plotted_infinite && (magnitude < 0 || magnitude > row_limit[row])) {
                bad("plotted magnitude out of range", row, k, magnitude);
                return out.str();
            }
            // 360 is allowed here although the phasor angle stays below it, since 359.6 rounds up
            // to 360.
            if (angle < 0 || angle > 360) {
                bad("plotted angle out of range", row, k, angle);
                return out.str();
            }
        }
    }
    // The largest finite impedance is scaled to exactly 50, which can only
    // happen if the scaling divisor was not zero.
    if (largest_finite != 50.0f) {
        bad("largest finite impedance is not 50", IMPEDANCE, -1, largest_finite);
        return out.str();
    }
    for (int i = 0; i < ENVELOPE_SAMPLES; ++i) {
        const float sample = swr_samples[i];
        if (!std::isfinite(sample) || sample < 0.0f || sample > 112.0f) {
            bad("envelope sample out of range", -1, i, sample);
            return out.str();
        }
        if (swr_plot[i] < 0 || swr_plot[i] > 112) {
            bad("plotted envelope out of range", -1, i, swr_plot[i]);
            return out.str();
        }
    }
    return "";
}

TEST_F(AnalysisTest, EveryLineAndLoadKeepsTheTableRanges) {
    // The fixed seed makes a failing load come up again on the next run.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> resistance(1, 32767);
    std::uniform_int_distribution<int> reactance(-32767, 32767);
    // Corners and near-matches, where cancellation and clamping are likeliest.
    const int edge_loads[][2] = {{1, 0},         {1, 32767},      {1, -32767}, {32767, 0},
                                 {32767, 32767}, {32767, -32767}, {1, 1},      {2, -1}};
    const int edge_count = sizeof edge_loads / sizeof edge_loads[0];
    int breaches = 0;
    // Stops starting new lines after five breaches, so that a broken analysis does not flood the
    // log.
    for (int z0 = 1; z0 <= 32767 && breaches < 5; ++z0) {
        // Each line gets a random load and, in turn, an edge load or one
        // that nearly matches it.
        const int edge = (z0 / 2) % edge_count;
        const int near_match = z0 % 3 == 0 ? 0 : (z0 % 3 == 1 ? 1 : -1);
        // An even z0 gets its own value as resistance with a reactance of 0, 1 or -1: 6 is matched
        // exactly, 4 gets 4 + j1 and 2 gets 2 - j1.
        const int second_real = z0 % 2 == 1 ? edge_loads[edge][0] : z0;
        const int second_imag = z0 % 2 == 1 ? edge_loads[edge][1] : near_match;
        // A braced list is evaluated left to right, so resistance is drawn before reactance and
        // the sequence stays repeatable.
        const int loads[][2] = {{resistance(random), reactance(random)},
                                {second_real, second_imag}};
        for (const auto& load : loads) {
            analyse_user(static_cast<float>(z0), static_cast<float>(load[0]),
                         static_cast<float>(load[1]));
            const std::string breach = range_breach();
            if (!breach.empty()) {
                ADD_FAILURE() << "Z0 " << z0 << ", load " << load[0] << "+j" << load[1] << ": "
                              << breach;
                ++breaches;
            }
        }
        // Open and short do not depend on Z0; a few passes among the others
        // show that what the user loads leave behind does not matter.
        if (z0 % 4096 == 1) {
            // Sets load_kind directly, since analyse_kind would also change the impedance to 50.
            // The next analyse_user sets the kind back.
            for (const std::int16_t kind : {LOAD_OPEN, LOAD_SHORT}) {
                load_kind = kind;
                analyse_line();
                const std::string breach = range_breach();
                if (!breach.empty()) {
                    ADD_FAILURE() << "Z0 " << z0 << ", kind " << kind << ": " << breach;
                    ++breaches;
                }
            }
        }
    }
}

} // namespace
} // namespace vantorel
