/*
 * Builds the whole report as one string in text, CSV or JSON. It joins two sets of figures: the
 * exact line, worked out in double precision from the options, and the program's shared tables
 * (phasor_table, plot_table, swr_samples, swr_plot) with the envelope and reflection coefficient.
 * The writers here only read those tables, so they must describe the same line as the options for
 * the two sets to agree. format_report picks the writer, and small helpers turn rounding noise
 * into zero and spell infinite or absent values as each format needs.
 */
#include "apps/report/report_format.h"

#include "apps/report/report_at.h"
#include "apps/report/report_match.h"
#include "apps/report/report_transient.h"
#include "apps/report/report_values.h"
#include "figures/load_notation.h"
#include "figures/number_text.h"
#include "figures/text_append.h"
#include "model/analysis.h"
#include "model/exact_line.h"
#include "model/line_state.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <utility>

namespace vantorel {

namespace {

// Ties a row index of phasor_table and plot_table to the names it is printed under.
struct RowName {
    int row;
    const char* label; // text heading
    const char* key;   // csv and json name
};

// Entry r must describe row r. append_phasor_section finds a label by using the row constant as an
// index here, and format_json pairs entry r with plot_table[r], so a different order would put
// names on the wrong figures.
const RowName PHASOR_ROWS[TABLE_ROWS] = {
    {V_INCIDENT, "V incident", "v_incident"},
    {V_REFLECTED, "V reflected", "v_reflected"},
    {V_TOTAL, "V total", "v_total"},
    {I_INCIDENT, "I incident", "i_incident"},
    {I_REFLECTED, "I reflected", "i_reflected"},
    {I_TOTAL, "I total", "i_total"},
    {IMPEDANCE, "impedance", "impedance"},
};

// Same order as the rows of phasor_table and plot_table: format_json writes these names by index
// as the key to its two raw tables.
const char* const TABLE_ROW_NAMES[TABLE_ROWS] = {
    "V_INCIDENT", "V_REFLECTED", "V_TOTAL", "I_INCIDENT", "I_REFLECTED", "I_TOTAL", "IMPEDANCE"};

// Keeps "-0.00" out of the output: values that print as zero are zero.
double tidy(double value, double resolution) {
    // Infinity passes through unchanged, so callers can tidy a figure first and leave the spelling
    // of infinite to the number writer. A negative zero is below any positive resolution and comes
    // out as plain 0.
    return std::fabs(value) < resolution ? 0.0 : value;
}

// Text layout: every table starts with the position and its distance.
const char* const POSITION_HEADING = "pos  from load";
// As wide as POSITION_HEADING: 3 + 2 + 3 + 6 = 14 characters, so the columns after it line up with
// their headings.
const char* const POSITION_FORMAT = "%3d  %d/8      ";
const char* const COLUMN_GAP = "    ";

// Distances along the line are written to four decimals in text, to 12
// digits (of a value below 1) in csv and json.
constexpr double TEXT_DISTANCE_RESOLUTION = 1e-4;
// Finer than the text resolution because csv and json carry more digits: a distance must be
// brought into range at the precision it is printed with.
constexpr double EXACT_DISTANCE_RESOLUTION = 1e-12;

// Positions count toward the load, so the last one is at distance 0: with nine positions, position
// 0 is 8/8 of a wavelength away and position 8 is 0/8.
int eighths_from_load(int position) {
    return LINE_POSITIONS - 1 - position;
}

// A float of the program's tables with `digits` significant digits: nine
// give back the exact float (json), six are what it carries (csv). The
// program's tables hold finite values only.
std::string float_number(double value, int digits) {
    std::string out;
    append_format(out, "%.*g", digits, tidy(value, 1e-300) + 0.0);
    return out;
}

std::string number(double value) {
    return float_number(value, 9);
}

constexpr int FLOAT_DIGITS = 6;

// An exact figure: 12 digits, null in json where it is infinite.
std::string exact(double value) {
    // The tiny resolution changes practically nothing but a negative zero, and leaves an infinite
    // value for json_number to turn into null.
    return json_number(tidy(value, 1e-300));
}

// The same in a csv cell, inf where it is infinite.
std::string exact_cell(double value) {
    return csv_number(tidy(value, 1e-300));
}

// The csv cell of a figure of which there is none (a matched line's minima).
const char* const CSV_NONE = "none";

// An impedance entry of the program's tables that stands for infinite.
bool program_infinite(const PolarValue& value) {
    // Tests for equality with the marker value, so an impedance that is merely large does not
    // count as infinite.
    return value.magnitude == INFINITE_MAGNITUDE;
}

// Distances along the line: the first in [0, 0.5) as written to
// `resolution`, the second half a wavelength on.
void half_wave_pair(const double at[2], double resolution, double out[2]) {
    // Only at[0] is read. The second distance is built from the adjusted first one, so the two
    // stay half a wavelength apart even where the first was moved to fit its range.
    out[0] = half_wave_distance(at[0], resolution);
    out[1] = out[0] + 0.5;
}

// A complex part that is rounding noise next to the whole value is zero.
double exact_part(double part, std::complex<double> whole) {
    // The limit scales with the whole value: beside an impedance of 50 ohms, a part under 5e-12
    // ohms is written as zero.
    return tidy(part, std::abs(whole) * 1e-13);
}

// Two decimals, or three significant digits for a value that two decimals
// would show as zero: the exact figures carry them.
std::string decimals_text(double value) {
    value += 0.0; // no "-0.00"
    std::string out;
    // From 0.005 up two decimals show something, so 0.25 stays "0.25". Below it 0.00123456 becomes
    // "0.00123" where two decimals would give "0.00".
    if (value != 0.0 && std::fabs(value) < 0.005) {
        append_format(out, "%.3g", value);
        return out;
    }
    return fixed_text(value, 2);
}

// The exact impedance at one position as the last cell of the text table. The resistance is padded
// to ten characters so that the signs and the j line up from row to row.
std::string ohms_text(const ExactLine& line, int position) {
    if (line.zin_infinite[position]) {
        return "infinite";
    }
    const std::complex<double> z = line.zin[position];
    const double reactance = exact_part(z.imag(), z);
    std::string out;
    // The sign is printed apart from the size, so a reactance of -25 reads "- j25.00". A reactance
    // tidied to zero, whatever its sign bit, gets a plus.
    append_format(out, "%10s %c j%s", decimals_text(exact_part(z.real(), z)).c_str(),
                  std::signbit(reactance) && reactance != 0.0 ? '-' : '+',
                  decimals_text(std::fabs(reactance)).c_str());
    return out;
}

// Removes blanks at the end of the output so far.
void trim_line(std::string& out) {
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
}

// Three phasor rows side by side, one line per position.
void append_phasor_section(std::string& out, const char* title, const int rows[3]) {
    append_format(out, "%s\n%s", title, POSITION_HEADING);
    for (int r = 0; r < 3; ++r) {
        // 25 is the width of the value cell written below: 7 for the length, 3 for the @, 6 for
        // the angle and 9 for the bracketed pair with its leading blank.
        append_format(out, "%s%-25s", COLUMN_GAP, PHASOR_ROWS[rows[r]].label);
    }
    // The last heading is padded to the full column width as well. This must run before the
    // newline is added, because trim_line stops at the first character that is not a blank.
    trim_line(out);
    out += "\n";
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        append_format(out, POSITION_FORMAT, k, eighths_from_load(k));
        for (int r = 0; r < 3; ++r) {
            const PolarValue value = phasor_table[rows[r]][k];
            // plot_table holds two columns per position, so position k has its magnitude at 2k and
            // its angle at 2k + 1.
            append_format(out, "%s%7.4f @ %6.2f [%2d %3d]", COLUMN_GAP, value.magnitude,
                          value.angle, plot_table[rows[r]][2 * k], plot_table[rows[r]][2 * k + 1]);
        }
        out += "\n";
    }
    out += "\n";
}

void append_extreme_text(std::string& out, const char* name, const EnvelopeExtreme& extreme,
                         bool flat) {
    // The envelope is twice the total voltage in pixels, so the incident wave alone counts twice
    // its length: with 28 pixels the divisor is 56, and an extreme of 112 reads as 2.0000 x
    // incident.
    append_format(out, "  %s %8.4f (%.4f x incident)", name, extreme.value,
                  extreme.value / (2.0 * phasor_table[V_INCIDENT][0].magnitude));
    // A flat envelope has the same height all along, so there is no place to name for its
    // extremes.
    if (!flat) {
        append_format(out, " at %.4f and %.4f wavelengths from the load",
                      extreme.wavelengths_from_load[0], extreme.wavelengths_from_load[1]);
    }
    out += "\n";
}

// An impedance entry says whether it is the program's infinite.
void append_json_phasor(std::string& out, const PolarValue& value, bool impedance = false) {
    out += "{\"magnitude\": " + number(value.magnitude) + ", \"angle\": " + number(value.angle);
    // Only impedance entries get this member. Their infinite is a marker number in magnitude,
    // which a reader could otherwise take for a real length.
    if (impedance) {
        out += std::string(", \"infinite\": ") + (program_infinite(value) ? "true" : "false");
    }
    out += "}";
}

void append_json_extreme(std::string& out, const char* name, const EnvelopeExtreme& extreme,
                         bool flat) {
    out += std::string("    \"") + name + "\": {\"value\": " + number(extreme.value) +
           ", \"wavelengths_from_load\": [";
    // A flat envelope keeps the member with an empty list, so the object has the same keys for any
    // line.
    if (!flat) {
        out += number(extreme.wavelengths_from_load[0]) + ", " +
               number(extreme.wavelengths_from_load[1]);
    }
    out += "]}";
}

// The block of exact figures at the top of the text report. Infinite losses are put into words
// before any number is formatted, and measured changes nothing but the heading.
void append_exact_text(std::string& out, const ExactLine& line, bool measured) {
    out += measured ? "Exact figures of the measured load, in double precision from the "
                      "lossless-line formulas\n"
                    : "Exact figures, in double precision from the lossless-line formulas\n";
    // Nearly total reflection keeps the digits that tell it from total.
    append_format(out, "Reflection coefficient  %s at %s degrees\n",
                  gamma_magnitude_text(line.gamma_magnitude).c_str(),
                  angle_text(line.gamma_angle).c_str());
    append_format(out, "VSWR                    %s\n", vswr_text(line.vswr).c_str());
    if (std::isinf(line.return_loss_db)) {
        out += "Return loss             infinite (no reflection)\n";
    } else {
        // Without the tidy step, noise such as 1e-15 dB at total reflection would reach
        // decimals_text, which shows small values with three significant digits instead of 0.00.
        append_format(out, "Return loss             %s dB\n",
                      decimals_text(tidy(line.return_loss_db, 1e-12)).c_str());
    }
    if (std::isinf(line.mismatch_loss_db)) {
        out += "Mismatch loss           infinite (nothing reaches the load)\n";
    } else {
        append_format(out, "Mismatch loss           %s dB\n",
                      decimals_text(tidy(line.mismatch_loss_db, 1e-12)).c_str());
    }
    const struct {
        const char* name;
        const double* at;
        int count;
    } extremes[] = {{"Voltage minima          ", line.voltage_minima, line.minima_count},
                    {"Voltage maxima          ", line.voltage_maxima, line.maxima_count}};
    for (const auto& extreme : extremes) {
        // The count is tested first because the stored distances mean nothing when the voltage has
        // no minima or maxima.
        if (extreme.count == 0) {
            append_format(out, "%snone: the voltage is the same all along\n", extreme.name);
        } else {
            double at[2];
            half_wave_pair(extreme.at, TEXT_DISTANCE_RESOLUTION, at);
            append_format(out, "%s%.4f and %.4f wavelengths from the load\n", extreme.name, at[0],
                          at[1]);
        }
    }
}

// One csv cell per exact figure of the line, the same on every row.
const char* const CSV_EXACT_LINE_COLUMNS =
    ",exact_gamma_magnitude,exact_gamma_angle_deg,exact_vswr,exact_return_loss_db,"
    "exact_mismatch_loss_db,exact_vmin1_wl,exact_vmin2_wl,exact_vmax1_wl,exact_vmax2_wl";

// Yields nine cells, each with its comma in front, in the order of CSV_EXACT_LINE_COLUMNS. A
// change to one needs the same change in the other.
std::string csv_exact_line_cells(const ExactLine& line) {
    std::string out = "," + exact_cell(line.gamma_magnitude) + "," + exact_cell(line.gamma_angle) +
                      "," + exact_cell(line.vswr) + "," + exact_cell(line.return_loss_db) + "," +
                      exact_cell(line.mismatch_loss_db);
    // Each pair holds a pointer to an array inside line, not a copy of the distances; line
    // outlives the loop.
    for (const auto& [at, count] : {std::pair{line.voltage_minima, line.minima_count},
                                    std::pair{line.voltage_maxima, line.maxima_count}}) {
        double shown[2];
        half_wave_pair(at, EXACT_DISTANCE_RESOLUTION, shown);
        for (int i = 0; i < 2; ++i) {
            // Where there are no extremes both cells still appear, as "none", so the row keeps its
            // number of columns.
            out += "," + (count > 0 ? exact_cell(shown[i]) : std::string(CSV_NONE));
        }
    }
    return out;
}

// Distances along the line as a json list; none is [].
std::string json_distances(const double* values, int count) {
    double shown[2];
    half_wave_pair(values, EXACT_DISTANCE_RESOLUTION, shown);
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        out += (i == 0 ? "" : ", ") + exact(shown[i]);
    }
    return out + "]";
}

