/*
 * Turns the result tables of the last analysis into one string of aligned text, CSV or JSON.
 * format_report picks the formatter; each walks the tables by position, asks for the ohms at each
 * one and appends to a growing string, and JSON then dumps the raw tables row by row. The options
 * supply the format and the load named in the heading, while the numbers come from shared tables.
 * run_report_analysis must therefore have run with the same options first, or heading and figures
 * would describe different lines.
 */
#include "tools/report_format.h"

#include "model/line_state.h"
#include "tools/report_values.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace vantorel {

namespace {

// Ties a table row index to its spellings, so that the loops over rows need no case per quantity.
struct RowName {
    int row;
    const char* label; // text heading
    const char* key;   // csv and json name
};

// Entry i must describe row i: format_json and append_phasor_section index this array by row
// number, while the CSV loops read the row field. The order also fixes the order of the CSV
// columns, so moving an entry changes the file for its readers.
const RowName PHASOR_ROWS[TABLE_ROWS] = {
    {V_INCIDENT, "V incident", "v_incident"},
    {V_REFLECTED, "V reflected", "v_reflected"},
    {V_TOTAL, "V total", "v_total"},
    {I_INCIDENT, "I incident", "i_incident"},
    {I_REFLECTED, "I reflected", "i_reflected"},
    {I_TOTAL, "I total", "i_total"},
    {IMPEDANCE, "impedance", "impedance"},
};

// Indexed by table row as well, so the order must follow the row constants; the names label the
// raw tables at the end of the JSON.
const char* const TABLE_ROW_NAMES[TABLE_ROWS] = {
    "V_INCIDENT", "V_REFLECTED", "V_TOTAL", "I_INCIDENT", "I_REFLECTED", "I_TOTAL", "IMPEDANCE"};

// Formats into a stack buffer and appends the result. Text past 511 characters is cut, so only
// short pieces belong here, and longer strings are joined with +=. The attribute lets the compiler
// check the format, argument 2, against the values from argument 3 on.
__attribute__((format(printf, 2, 3))) void appendf(std::string& out, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, or a negative number on failure.
    // A failure appends nothing; a length of 600 appends the 511 characters that fit before the
    // terminator.
    if (length > 0) {
        out.append(buffer, static_cast<std::size_t>(length) < sizeof buffer
                               ? static_cast<std::size_t>(length)
                               : sizeof buffer - 1);
    }
}

// Keeps "-0.00" out of the output: values that print as zero are zero.
double tidy(double value, double resolution) {
    // For two decimals the callers pass 0.005: -0.004 would print as -0.00 and becomes 0.0, while
    // -0.006 prints as -0.01 and is kept.
    return std::fabs(value) < resolution ? 0.0 : value;
}

// Text layout: every table starts with the position and its distance.
const char* const POSITION_HEADING = "pos  from load";
// Three digits, two blanks, the eighths in three characters and six blanks make 14, the width of
// POSITION_HEADING, so the next columns line up. This holds while the eighths have one digit.
const char* const POSITION_FORMAT = "%3d  %d/8      ";
const char* const COLUMN_GAP = "    ";

// Positions count toward the load: with nine of them, position 0 gives 8 and position 8, the load
// itself, gives 0.
int eighths_from_load(int position) {
    return LINE_POSITIONS - 1 - position;
}

// A number for csv and json: shortest form that keeps a float's precision.
// Never NaN or infinite in a valid analysis; null keeps json valid regardless.
std::string number(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    std::string out;
    // So small a resolution leaves ordinary values alone but turns a negative zero into 0, as for
    // the return loss -20 * log10(1).
    appendf(out, "%.9g", tidy(value, 1e-300));
    return out;
}

// Puts the sign between the two parts, so a resistance of 100 and a reactance of -50 read 100.00 -
// j50.00.
std::string ohms_text(const ImpedanceOhms& z) {
    if (z.infinite) {
        return "infinite";
    }
    // Tidied before the sign is chosen, because -0.003 would otherwise come out as - j0.00.
    const double reactance = tidy(z.reactance, 0.005);
    std::string out;
    appendf(out, "%10.2f %c j%.2f", tidy(z.resistance, 0.005), reactance < 0.0 ? '-' : '+',
            std::fabs(reactance));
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
    appendf(out, "%s\n%s", title, POSITION_HEADING);
    for (int r = 0; r < 3; ++r) {
        // The label is padded to the width of the cells below: 7 for the magnitude, 3 for the at
        // sign and its blanks, 6 for the angle and 9 for the blank and the bracketed pair make 25.
        appendf(out, "%s%-25s", COLUMN_GAP, PHASOR_ROWS[rows[r]].label);
    }
    // The last label is padded too. Trimming has to come before the line break, since trim_line
    // stops at the first character that is not a blank.
    trim_line(out);
    out += "\n";
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        appendf(out, POSITION_FORMAT, k, eighths_from_load(k));
        for (int r = 0; r < 3; ++r) {
            const PolarValue value = phasor_table[rows[r]][k];
            // plot_table keeps two columns per position, magnitude then angle, so position 3 reads
            // columns 6 and 7.
            appendf(out, "%s%7.4f @ %6.2f [%2d %3d]", COLUMN_GAP, value.magnitude, value.angle,
                    plot_table[rows[r]][2 * k], plot_table[rows[r]][2 * k + 1]);
        }
        out += "\n";
    }
    out += "\n";
}

