// vantorel-report: prints the line model's numbers for one line and load, and
// writes its screens and a Smith chart as files.
#include "apps/report/line_gif.h"
#include "apps/report/report_args.h"
#include "apps/report/report_format.h"
#include "apps/report/report_match.h"
#include "apps/report/report_screens.h"
#include "apps/report/report_slotted.h"
#include "apps/report/report_smith.h"
#include "apps/report/report_transient.h"
#include "apps/report/report_values.h"
#include "apps/report/report_worksheet.h"
#include "figures/line_animation.h"
#include "model/exact_line.h"
#include "model/slotted_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns the exit code as well as printing the reason, so that main can report and leave in one
// statement.
int write_failed(const std::string& message) {
    std::fprintf(stderr, "vantorel-report: %s\n", message.c_str());
    return vantorel::EXIT_WRITE_FAILED;
}

} // namespace

// The first of help, version, worksheet and report that applies is carried out. Text for standard
// output gathers in out and is printed at the end, so a file that cannot be written ends the run
// before main prints any of it; files written earlier in the run stay.
int main(int argc, char** argv) {
    // Skips the program name. With argc 0 the range starts and ends at argv, where a fixed +1
    // would start past its end.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const vantorel::ParsedArgs parsed = vantorel::parse_report_args(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return vantorel::EXIT_BAD_USAGE;
    }
    const vantorel::ReportOptions& options = parsed.options;
    std::string out;
    if (options.show_help) {
        out = vantorel::report_usage();
    } else if (options.show_version) {
        out = vantorel::report_version();
    } else if (!options.worksheet_dir.empty()) {
        std::string error;
        // The values are matched to WorksheetRequest's members by position, so a member added or
        // moved there must be added or moved here too. Nothing is put in out on this path.
        if (!vantorel::write_worksheet({options.worksheet_dir, options.problems, options.seed,
                                        options.kinds, options.page, options.hide_answers,
                                        options.space_cm, options.chart},
                                       &error)) {
            return write_failed(error);
        }
    } else {
        // A slotted-line measurement gives the load; the tables are for the
        // nearest load the program's questions take.
        // Beside a transient, the tables are for the load at the sine's frequency.
        vantorel::ReportOptions line =
            options.transient ? vantorel::transient_tables_options(options) : options;
        std::string measured;
        vantorel::SlottedReport slotted{};
        if (options.measured) {
            slotted.measured = {options.char_impedance, options.vswr, options.vmin};
            slotted.exact =
                vantorel::slotted_line_load(options.char_impedance, options.vswr, options.vmin);
            // A measurement that gives no load counts as bad usage, since the fault is in the
            // options, and it is caught before any file is written.
            if (!slotted.exact.ok) {
                std::fprintf(stderr, "vantorel-report: %s\n", slotted.exact.error);
                return vantorel::EXIT_BAD_USAGE;
            }
            slotted.tables = vantorel::dialogue_load(options.char_impedance, slotted.exact);
            // Overwrites the load in the copy alone; options keeps what the user gave.
            line.load.kind = slotted.tables.load_kind;
            line.load.resistance = slotted.tables.resistance;
            line.load.reactance = slotted.tables.reactance;
            if (options.format == vantorel::ReportFormat::TEXT) {
                measured =
                    vantorel::format_slotted(slotted.measured, slotted.exact, slotted.tables);
            }
        }
        // Fills the shared line state and the envelope samples. It has to come before the screens,
        // which are handed no line or load in their call.
        vantorel::run_report_analysis(line);
        std::string error;
        if (!options.screens_dir.empty() &&
            !vantorel::write_report_screens(options.screens_dir, options.name, options.scale,
                                            options.contrast, &error)) {
            return write_failed(error);
        }
        // May add to out, which is why the tables further down are appended to it and not
        // assigned.
        if (!options.smith_file.empty() && !vantorel::write_report_smith(line, &out, &error)) {
            return write_failed(error);
        }
        if (!options.lattice_file.empty() && !vantorel::write_transient_lattice(options, &error)) {
            return write_failed(error);
        }
        if (!options.animate_file.empty() && options.transient) {
            if (!vantorel::write_transient_gif(options, &error)) {
                return write_failed(error);
            }
        } else if (!options.animate_file.empty()) {
            // With --match, the matched line of the first solution, for its own load.
            const vantorel::LineMatch match = vantorel::report_match(options);
            // Without --match, or when no match was found, the plain line is drawn with an empty
            // LineWaveMatch. For a measured line exact_report_line works from the VSWR and
            // minimum, so the animation is not tied to the rounded load.
            const bool matched = options.match && match.outcome == vantorel::MatchOutcome::SOLVED;
            if (!vantorel::write_line_gif(
                    options.animate_file,
                    matched ? match.gamma : vantorel::exact_report_line(line).gamma, options.scale,
                    &error,
                    matched ? vantorel::line_wave_match(match, 0) : vantorel::LineWaveMatch{},
                    options.contrast)) {
                return write_failed(error);
            }
        }
        if (vantorel::prints_table(options)) {
            // Prose goes into the text format alone, as it would spoil CSV or JSON. The
            // measurement comes first, then the match, then the tables.
            if (options.match && options.format == vantorel::ReportFormat::TEXT) {
                measured += vantorel::format_match_text(options);
            }
            out += measured + vantorel::format_report(line, options.measured ? &slotted : nullptr);
        }
    }
    // Cleared so that a value left by an earlier call is not reported as the cause; a failed write
    // that sets no errno then reads "write error".
    errno = 0;
    // Output is buffered, so a full disk may not show until the flush; without it the program
    // could exit with 0 after losing text. An empty out passes, as 0 bytes written equals its
    // size.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        return write_failed(std::string("cannot write to standard output: ") +
                            (errno != 0 ? std::strerror(errno) : "write error"));
    }
    return 0;
}
