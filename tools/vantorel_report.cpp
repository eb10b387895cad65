// vantorel-report: prints the line model's numbers for one line and load.
#include "tools/report_args.h"
#include "tools/report_format.h"
#include "tools/report_screens.h"
#include "tools/report_values.h"

#include <cstdio>
#include <string>
#include <vector>

// Help wins over version, and both over the analysis. Exit status 2 means bad arguments or failed
// screens, 1 that standard output could not be written.
int main(int argc, char** argv) {
    // With argc at 0 there is no program name to skip, and the list stays empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const vantorel::ParsedArgs parsed = vantorel::parse_report_args(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    std::string out;
    if (parsed.options.show_help) {
        out = vantorel::report_usage();
    } else if (parsed.options.show_version) {
        out = vantorel::report_version();
    } else if (!parsed.options.screens_dir.empty()) {
        // This branch leaves out empty, so the write below succeeds with zero bytes.
        vantorel::run_report_analysis(parsed.options);
        std::string error;
        if (!vantorel::write_report_screens(parsed.options.screens_dir, &error)) {
            std::fprintf(stderr, "vantorel-report: %s\n", error.c_str());
            return 2;
        }
    } else {
        vantorel::run_report_analysis(parsed.options);
        out = vantorel::format_report(parsed.options);
    }
    // Flushing here exposes errors that buffering would hide until after the exit status is
    // chosen.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "vantorel-report: cannot write the output\n");
        return 1;
    }
    return 0;
}