// An envelope sample is twice a length in pixels, so it is divided by twice the incident length:
// 84 with an incident 28 gives 84 / 56 = 1.5000. The incident length at position 0 serves for the
// whole line.
void append_extreme_text(std::string& out, const char* name, const EnvelopeExtreme& extreme,
                         bool flat) {
    appendf(out, "  %s %8.4f (%.4f x incident)", name, extreme.value,
            extreme.value / (2.0 * phasor_table[V_INCIDENT][0].magnitude));
    // Without a reflection the samples differ by rounding at most, so the place of an extreme
    // would mean nothing and is left out.
    if (!flat) {
        appendf(out, " at %.4f and %.4f wavelengths from the load",
                extreme.wavelengths_from_load[0], extreme.wavelengths_from_load[1]);
    }
    out += "\n";
}

void append_json_phasor(std::string& out, const PolarValue& value) {
    out +=
        "{\"magnitude\": " + number(value.magnitude) + ", \"angle\": " + number(value.angle) + "}";
}

// Writes one member of the envelope object and leaves the comma to the caller. A flat envelope
// keeps the key with an empty array, so readers find the same members either way.
void append_json_extreme(std::string& out, const char* name, const EnvelopeExtreme& extreme,
                         bool flat) {
    out += std::string("    \"") + name + "\": {\"value\": " + number(extreme.value) +
           ", \"wavelengths_from_load\": [";
    if (!flat) {
        out += number(extreme.wavelengths_from_load[0]) + ", " +
               number(extreme.wavelengths_from_load[1]);
    }
    out += "]}";
}

} // namespace

std::string load_text(const ReportOptions& options) {
    if (options.load_kind == LOAD_OPEN) {
        return "open";
    }
    if (options.load_kind == LOAD_SHORT) {
        return "short";
    }
    std::string out;
    // The j stands between sign and size, so the two are printed apart: -50 gives -j50, and 0
    // gives +j0.
    appendf(out, "%d%cj%d", options.load_real, options.load_imag < 0 ? '-' : '+',
            std::abs(options.load_imag));
    return out;
}

