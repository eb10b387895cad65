// The line state that the questions write and the analysis reads, and the
// result tables that the analysis fills and the screens draw. All of it is
// program-wide and zero at start; stages reach it directly.
#pragma once

#include <cstdint>

namespace vantorel {

// A phasor: magnitude (never negative, in pixels) and angle in degrees
// counter-clockwise from the positive real axis.
struct PolarValue {
    float magnitude;
    float angle;
};

constexpr std::int16_t LOAD_OPEN = 1;
constexpr std::int16_t LOAD_SHORT = -1;
constexpr std::int16_t LOAD_USER = 0;

// Rows of phasor_table and plot_table.
constexpr int V_INCIDENT = 0;
constexpr int V_REFLECTED = 1;
constexpr int V_TOTAL = 2;
constexpr int I_INCIDENT = 3;
constexpr int I_REFLECTED = 4;
constexpr int I_TOTAL = 5;
constexpr int IMPEDANCE = 6;

constexpr int TABLE_ROWS = 7;
constexpr int LINE_POSITIONS = 9; // eighths of a wavelength; position 8 is the load
constexpr int PLOT_COLUMNS = 18;  // magnitude and angle per position
constexpr int ENVELOPE_SAMPLES = 480;

// Magnitude of an IMPEDANCE entry that is infinite or too large to draw.
constexpr std::int16_t INFINITE_MAGNITUDE = 32760;

// Result register of the polar operations; each operation overwrites it.
extern PolarValue polar_result;

extern std::int16_t load_kind;
extern float char_impedance; // ohms, whole number 1 to 32767
extern float load_real;      // ohms, whole number 1 to 32767 (user load only)
extern float load_imag;      // ohms, whole number -32767 to 32767 (user load only)

extern PolarValue phasor_table[TABLE_ROWS][LINE_POSITIONS];
extern std::int16_t plot_table[TABLE_ROWS][PLOT_COLUMNS];
extern float swr_samples[ENVELOPE_SAMPLES];
extern std::int16_t swr_plot[ENVELOPE_SAMPLES];

// Puts every variable above back to its start value, zero.
void reset_line_state();

} // namespace vantorel
