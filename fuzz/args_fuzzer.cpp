// Argument fuzzer for vantorel-report: every command line either parses into
// options inside their ranges, whose report can be formatted in all three
// formats with finite exact figures, or fails with one printable line that
// names the program (which the tool prints with status 2).
//
// Input: the arguments, separated by NUL bytes.
#include "apps/report/report_args.h"
#include "apps/report/report_format.h"
#include "apps/report/report_slotted.h"
#include "apps/report/report_values.h"
#include "figures/load_notation.h"
#include "figures/shown_text.h"
#include "model/exact_line.h"
#include "model/line_state.h"
#include "model/slotted_line.h"
#include "model/transient.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantorel::fuzz {

namespace {

constexpr std::size_t MAX_ARGS = 24;
constexpr std::size_t MAX_MESSAGE = 400;

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_args: %s: %s\n", what, shown_value(detail, 300).c_str());
    std::abort();
}

void check_error(const ParsedArgs& parsed) {
    const std::string& error = parsed.error;
    if (error.rfind("vantorel-report: ", 0) != 0) {
        fail("message without the program's name", error);
    }
    if (error.size() > MAX_MESSAGE) {
        fail("message too long", error);
    }
    for (std::size_t at = 0; at < error.size();) {
        char32_t c = 0;
        if (!next_character(error, &at, &c) || !shows_as_itself(c)) {
            fail("control, invisible or raw byte in the message", error);
        }
    }
}

// A bare word (inf) where JSON has a value: after a space, colon, comma,
// bracket or minus, not inside a key such as "infinite".
bool holds_word_value(const std::string& json, const char* word) {
    for (std::size_t at = json.find(word); at != std::string::npos; at = json.find(word, at + 1)) {
        const char before = at > 0 ? json[at - 1] : ' ';
        if (before == ' ' || before == ':' || before == ',' || before == '[' || before == '-') {
            return true;
        }
    }
    return false;
}

void check_options(const ReportOptions& o) {
    const bool kind_ok =
        o.load.kind == LOAD_USER || o.load.kind == LOAD_OPEN || o.load.kind == LOAD_SHORT;
    const bool z0_ok = o.char_impedance >= 1 && o.char_impedance <= REPORT_VALUE_LIMIT;
    const bool load_ok = o.load.kind != LOAD_USER ||
                         (o.load.resistance >= 0 && o.load.resistance <= REPORT_VALUE_LIMIT &&
                          std::fabs(o.load.reactance) <= REPORT_VALUE_LIMIT &&
                          (o.load.resistance != 0 || o.load.reactance != 0));
    const bool files_ok = o.scale >= 1 && o.scale <= REPORT_SCALE_LIMIT && !o.name.empty() &&
                          o.name.find('/') == std::string::npos;
    // A transient the parser let through is one the model takes.
    const bool transient_ok = !o.transient || valid_transient_setup(report_transient_setup(o));
    if (!kind_ok || !z0_ok || !load_ok || !files_ok || !transient_ok) {
        fail("options out of range", load_text(o));
    }
    // The load as the report writes it reads back as a load.
    const ParsedLoad again = parse_load(load_text(o));
    if (!again.ok || again.load.kind != o.load.kind) {
        fail("the written load does not read back", load_text(o));
    }
    const ExactLine line = exact_report_line(o);
    bool finite = std::isfinite(line.gamma_magnitude) && line.gamma_magnitude <= 1.0 &&
                  line.gamma_angle > -180.0 && line.gamma_angle <= 180.0;
    for (int k = 0; k < LINE_POSITIONS; ++k) {
        finite = finite && std::isfinite(std::abs(line.zin[k]));
    }
    if (!finite) {
        fail("exact figures not finite", load_text(o));
    }
    if (o.measured) {
        // A measurement the parser let through gives a finite load, and one
        // the program's questions can take.
        const SlottedLoad exact = slotted_line_load(o.char_impedance, o.vswr, o.vmin);
        const bool found = exact.ok && (exact.load_kind != LOAD_USER ||
                                        (std::isfinite(exact.resistance) && exact.resistance >= 0 &&
                                         std::isfinite(exact.reactance)));
        const DialogueLoad taken = dialogue_load(o.char_impedance, exact);
        const bool takes = taken.load_kind != LOAD_USER ||
                           (taken.resistance >= 1 && taken.resistance <= REPORT_VALUE_LIMIT &&
                            std::abs(taken.reactance) <= REPORT_VALUE_LIMIT);
        if (!found || !takes ||
            format_slotted({o.char_impedance, o.vswr, o.vmin}, exact, taken).find("nan") !=
                std::string::npos) {
            fail("slotted-line load out of range", load_text(o));
        }
    }
    ReportOptions each = o;
    run_report_analysis(each);
    for (const ReportFormat format : {ReportFormat::TEXT, ReportFormat::CSV, ReportFormat::JSON}) {
        each.format = format;
        const std::string out = format_report(each);
        // CSV writes inf for infinite, JSON null; neither ever holds NaN.
        if (out.empty() || out.find("nan") != std::string::npos ||
            (format == ReportFormat::JSON && holds_word_value(out, "inf"))) {
            fail("report holds a non-number", load_text(o));
        }
    }
}

} // namespace

} // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            if (args.size() == vantorel::fuzz::MAX_ARGS) {
                break;
            }
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    if (size == 0) {
        args.clear();
    }
    const vantorel::ParsedArgs parsed = vantorel::parse_report_args(args);
    if (parsed.ok) {
        vantorel::fuzz::check_options(parsed.options);
    } else {
        vantorel::fuzz::check_error(parsed);
    }
    return 0;
}