std::string format_text(const ReportOptions& options) {
    const LineFigures figures = line_figures();
    const EnvelopeFigures envelope = envelope_figures();
    std::string out;
    appendf(out, "Line %d ohms, load %s%s, one wavelength seen at nine points\n",
            options.char_impedance, load_text(options).c_str(),
            options.load_kind == LOAD_USER ? " ohms" : "");
    appendf(out, "Reflection coefficient  %.4f at %.2f degrees\n", figures.reflection.magnitude,
            figures.reflection.angle);
    // The flag has to be tested first: when it is set, the number beside it was never computed.
    if (figures.vswr_infinite) {
        appendf(out, "VSWR                    infinite\n");
    } else {
        appendf(out, "VSWR                    %.4f\n", figures.vswr);
    }
    if (figures.return_loss_infinite) {
        appendf(out, "Return loss             infinite (no reflection)\n");
    } else {
        // Total reflection yields a negative zero here, and tidy keeps its minus sign out of the
        // report.
        appendf(out, "Return loss             %.2f dB\n", tidy(figures.return_loss_db, 0.005));
    }
    out += "\nPhasors are lengths in pixels (incident 28) @ angles in degrees, with the plotted\n"
           "values in brackets. Distances from the load are in eighths of a wavelength.\n\n";

    const int voltage_rows[3] = {V_INCIDENT, V_REFLECTED, V_TOTAL};
    const int current_rows[3] = {I_INCIDENT, I_REFLECTED, I_TOTAL};
    append_phasor_section(out, "Voltage", voltage_rows);
    append_phasor_section(out, "Current", current_rows);

    // The 31 again matches the cell below, 10 + 3 + 6 + 12 characters, wider than a phasor cell
    // because impedances need more digits.
    appendf(out, "Impedance toward the load\n%s%s%-31s%sohms\n", POSITION_HEADING, COLUMN_GAP,
            "scaled for drawing", COLUMN_GAP);
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        // This is the impedance as scaled for drawing; the ohms at the end of the line are worked
        // out separately from total voltage and current.
        const PolarValue value = phasor_table[IMPEDANCE][k];
        appendf(out, POSITION_FORMAT, k, eighths_from_load(k));
        appendf(out, "%s%10.4f @ %6.2f [%5d %3d]%s%s\n", COLUMN_GAP, value.magnitude, value.angle,
                plot_table[IMPEDANCE][2 * k], plot_table[IMPEDANCE][2 * k + 1], COLUMN_GAP,
                ohms_text(impedance_ohms(k)).c_str());
    }
    out += "\nStanding-wave envelope: twice the total voltage in pixels, 480 samples\n";
    append_extreme_text(out, "minimum", envelope.minimum, envelope.flat);
    append_extreme_text(out, "maximum", envelope.maximum, envelope.flat);
    if (envelope.flat) {
        out += "  flat: no standing wave\n";
    }
    return out;
}

// Header and rows are built by separate loops that must keep the same order: phasors, ohms,
// plotted values. A column added to one needs its match in the other.
std::string format_csv(const ReportOptions& /*options*/) {
    std::string out = "position,eighths_from_load";
    for (const RowName& row : PHASOR_ROWS) {
        out += std::string(",") + row.key + "_magnitude," + row.key + "_angle";
    }
    out += ",impedance_ohms_r,impedance_ohms_x";
    for (const RowName& row : PHASOR_ROWS) {
        out += std::string(",plot_") + row.key + "_magnitude,plot_" + row.key + "_angle";
    }
    out += "\n";

    for (int k = 0; k < LINE_POSITIONS; ++k) {
        appendf(out, "%d,%d", k, eighths_from_load(k));
        for (const RowName& row : PHASOR_ROWS) {
            const PolarValue value = phasor_table[row.row][k];
            out += "," + number(value.magnitude) + "," + number(value.angle);
        }
        const ImpedanceOhms z = impedance_ohms(k);
        // The word goes into both columns so that the row keeps its number of fields.
        if (z.infinite) {
            out += ",infinite,infinite";
        } else {
            // Sine and cosine can leave a tiny residue where a part should vanish; anything below
            // 1e-9 ohms is written as 0.
            out += "," + number(tidy(z.resistance, 1e-9)) + "," + number(tidy(z.reactance, 1e-9));
        }
        for (const RowName& row : PHASOR_ROWS) {
            appendf(out, ",%d,%d", plot_table[row.row][2 * k], plot_table[row.row][2 * k + 1]);
        }
        out += "\n";
    }
    return out;
}

