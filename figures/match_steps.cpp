#include "figures/match_steps.h"

#include "figures/number_text.h"
#include "figures/text_append.h"
#include "model/line_state.h"

#include <cmath>
#include <complex>

namespace vantorel {

namespace {

const char* method_text(MatchKind kind) {
    switch (kind) {
    case MatchKind::SERIES_STUB:
        return "a series stub";
    case MatchKind::QUARTER_WAVE:
        return "a quarter-wave transformer";
    default:
        return "a shunt stub";
    }
}

// "1.2 - j1.6", each part as number_text writes it; a part that is rounding
// noise beside the whole (below 1e-13 of it) shows as 0.
std::string match_complex(std::complex<double> value) {
    const double size = std::abs(value);
    const double r = std::fabs(value.real()) < size * 1e-13 ? 0.0 : value.real();
    const double x = std::fabs(value.imag()) < size * 1e-13 ? 0.0 : value.imag();
    return number_text(r) + (x < 0.0 ? " - j" : " + j") + number_text(std::fabs(x));
}

// "j1.47", "-j1.47": a value that is all imaginary.
std::string imaginary(double value) {
    return (value < 0.0 ? "-j" : "j") + number_text(std::fabs(value));
}

std::string load_shown(const LineMatch& match) {
    if (match.load_kind == LOAD_OPEN) {
        return "an open circuit";
    }
    if (match.load_kind == LOAD_SHORT) {
        return "a short circuit";
    }
    // The load as given: a resistance of 1e-12 ohms beside 50 is what makes
    // a load nearly totally reflecting, so it is not tidied away.
    const double x = match.load.imag();
    return number_text(match.load.real()) + (x < 0.0 ? " - j" : " + j") +
           number_text(std::fabs(x)) + " ohms";
}

void append_stub(std::string& out, const LineMatch& match, int s) {
    const StubSolution& stub = match.stubs[s];
    const bool shunt = match.kind == MatchKind::SHUNT_STUB;
    const char* value = shunt ? "y" : "z";
    append_format(out, "  solution %d: d = %s wavelengths from the load, %s = %s\n", s + 1,
                  number_text(stub.distance).c_str(), value,
                  match_complex(stub.line_value).c_str());
    append_format(out, "    cancel: the stub %s %s\n",
                  shunt ? "across the line adds" : "in series with the line adds",
                  imaginary(-stub.reactive_part).c_str());
    // The stub's own admittance (shunt) or impedance (series) for its length l.
    const std::string cancel = imaginary(-stub.reactive_part);
    append_format(out, "    short-circuited stub: l = %s wavelengths, %s = %s = %s\n",
                  number_text(stub.short_length).c_str(), value,
                  shunt ? "-j cot(2 pi l)" : "j tan(2 pi l)", cancel.c_str());
    append_format(out, "    open-circuited stub: l = %s wavelengths, %s = %s = %s\n",
                  number_text(stub.open_length).c_str(), value,
                  shunt ? "j tan(2 pi l)" : "-j cot(2 pi l)", cancel.c_str());
}

void append_section(std::string& out, const LineMatch& match, int s) {
    const QuarterWaveSolution& section = match.sections[s];
    append_format(out, "  solution %d: d = %s wavelengths from the load%s, a voltage %s:\n", s + 1,
                  number_text(section.distance).c_str(),
                  section.distance == 0.0 ? " (at the load itself)" : "",
                  section.at_maximum ? "maximum" : "minimum");
    append_format(out, "    R = Z0 %s S = %s ohms\n", section.at_maximum ? "x" : "/",
                  number_text(section.resistance).c_str());
    append_format(out,
                  "    section: a quarter wave (0.25 wavelengths) of Z1 = sqrt(Z0 R) = %s ohms\n",
                  number_text(section.section_impedance).c_str());
}

void append_check(std::string& out, const LineMatch& match, int first, int last) {
    out += "  check: from the generator side the line shows Z0\n";
    for (int s = first; s <= last; ++s) {
        if (match.kind == MatchKind::QUARTER_WAVE) {
            append_format(out, "    solution %d: Z1^2 / R = %s ohms\n", s + 1,
                          match_complex(matched_input_impedance(match, s, false)).c_str());
            continue;
        }
        append_format(out, "    solution %d: short stub %s ohms, open stub %s ohms\n", s + 1,
                      match_complex(matched_input_impedance(match, s, false)).c_str(),
                      match_complex(matched_input_impedance(match, s, true)).c_str());
    }
}

} // namespace

std::string match_steps_text(const LineMatch& match, int solution) {
    std::string out;
    append_format(out, "Match with %s: Z0 %s ohms, load %s\n", method_text(match.kind),
                  number_text(match.z0).c_str(), load_shown(match).c_str());
    if (match.outcome == MatchOutcome::CANNOT_MATCH) {
        out += "  |Gamma| = 1: the load reflects everything, and no lossless stub or\n"
               "  quarter-wave section can match it; it needs resistance to take power\n";
        return out;
    }
    const bool shunt = match.kind == MatchKind::SHUNT_STUB;
    append_format(out, "  normalise: z = ZL / Z0 = %s", match_complex(match.z_load).c_str());
    if (shunt) {
        append_format(out, ", y = 1 / z = %s", match_complex(match.y_load).c_str());
    }
    out += "\n";
    if (match.outcome == MatchOutcome::ALREADY_MATCHED) {
        out += "  z = 1: the load is Z0, the line is matched already and needs nothing\n";
        return out;
    }
    append_format(out, "  Gamma = (z - 1) / (z + 1) = %s at %s degrees, VSWR S = %s\n",
                  number_text(match.gamma_magnitude).c_str(),
                  number_text(match.gamma_angle).c_str(), number_text(match.vswr).c_str());
    if (match.outcome == MatchOutcome::TOO_NEAR_TOTAL_REFLECTION) {
        // 1 - |Gamma|^2 = 4 R Z0 / |ZL + Z0|^2, worked without cancelling.
        const double transmitted =
            4.0 * match.load.real() * match.z0 / std::norm(match.load + match.z0);
        append_format(out,
                      "  1 - |Gamma|^2 = %s: the load is too close to total reflection to\n"
                      "  match; a stub or section placed to double precision would not show Z0\n",
                      number_text(transmitted).c_str());
        return out;
    }
    switch (match.kind) {
    case MatchKind::SHUNT_STUB:
        out += "  rotate y toward the generator on the VSWR circle to the g = 1 circle,\n"
               "  where y = 1 + jb; the stub across the line cancels jb\n";
        break;
    case MatchKind::SERIES_STUB:
        out += "  rotate z toward the generator on the VSWR circle to the r = 1 circle,\n"
               "  where z = 1 + jx; the stub in series cancels jx\n";
        break;
    case MatchKind::QUARTER_WAVE:
        out += "  rotate z toward the generator on the VSWR circle to the real axis,\n"
               "  where the impedance is real: Z0 x S at a voltage maximum, Z0 / S at a\n"
               "  minimum; a quarter wave of Z1 = sqrt(Z0 R) there turns R into Z0\n";
        break;
    }
    const int first = solution == MATCH_BOTH_SOLUTIONS ? 0 : solution;
    const int last = solution == MATCH_BOTH_SOLUTIONS ? MATCH_SOLUTIONS - 1 : solution;
    for (int s = first; s <= last; ++s) {
        if (match.kind == MatchKind::QUARTER_WAVE) {
            append_section(out, match, s);
        } else {
            append_stub(out, match, s);
        }
    }
    append_check(out, match, first, last);
    return out;
}

} // namespace vantorel
