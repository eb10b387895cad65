/*
 * Solves the line match the options ask for and writes it three ways: worked steps as text,
 * columns for the CSV and an object for the JSON. The writers share no state: those that print
 * figures each solve the match again through report_match, so they agree as long as they get the
 * same options. The kind of match splits the CSV and JSON into two layouts, stub solutions or
 * quarter-wave sections, and the CSV header and cells must pick the same one.
 */
#include "apps/report/report_match.h"

#include "figures/match_steps.h"
#include "figures/number_text.h"
#include "figures/text_append.h"
#include "model/line_state.h"
#include "model/slotted_line.h"

#include <cmath>
#include <complex>
#include <span>

namespace vantorel {

namespace {

// Tells which array of the match holds the solutions: stubs when true, sections when false. A
// further MatchKind would count as a stub kind here.
bool stub_kind(const LineMatch& match) {
    return match.kind != MatchKind::QUARTER_WAVE;
}

// A complex part that is rounding noise beside the whole is 0.
double part(double value, std::complex<double> whole) {
    // The limit scales with the whole: in 50 + j2e-14 it is 5e-12, so the reactance is written as
    // 0. The test is strict, so a whole of 0 passes its parts through unchanged.
    return std::fabs(value) < std::abs(whole) * 1e-13 ? 0.0 : value;
}

std::string json_complex(std::complex<double> value) {
    return "{\"r\": " + json_number(part(value.real(), value)) +
           ", \"x\": " + json_number(part(value.imag(), value)) + "}";
}

// Fills two columns, r then x, with no comma before the first.
std::string csv_complex(std::complex<double> value) {
    return csv_number(part(value.real(), value)) + "," + csv_number(part(value.imag(), value));
}

// The names of one solution's columns after "matchN_".
const char* const STUB_COLUMNS[] = {"distance_wl",       "line_imag",          "short_stub_wl",
                                    "open_stub_wl",      "check_short_r_ohms", "check_short_x_ohms",
                                    "check_open_r_ohms", "check_open_x_ohms"};
// Both lists must keep the order in which csv_match_cells writes its cells, and their lengths, 8
// and 6, must match the comma runs it writes for an unsolved match.
const char* const SECTION_COLUMNS[] = {"distance_wl", "at",           "r_ohms",
                                       "z1_ohms",     "check_r_ohms", "check_x_ohms"};

} // namespace

LineMatch report_match(const ReportOptions& options) {
    if (options.measured) {
        // The load is worked out again from the measured figures; options.load is not read on this
        // path.
        const SlottedLoad load =
            slotted_line_load(options.char_impedance, options.vswr, options.vmin);
        return line_match(options.match_kind, options.char_impedance,
                          Load{load.load_kind, load.resistance, load.reactance});
    }
    return line_match(options.match_kind, options.char_impedance, options.load);
}

std::string format_match_text(const ReportOptions& options) {
    return match_steps_text(report_match(options)) + "\n";
}

std::string csv_match_columns(const ReportOptions& options) {
    std::string out = ",match_method,match_outcome";
    // The header is written without solving the match, so the kind comes from the options. The
    // test has to agree with stub_kind, or the names would no longer sit above their cells.
    const bool stubs = options.match_kind != MatchKind::QUARTER_WAVE;
    for (int s = 1; s <= MATCH_SOLUTIONS; ++s) {
        for (const char* name : stubs ? std::span<const char* const>(STUB_COLUMNS)
                                      : std::span<const char* const>(SECTION_COLUMNS)) {
            // The names count solutions from 1 and the arrays from 0: match1_distance_wl heads the
            // distance of stubs[0].
            append_format(out, ",match%d_%s", s, name);
        }
    }
    return out;
}

std::string csv_match_cells(const ReportOptions& options) {
    const LineMatch match = report_match(options);
    std::string out =
        std::string(",") + match_kind_name(match.kind) + "," + match_outcome_name(match.outcome);
    const bool solved = match.outcome == MatchOutcome::SOLVED;
    for (int s = 0; s < MATCH_SOLUTIONS; ++s) {
        if (!solved) {
            // One comma for each column of the solution, so an unsolved row is as wide as a solved
            // one and the cells after it do not shift.
            out += stub_kind(match) ? ",,,,,,,," : ",,,,,,";
            continue;
        }
        if (stub_kind(match)) {
            const StubSolution& stub = match.stubs[s];
            // Four single cells and two impedances of two cells each make the eight stub columns.
            // The last argument picks the stub being checked: false the shorted one, true the open
            // one.
            out += "," + csv_number(stub.distance) + "," + csv_number(stub.reactive_part) + "," +
                   csv_number(stub.short_length) + "," + csv_number(stub.open_length) + "," +
                   csv_complex(matched_input_impedance(match, s, false)) + "," +
                   csv_complex(matched_input_impedance(match, s, true));
        } else {
            const QuarterWaveSolution& section = match.sections[s];
            // Four single cells and one impedance of two cells make the six section columns.
            out += "," + csv_number(section.distance) + "," +
                   (section.at_maximum ? "maximum" : "minimum") + "," +
                   csv_number(section.resistance) + "," + csv_number(section.section_impedance) +
                   "," + csv_complex(matched_input_impedance(match, s, false));
        }
    }
    return out;
}

// The text ends in a comma, so the caller must put another member after it for the JSON to stay
// valid.
std::string json_match_member(const ReportOptions& options) {
    const LineMatch match = report_match(options);
    std::string out = "  \"match\": {\n";
    out += std::string("    \"method\": \"") + match_kind_name(match.kind) + "\",\n";
    out += std::string("    \"outcome\": \"") + match_outcome_name(match.outcome) + "\",\n";
    out += "    \"z0_ohms\": " + json_number(match.z0) + ",\n";
    // An open has no finite impedance and a short no finite admittance, so both members are null
    // for either of them.
    if (match.load_kind == LOAD_USER) {
        out += "    \"z_load\": " + json_complex(match.z_load) + ",\n";
        out += "    \"y_load\": " + json_complex(match.y_load) + ",\n";
    } else {
        out += "    \"z_load\": null,\n    \"y_load\": null,\n";
    }
    out += "    \"gamma\": {\"magnitude\": " + json_number(match.gamma_magnitude) +
           ", \"angle_degrees\": " + json_number(match.gamma_angle) + "},\n";
    out += "    \"vswr\": " + json_number(match.vswr) + ",\n";
    out += "    \"solutions\": [";
    // Without a solution the loop is skipped and the array closes on the same line, as an empty
    // list.
    const int count = match.outcome == MatchOutcome::SOLVED ? MATCH_SOLUTIONS : 0;
    for (int s = 0; s < count; ++s) {
        out += s == 0 ? "\n      {" : ",\n      {";
        if (stub_kind(match)) {
            const StubSolution& stub = match.stubs[s];
            out +=
                "\"distance_wavelengths\": " + json_number(stub.distance) +
                ", \"line_value\": " + json_complex(stub.line_value) +
                ", \"short_stub_wavelengths\": " + json_number(stub.short_length) +
                ", \"open_stub_wavelengths\": " + json_number(stub.open_length) +
                ", \"check_short_ohms\": " +
                json_complex(matched_input_impedance(match, s, false)) +
                ", \"check_open_ohms\": " + json_complex(matched_input_impedance(match, s, true));
        } else {
            const QuarterWaveSolution& section = match.sections[s];
            out += "\"distance_wavelengths\": " + json_number(section.distance) + ", \"at\": \"" +
                   (section.at_maximum ? "maximum" : "minimum") +
                   "\", \"r_ohms\": " + json_number(section.resistance) +
                   ", \"z1_ohms\": " + json_number(section.section_impedance) +
                   ", \"section_wavelengths\": 0.25" +
                   ", \"check_ohms\": " + json_complex(matched_input_impedance(match, s, false));
        }
        out += "}";
    }
    out += count > 0 ? "\n    ]\n  },\n" : "]\n  },\n";
    return out;
}

} // namespace vantorel