// Writes the complete "exact" member with its trailing comma, so another member has to follow it
// in the object.
void append_json_exact(std::string& out, const ExactLine& line) {
    out += "  \"exact\": {\n";
    // Real and imaginary parts are cleaned against the whole coefficient, so a purely real one
    // does not show a stray imaginary part of about 1e-17.
    out += "    \"gamma\": {\"magnitude\": " + exact(line.gamma_magnitude) +
           ", \"angle_degrees\": " + exact(line.gamma_angle) +
           ", \"real\": " + exact(exact_part(line.gamma.real(), line.gamma)) +
           ", \"imag\": " + exact(exact_part(line.gamma.imag(), line.gamma)) + "},\n";
    out += "    \"vswr\": " + exact(line.vswr) + ",\n";
    out += "    \"return_loss_db\": " + exact(line.return_loss_db) + ",\n";
    out += "    \"mismatch_loss_db\": " + exact(line.mismatch_loss_db) + ",\n";
    out += "    \"voltage_minima_wavelengths\": " +
           json_distances(line.voltage_minima, line.minima_count) + ",\n";
    out += "    \"voltage_maxima_wavelengths\": " +
           json_distances(line.voltage_maxima, line.maxima_count) + ",\n";
    out += "    \"zin_ohms\": [";
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        out += k == 0 ? "" : ", ";
        // An infinite impedance keeps its place in the list as null, so the index in the list is
        // still the position.
        if (line.zin_infinite[k]) {
            out += "null";
        } else {
            const std::complex<double> z = line.zin[k];
            out += "{\"r\": " + exact(exact_part(z.real(), z)) +
                   ", \"x\": " + exact(exact_part(z.imag(), z)) + "}";
        }
    }
    out += "]\n  },\n";
}

