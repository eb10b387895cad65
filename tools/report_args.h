// Command line of vantorel-report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel {

enum class ReportFormat { TEXT, CSV, JSON };

constexpr int REPORT_VALUE_LIMIT = 32767;

struct ReportOptions {
    int char_impedance = 50;
    std::int16_t load_kind = 0; // LOAD_USER, LOAD_OPEN or LOAD_SHORT
    int load_real = 50;
    int load_imag = 0;
    ReportFormat format = ReportFormat::TEXT;
    bool show_help = false;
    bool show_version = false;
    std::string screens_dir; // non-empty: render the result screens there instead of printing
};

struct ParsedArgs {
    ReportOptions options;
    bool ok = true;
    std::string error; // one line, without the newline, when !ok
};

// Parses the arguments after the program name. Stops at the first bad one.
ParsedArgs parse_report_args(const std::vector<std::string>& args);

std::string report_usage();
std::string report_version();

} // namespace vantorel
