// Command line of vantorel-report.
#pragma once

#include "apps/report/report_at.h"
#include "exercises/problems.h"
#include "model/line_match.h"
#include "model/load.h"
#include "model/transient.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

enum class ReportFormat { TEXT, CSV, JSON };

constexpr int REPORT_VALUE_LIMIT = 32767;
constexpr int REPORT_SCALE_LIMIT = 8;

// Exit status of vantorel-report.
constexpr int EXIT_BAD_USAGE = 2;
constexpr int EXIT_WRITE_FAILED = 1;

struct ReportOptions {
    double char_impedance = 50; // ohms, 1 to 32767
    // --load: R from 0 to 32767 ohms and X from -32767 to 32767 (user load
    // only; an open or short keeps the default's).
    Load load{LOAD_USER, 50, 0};
    ReportFormat format = ReportFormat::TEXT;
    bool format_given = false; // --format: print the table even beside files
    bool show_help = false;
    bool show_version = false;
    bool contrast = false;           // --contrast: the figures in the projector palette
    std::string screens_dir;         // non-empty: write the result screens there
    int scale = 1;                   // whole pixels per screen pixel in the PNGs
    std::string name = "screen";     // screen files are NAME-1.png to NAME-4.png
    std::string smith_file;          // non-empty: write the Smith chart there
    bool measured = false;           // --vswr and --vmin: the load comes from a slotted line
    double vswr = 0;                 // measured standing-wave ratio, 1 or more, may be infinite
    double vmin = 0;                 // first voltage minimum, wavelengths from the load
    std::string animate_file;        // non-empty: write the animated line there as a GIF
    std::string worksheet_dir;       // non-empty: write a worksheet and its answers there
    int problems = 10;               // --problems, 1 to 100
    std::uint64_t seed = 1;          // --seed: the same seed gives the same sheet
    std::vector<ExerciseKind> kinds; // --kinds; every kind when empty
    std::string page = "https://vantorel.github.io/"; // the page the sheet's links open
    bool hide_answers = false; // --hide-answers: the sheet's links carry answers=hidden
    double space_cm = 3;       // --space: the height of each problem's work space, cm
    bool chart = false;        // --chart: a blank Smith chart beside each problem
    bool match = false;        // --match: work out how to match the line
    MatchKind match_kind = MatchKind::SHUNT_STUB;
    std::vector<LineDistance> at; // --at: distances from the load, read exactly
    // --transient: the line switched on, through --rg into the load, with
    // --load-c or --load-l in series with its resistance.
    bool transient = false;
    TransientSource transient_source = TransientSource::STEP;
    bool rg_given = false;
    double rg = 50;   // ohms, 0 to 32767; Z0 unless given
    double width = 1; // a pulse's width, line delays
    double until = 0; // line delays, 0: until the echoes settle
    LoadElement load_element = LoadElement::NONE;
    double load_tau = 1;      // line delays
    std::string lattice_file; // non-empty: write the bounce diagram there
};

// The setup of the line switched on that the options name.
TransientSetup report_transient_setup(const ReportOptions& options);

// The line the report's tables show beside a transient: the load at the
// sine's frequency (R - j / (w C) or R + j w L).
ReportOptions transient_tables_options(const ReportOptions& options);

struct ParsedArgs {
    ReportOptions options;
    bool ok = true;
    std::string error; // one line, without the newline, when !ok
};

// Parses the arguments after the program name. Never exits or prints.
ParsedArgs parse_report_args(const std::vector<std::string>& args);

// True when the Smith chart goes to standard output, as SVG (--smith -).
bool smith_to_stdout(const ReportOptions& options);

// True when the options ask for the table on standard output.
bool prints_table(const ReportOptions& options);

// A value from the command line as a message may show it: cut to `limit`
// characters (with "..." after), UTF-8 text as it is, control characters,
// invisible marks and bytes that are not UTF-8 as \xHH escapes.
std::string shown_value(std::string_view value, std::size_t limit = 40);

std::string report_usage();
std::string report_version();

} // namespace vantorel