// The load the options name.
Load report_load(const ReportOptions& options) {
    return options.load;
}

// A load's csv cells (",TEXT,R,X": a short's R and X are 0, an open's R is
// inf and its X empty, for it has none) and its json object ({"text",
// "kind", "r_ohms", "x_ohms"}: an open's r_ohms null, its x_ohms absent).
std::string csv_load_cells(const Load& load) {
    // Each branch adds two cells after the text, counting the empty one that follows "inf,", so
    // that a row has the same width for any kind of load.
    const std::string text = "," + format_load(load) + ",";
    if (load.kind == LOAD_OPEN) {
        return text + "inf,"; // infinite, with no reactance to give
    }
    if (load.kind == LOAD_SHORT) {
        return text + "0,0";
    }
    return text + exact_cell(load.resistance) + "," + exact_cell(load.reactance);
}

std::string json_load_object(const Load& load) {
    // The load's text goes between the quotes without escaping, which relies on format_load giving
    // no quotes or backslashes.
    std::string out = "{\"text\": \"" + format_load(load) + "\", \"kind\": ";
    if (load.kind == LOAD_OPEN) {
        return out + "\"open\", \"r_ohms\": null}";
    }
    if (load.kind == LOAD_SHORT) {
        return out + "\"short\", \"r_ohms\": 0, \"x_ohms\": 0}";
    }
    return out + "\"user\", \"r_ohms\": " + exact(load.resistance) +
           ", \"x_ohms\": " + exact(load.reactance) + "}";
}