// Builds the JSON by hand. The row names and the load text hold no quotes or backslashes, so they
// go in without escaping; a free-form string would need it.
std::string format_json(const ReportOptions& options) {
    const LineFigures figures = line_figures();
    const EnvelopeFigures envelope = envelope_figures();
    std::string out = "{\n";
    out += "  \"program\": \"vantorel-report\",\n";
    out += "  \"version\": \"" VANTOREL_VERSION "\",\n";
    appendf(out, "  \"z0_ohms\": %d,\n", options.char_impedance);
    out += "  \"load\": {\"text\": \"" + load_text(options) + "\"";
    // Only a user load has ohms to report, so open and short omit r_ohms and x_ohms.
    if (options.load_kind == LOAD_USER) {
        appendf(out, ", \"kind\": \"user\", \"r_ohms\": %d, \"x_ohms\": %d}", options.load_real,
                options.load_imag);
    } else {
        out += std::string(", \"kind\": \"") + (options.load_kind == LOAD_OPEN ? "open" : "short") +
               "\"}";
    }
    out += ",\n  \"reflection_coefficient\": ";
    append_json_phasor(out, figures.reflection);
    // The value is a number or the string "infinite", so readers must accept both types; the same
    // goes for the return loss.
    out += ",\n  \"vswr\": " + (figures.vswr_infinite ? "\"infinite\"" : number(figures.vswr));
    out += ",\n  \"return_loss_db\": " +
           (figures.return_loss_infinite ? "\"infinite\"" : number(figures.return_loss_db));

    out += ",\n  \"positions\": [";
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        // The comma goes before each element but the first, since JSON allows none after the last.
        appendf(out, "%s\n    {\"position\": %d, \"eighths_from_load\": %d", k == 0 ? "" : ",", k,
                eighths_from_load(k));
        for (const RowName& row : PHASOR_ROWS) {
            out += std::string(", \"") + row.key + "\": ";
            append_json_phasor(out, phasor_table[row.row][k]);
        }
        const ImpedanceOhms z = impedance_ohms(k);
        out += ", \"impedance_ohms\": ";
        if (z.infinite) {
            out += "\"infinite\"";
        } else {
            out += "{\"r\": " + number(tidy(z.resistance, 1e-9)) +
                   ", \"x\": " + number(tidy(z.reactance, 1e-9)) + "}";
        }
        out += ", \"plot\": {";
        for (int r = 0; r < TABLE_ROWS; ++r) {
            appendf(out, "%s\"%s\": [%d, %d]", r == 0 ? "" : ", ", PHASOR_ROWS[r].key,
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

    // The tables follow whole, one inner array per row; these names tell a reader which row each
    // index holds.
    out += "  \"phasor_table_rows\": [";
    for (int r = 0; r < TABLE_ROWS; ++r) {
        appendf(out, "%s\"%s\"", r == 0 ? "" : ", ", TABLE_ROW_NAMES[r]);
    }
    out += "],\n  \"phasor_table\": [";
    for (int r = 0; r < TABLE_ROWS; ++r) {
        out += r == 0 ? "\n    [" : ",\n    [";
        for (int k = 0; k < LINE_POSITIONS; ++k) {
            out += k == 0 ? "" : ", ";
            append_json_phasor(out, phasor_table[r][k]);
        }
        out += "]";
    }
    out += "\n  ],\n  \"plot_table\": [";
    for (int r = 0; r < TABLE_ROWS; ++r) {
        out += r == 0 ? "\n    [" : ",\n    [";
        for (int c = 0; c < PLOT_COLUMNS; ++c) {
            appendf(out, "%s%d", c == 0 ? "" : ", ", plot_table[r][c]);
        }
        out += "]";
    }
    // Samples run toward the load, the last one lying at distance 0.
    out += "\n  ],\n  \"swr_samples\": [";
    for (int i = 0; i < ENVELOPE_SAMPLES; ++i) {
        out += (i == 0 ? "" : ", ") + number(swr_samples[i]);
    }
    out += "],\n  \"swr_plot\": [";
    for (int i = 0; i < ENVELOPE_SAMPLES; ++i) {
        appendf(out, "%s%d", i == 0 ? "" : ", ", swr_plot[i]);
    }
    out += "]\n}\n";
    return out;
}

std::string format_report(const ReportOptions& options) {
    // TEXT leaves the switch rather than returning, so a value outside the enumerators also ends
    // in the text report.
    switch (options.format) {
    case ReportFormat::CSV:
        return format_csv(options);
    case ReportFormat::JSON:
        return format_json(options);
    case ReportFormat::TEXT:
        break;
    }
    return format_text(options);
}

} // namespace vantorel
