/*
 * Holds the single copy of the program-wide line inputs and result tables, zeroed by static
 * storage at start and cleared again in place by one function.
 */
#include "model/line_state.h"

namespace vantorel {

PolarValue polar_result;

std::int16_t load_kind;
float char_impedance;
float load_real;
float load_imag;

PolarValue phasor_table[TABLE_ROWS][LINE_POSITIONS];
std::int16_t plot_table[TABLE_ROWS][PLOT_COLUMNS];
float swr_samples[ENVELOPE_SAMPLES];
std::int16_t swr_plot[ENVELOPE_SAMPLES];

void reset_line_state() {
    polar_result = PolarValue{0.0f, 0.0f};
    // Zero equals LOAD_USER, so after a reset the state reads as a user load of 0 ohms, not as an
    // unset kind.
    load_kind = 0;
    char_impedance = 0.0f;
    load_real = 0.0f;
    load_imag = 0.0f;
    for (auto& row : phasor_table) {
        for (PolarValue& value : row) {
            value = PolarValue{0.0f, 0.0f};
        }
    }
    for (auto& row : plot_table) {
        for (std::int16_t& value : row) {
            value = 0;
        }
    }
    for (float& sample : swr_samples) {
        sample = 0.0f;
    }
    for (std::int16_t& value : swr_plot) {
        value = 0;
    }
}

} // namespace vantorel