// Five columns, filled by csv_slotted_cells: two for the measurement itself and three from
// csv_load_cells.
const char* const CSV_SLOTTED_COLUMNS = ",measured_vswr,measured_vmin_wl,measured_load,"
                                        "measured_load_r_ohms,measured_load_x_ohms";

// Packs the load worked out from the measurement into a Load, so that the csv and json load
// writers serve it as well as the load in the options.
Load slotted_exact_load(const SlottedReport& slotted) {
    return {slotted.exact.load_kind, slotted.exact.resistance, slotted.exact.reactance};
}

std::string csv_slotted_cells(const SlottedReport& slotted) {
    return "," + exact_cell(slotted.measured.vswr) + "," +
           exact_cell(slotted.measured.minimum_wavelengths) +
           csv_load_cells(slotted_exact_load(slotted));
}

// The load written here is the exact one from the measurement. The closing flag tells whether the
// load behind the tables was rounded, which explains a difference between the two.
void append_json_slotted(std::string& out, const SlottedReport& slotted) {
    out += "  \"measurement\": {\"vswr\": " + exact(slotted.measured.vswr) +
           ", \"vmin_wavelengths\": " + exact(slotted.measured.minimum_wavelengths) +
           ", \"gamma\": {\"magnitude\": " + exact(slotted.exact.gamma_magnitude) +
           ", \"angle_degrees\": " + exact(slotted.exact.gamma_angle) +
           "}, \"load\": " + json_load_object(slotted_exact_load(slotted)) +
           ", \"tables_load_rounded\": " + (slotted.tables.rounded ? "true" : "false") + "},\n";
}

} // namespace

// Defined between the two unnamed namespaces so that it has external linkage and can be called
// from other source files.
std::string load_text(const ReportOptions& options) {
    return format_load(report_load(options));
}

namespace {

// Puts the exact figures and the chosen distances first, then the program's own tables, the
// envelope and the transient if asked for. Unlike the other two writers it takes no SlottedReport:
// options.measured is enough for the heading.
std::string format_text(const ReportOptions& options) {
    const ExactLine line = exact_report_line(options);
    const EnvelopeFigures envelope = envelope_figures();
    const PolarValue gamma = reflection_coefficient();
    std::string out;
    // Only a user load is a number that needs a unit, so the word ohms is left off for an open or
    // a short.
    append_format(out, "Line %s ohms, load %s%s, one wavelength seen at nine points\n\n",
                  number_text(options.char_impedance).c_str(), load_text(options).c_str(),
                  options.load.kind == LOAD_USER ? " ohms" : "");
    append_exact_text(out, line, options.measured);
    out += format_at_text(line, options.at);

    out += "\nThe program's figures, in single precision as its screens draw them\n";
    // In [0, 360): an angle such as 359.998 shows as 0.00, not 360.00.
    append_format(out, "Reflection coefficient  %.4f @ %.2f degrees\n", gamma.magnitude,
                  gamma.angle >= 359.995f ? 0.0 : gamma.angle);
    out += "Phasors are lengths in pixels (incident 28) @ angles in degrees, with the plotted\n"
           "values in brackets. Distances from the load are in eighths of a wavelength.\n\n";

    const int voltage_rows[3] = {V_INCIDENT, V_REFLECTED, V_TOTAL};
    const int current_rows[3] = {I_INCIDENT, I_REFLECTED, I_TOTAL};
    append_phasor_section(out, "Voltage", voltage_rows);
    append_phasor_section(out, "Current", current_rows);

    // 31 is the width of the scaled cell in the rows below: 10 for the length, 3 for the @, 6 for
    // the angle and 12 for the bracketed pair with its leading blank.
    append_format(out, "Impedance toward the load\n%s%s%-31s%sexact ohms\n", POSITION_HEADING,
                  COLUMN_GAP, "scaled for drawing", COLUMN_GAP);
    bool any_infinite = false;
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        const PolarValue value = phasor_table[IMPEDANCE][k];
        append_format(out, POSITION_FORMAT, k, eighths_from_load(k));
        // The star or blank takes the first character of the gap, and COLUMN_GAP + 1 skips one
        // blank to make up for it, so the ohms column starts under its heading either way.
        append_format(out, "%s%10.4f @ %6.2f [%5d %3d]%c%s%s\n", COLUMN_GAP, value.magnitude,
                      value.angle, plot_table[IMPEDANCE][2 * k], plot_table[IMPEDANCE][2 * k + 1],
                      program_infinite(value) ? '*' : ' ', COLUMN_GAP + 1,
                      ohms_text(line, k).c_str());
        any_infinite = any_infinite || program_infinite(value);
    }
    // The footnote explains the star, so it is written only when at least one row carries it.
    if (any_infinite) {
        append_format(out, "* %d is the program's infinite: an impedance too large to draw\n",
                      INFINITE_MAGNITUDE);
    }
    out += "\nStanding-wave envelope: twice the total voltage in pixels, 480 samples\n";
    append_extreme_text(out, "minimum", envelope.minimum, envelope.flat);
    append_extreme_text(out, "maximum", envelope.maximum, envelope.flat);
    if (envelope.flat) {
        out += "  flat: no standing wave\n";
    }
    if (options.transient) {
        out += format_transient_text(options);
    }
    return out;
}

// The header and the rows are built separately and must add their groups in the same order:
// position, line and load, measurement, phasors, plotted values, infinite flag, exact line
// figures, exact impedance, match. A null slotted drops the measurement from both.
std::string format_csv(const ReportOptions& options, const SlottedReport* slotted) {
    const ExactLine line = exact_report_line(options);
    std::string out = "position,eighths_from_load,z0_ohms,load,load_r_ohms,load_x_ohms";
    if (slotted != nullptr) {
        out += CSV_SLOTTED_COLUMNS;
    }
    for (const RowName& row : PHASOR_ROWS) {
        out += std::string(",") + row.key + "_magnitude," + row.key + "_angle";
    }
    for (const RowName& row : PHASOR_ROWS) {
        out += std::string(",plot_") + row.key + "_magnitude,plot_" + row.key + "_angle";
    }
    out += ",impedance_infinite";
    out += CSV_EXACT_LINE_COLUMNS;
    out += ",exact_zin_r_ohms,exact_zin_x_ohms";
    // Worked out once and repeated on each row, like line_cells and exact_cells below: these
    // figures belong to the line and not to a position.
    const std::string match_cells = options.match ? csv_match_cells(options) : std::string();
    out += (options.match ? csv_match_columns(options) : std::string()) + "\n";

    const std::string line_cells = "," + exact_cell(options.char_impedance) +
                                   csv_load_cells(report_load(options)) +
                                   (slotted != nullptr ? csv_slotted_cells(*slotted) : "");
    const std::string exact_cells = csv_exact_line_cells(line);
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        append_format(out, "%d,%d", k, eighths_from_load(k));
        out += line_cells;
        for (const RowName& row : PHASOR_ROWS) {
            const PolarValue value = phasor_table[row.row][k];
            out += "," + float_number(value.magnitude, FLOAT_DIGITS) + "," +
                   float_number(value.angle, FLOAT_DIGITS);
        }
        for (const RowName& row : PHASOR_ROWS) {
            append_format(out, ",%d,%d", plot_table[row.row][2 * k],
                          plot_table[row.row][2 * k + 1]);
        }
        out += program_infinite(phasor_table[IMPEDANCE][k]) ? ",1" : ",0";
        out += exact_cells;
        // The empty cell after "inf," stands for the missing reactance and keeps the match cells
        // in their columns.
        if (line.zin_infinite[k]) {
            out += ",inf,"; // an infinite impedance has no reactance to give
        } else {
            const std::complex<double> z = line.zin[k];
            out += "," + exact_cell(exact_part(z.real(), z)) + "," +
                   exact_cell(exact_part(z.imag(), z));
        }
        out += match_cells + "\n";
    }
    // The last row already ended its line, so one more newline gives the blank line that separates
    // the two tables.
    if (!options.at.empty()) {
        out += "\n" + format_at_csv(line, options.at);
    }
    if (options.transient) {
        out += format_transient_csv(options);
    }
    return out;
}

// Writes one object by hand, so commas need care. The optional members for the measurement, the
// distances and the transient end with their own comma, which works because
// "reflection_coefficient" is written after them in all cases.
std::string format_json(const ReportOptions& options, const SlottedReport* slotted) {
    const ExactLine line = exact_report_line(options);
    const EnvelopeFigures envelope = envelope_figures();
    std::string out = "{\n";
    out += "  \"program\": \"vantorel-report\",\n";
    // VANTOREL_VERSION has to be a string literal macro, since it is joined to its neighbours at
    // compile time.
    out += "  \"version\": \"" VANTOREL_VERSION "\",\n";
    out += "  \"z0_ohms\": " + exact(options.char_impedance) + ",\n";
    out += "  \"load\": " + json_load_object(report_load(options)) + ",\n";
    if (slotted != nullptr) {
        append_json_slotted(out, *slotted);
    }
    // Gives readers the marker value that infinite impedances carry as their magnitude in the
    // tables below.
    append_format(out, "  \"program_infinite_magnitude\": %d,\n", INFINITE_MAGNITUDE);
    append_json_exact(out, line);
    if (options.match) {
        out += json_match_member(options);
    }
    if (!options.at.empty()) {
        out += "  \"at\": " + format_at_json(line, options.at) + ",\n";
    }
    if (options.transient) {
        out += "  \"transient\": " + format_transient_json(options) + ",\n";
    }
    out += "  \"reflection_coefficient\": ";
    append_json_phasor(out, reflection_coefficient());

    out += ",\n  \"positions\": [";
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        append_format(out, "%s\n    {\"position\": %d, \"eighths_from_load\": %d",
                      k == 0 ? "" : ",", k, eighths_from_load(k));
        for (const RowName& row : PHASOR_ROWS) {
            out += std::string(", \"") + row.key + "\": ";
            // The last argument is true for the impedance row alone, which adds the infinite flag
            // to that entry.
            append_json_phasor(out, phasor_table[row.row][k], row.row == IMPEDANCE);
        }
        out += ", \"plot\": {";
        for (int r = 0; r < TABLE_ROWS; ++r) {
            append_format(out, "%s\"%s\": [%d, %d]", r == 0 ? "" : ", ", PHASOR_ROWS[r].key,
                          plot_table[r][2 * k], plot_table[r][2 * k + 1]);
        }
        out += "}}";
    }
    out += "\n  ],\n";
    out += "  \"envelope\": {\n";
    out += std::string("    \"flat\": ") + (envelope.flat ? "true" : "false") + ",\n";
    append_json_extreme(out, "minimum", envelope.minimum, envelope.flat);
    out += ",\n";
    append_json_extreme(out, "maximum", envelope.maximum, envelope.flat);
    out += "\n  },\n";

    // These names tell which row is which in the two raw tables that follow. Those repeat the
    // figures of "positions", but grouped by row instead of by position.
    out += "  \"phasor_table_rows\": [";
    for (int r = 0; r < TABLE_ROWS; ++r) {
        append_format(out, "%s\"%s\"", r == 0 ? "" : ", ", TABLE_ROW_NAMES[r]);
    }
    out += "],\n  \"phasor_table\": [";
    for (int r = 0; r < TABLE_ROWS; ++r) {
        out += r == 0 ? "\n    [" : ",\n    [";
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            out += k == 0 ? "" : ", ";
            append_json_phasor(out, phasor_table[r][k], r == IMPEDANCE);
        }
        out += "]";
    }
    out += "\n  ],\n  \"plot_table\": [";
    for (int r = 0; r < TABLE_ROWS; ++r) {
        out += r == 0 ? "\n    [" : ",\n    [";
        // The plotted values are written flat, as stored: magnitude and angle alternate along the
        // row, two numbers for each position.
        for (int c = 0; c < PLOT_COLUMNS; ++c) {
            append_format(out, "%s%d", c == 0 ? "" : ", ", plot_table[r][c]);
        }
        out += "]";
    }
    out += "\n  ],\n  \"swr_samples\": [";
    for (int i = 0; i < ENVELOPE_SAMPLES; ++i) {
        // Nine significant digits are enough to restore each single-precision sample exactly.
        out += (i == 0 ? "" : ", ") + number(swr_samples[i]);
    }
    out += "],\n  \"swr_plot\": [";
    for (int i = 0; i < ENVELOPE_SAMPLES; ++i) {
        append_format(out, "%s%d", i == 0 ? "" : ", ", swr_plot[i]);
    }
    out += "]\n}\n";
    return out;
}

} // namespace

// TEXT leaves the switch and shares the final return, so a value outside the enumerators also
// gives the text report. slotted may be null, and the text report does not use it.
std::string format_report(const ReportOptions& options, const SlottedReport* slotted) {
    switch (options.format) {
    case ReportFormat::CSV:
        return format_csv(options, slotted);
    case ReportFormat::JSON:
        return format_json(options, slotted);
    case ReportFormat::TEXT:
        break;
    }
    return format_text(options);
}

} // namespace vantorel
