/*
 * Turns a LineMatch that has already been worked out into text for a reader. match_steps_text puts
 * the pieces together: match_heading, then match_table if it has rows, then match_step_list with
 * numbers added. The outcome field decides how far the text goes: the table has rows only when it
 * is SOLVED, and the step list ends early for the other outcomes. Distances, lengths and
 * impedances are read from the match; only the check step and the near-total-reflection step ask
 * for or work out a further figure. Nothing is kept between calls.
 */
#include "figures/match_steps.h"

#include "figures/number_text.h"
#include "figures/text_append.h"
#include "model/line_state.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace vantorel {

namespace {

// The notation's characters, UTF-8.
constexpr const char* MINUS = "\xe2\x88\x92";
// These characters take two or three bytes each, so size() of a text that holds them is more than
// its width; shown_width counts the characters.
constexpr const char* GAMMA = "\xce\x93";
constexpr const char* LAMBDA = "\xce\xbb";
constexpr const char* OHM = "\xce\xa9";
constexpr const char* PI = "\xcf\x80";
constexpr const char* ROOT = "\xe2\x88\x9a";
constexpr const char* ANGLE = "\xe2\x88\xa0";
constexpr const char* DEGREE = "\xc2\xb0";
constexpr const char* SQUARED = "\xc2\xb2";

// The article is part of the text because match_heading sets it straight after "Match with ".
// SHUNT_STUB is reached through the default.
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

// A written number's minus sign as the notation's.
std::string with_minus(const std::string& text) {
    // Only a leading minus is replaced. The one inside an exponent stays ASCII, so "-1e-12"
    // becomes "−1e-12".
    return !text.empty() && text[0] == '-' ? MINUS + text.substr(1) : text;
}

// A figure of the steps: four decimals, trailing zeros dropped ("2.618",
// "0.4", "50"); -0 is 0.
std::string short_number(double value) {
    std::string out = fixed_text(value, 4);
    // Zeros may be trimmed only after a decimal point and without an exponent. fixed_text can
    // return "500000000000", which would shrink to "5", or "1.5e+20", which would shrink to
    // "1.5e+2". In the plain case "2.6180" becomes "2.618", and "50.0000" becomes "50." and then
    // loses its point.
    if (out.find('.') != std::string::npos && out.find('e') == std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') {
            out.pop_back();
        }
    }
    if (out == "-0") {
        out = "0";
    }
    return with_minus(out);
}

// A length along the line in wavelengths, four decimals, in [0, 0.5).
std::string wavelengths(double value) {
    // The resolution 1e-4 and the 4 decimals belong together: 0.49996 would print as 0.5000,
    // outside the range, so half_wave_distance makes it 0 first. Change one and the other must
    // follow.
    return fixed_text(half_wave_distance(value, 1e-4), 4) + " " + LAMBDA;
}

// "1.2 − j1.6", each part as short_number writes it; a part that is rounding
// noise beside the whole (below 1e-13 of it) shows as 0.
std::string complex_text(std::complex<double> value) {
    // The noise limit is relative to the magnitude, so it works at any scale. It matters for the
    // sign too: with 1 − j1e-15 the imaginary part becomes 0.0 before its sign is looked at,
    // giving "1 + j0" and not "1 − j0". For a value of zero the limit is 0 and both parts stay 0.
    const double size = std::abs(value);
    const double r = std::fabs(value.real()) < size * 1e-13 ? 0.0 : value.real();
    const double x = std::fabs(value.imag()) < size * 1e-13 ? 0.0 : value.imag();
    // The sign of the imaginary part stands in front of the j, so the number after it is written
    // from its absolute value.
    return short_number(r) + (x < 0.0 ? std::string(" ") + MINUS + " j" : " + j") +
           short_number(std::fabs(x));
}

// "j1.47", "−j1.47": a value that is all imaginary.
std::string imaginary(double value) {
    return (value < 0.0 ? std::string(MINUS) + "j" : "j") + short_number(std::fabs(value));
}

// An open or a short is recognised by load_kind before match.load is read, and is named in words.
// Other loads go through number_text with up to 12 digits, where short_number would turn 1e-12
// into 0.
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
    return with_minus(number_text(match.load.real())) +
           (x < 0.0 ? std::string(" ") + MINUS + " j" : " + j") + number_text(std::fabs(x)) + " " +
           OHM;
}

// One solution as a sentence; s counts from 0 and is shown from 1. The stub adds the opposite of
// reactive_part: with 1.5 it adds −j1.5. For a shunt stub that is short-circuited, −j cot 2πl =
// −j1.5 gives l = 0.0936, and open-circuited, j tan 2πl = −j1.5 gives l = 0.3436, a quarter wave
// further on. The formulas are only printed here; the lengths come from the solution.
std::string stub_step(const LineMatch& match, int s) {
    const StubSolution& stub = match.stubs[s];
    const bool shunt = match.kind == MatchKind::SHUNT_STUB;
    const char* value = shunt ? "y" : "z";
    const std::string cancel = imaginary(-stub.reactive_part);
    // The stub's own admittance (shunt) or impedance (series) for its length l.
    const std::string cot = std::string(MINUS) + "j cot 2" + PI + "l";
    const std::string tan = std::string("j tan 2") + PI + "l";
    // Admittance and impedance are reciprocal, so the two formulas change places: a
    // short-circuited stub is −j cot as y and j tan as z, an open-circuited one the reverse. The
    // two choices between cot and tan below must stay opposite to each other.
    return "Solution " + std::to_string(s + 1) + ": d = " + wavelengths(stub.distance) +
           " from the load, where " + value + " = " + complex_text(stub.line_value) +
           "; the stub " + (shunt ? "across the line" : "in series") + " adds " + cancel +
           ": short-circuited, " + value + " = " + (shunt ? cot : tan) + " = " + cancel +
           " at l = " + wavelengths(stub.short_length) + "; open-circuited, " + value + " = " +
           (shunt ? tan : cot) + " = " + cancel + " at l = " + wavelengths(stub.open_length);
}

// With Z0 = 50 and S = 2, the voltage maximum has R = 50 · 2 = 100 and Z1 = √(50 · 100) = 70.7107;
// the minimum has R = 50 / 2 = 25 and Z1 = 35.3553. Both figures are read from the solution, and
// at_maximum chooses the formula shown beside them. The note about the load itself needs a
// distance of exactly 0, not one that merely prints as 0.0000.
std::string section_step(const LineMatch& match, int s) {
    const QuarterWaveSolution& section = match.sections[s];
    return "Solution " + std::to_string(s + 1) + ": d = " + wavelengths(section.distance) +
           " from the load" + (section.distance == 0.0 ? " (at the load itself)" : "") +
           ", a voltage " + (section.at_maximum ? "maximum" : "minimum") + ": R = Z0 " +
           (section.at_maximum ? "S" : "/ S") + " = " + short_number(section.resistance) + " " +
           OHM + "; a quarter wave (0.25 " + LAMBDA + ") of Z1 = " + ROOT +
           "(Z0 R) = " + short_number(section.section_impedance) + " " + OHM;
}

// Covers solutions first to last, both included, in one sentence. The impedances come from
// matched_input_impedance and not from a field of the solution, so the reader sees a figure to set
// against Z0. Its last argument picks the stub: false for the short-circuited one, true for the
// open-circuited one. A quarter-wave section has no such pair, so it is asked once with false.
std::string check_step(const LineMatch& match, int first, int last) {
    std::string out = "Check: from the generator side the line shows Z0";
    for (int s = first; s <= last; ++s) {
        out += s == first ? ": " : "; ";
        out += "solution " + std::to_string(s + 1) + ", ";
        if (match.kind == MatchKind::QUARTER_WAVE) {
            out += std::string("Z1") + SQUARED +
                   " / R = " + complex_text(matched_input_impedance(match, s, false)) + " " + OHM;
            continue;
        }
        out += "short stub " + complex_text(matched_input_impedance(match, s, false)) + " " + OHM +
               ", open stub " + complex_text(matched_input_impedance(match, s, true)) + " " + OHM;
    }
    return out;
}

// Characters, not bytes, of UTF-8 text: for lining up the table's columns.
std::size_t shown_width(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a character and are left out, so "0.1988 λ" is 9 bytes
    // but counts as 8. Each code point is taken to fill one column, which holds for the λ and Ω in
    // the table.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

} // namespace

std::string match_heading(const LineMatch& match) {
    return std::string("Match with ") + method_text(match.kind) +
           ": Z0 = " + short_number(match.z0) + " " + OHM + ", load " + load_shown(match);
}

// The head is filled in for every outcome, the rows only for a solved match. Each row must have as
// many cells as the head, because match_steps_text indexes the rows by the head's columns.
MatchTable match_table(const LineMatch& match) {
    MatchTable table;
    if (match.kind == MatchKind::QUARTER_WAVE) {
        table.head = {"Solution", "d", "At", "Z1"};
    } else {
        table.head = {"Solution", "d", "Short stub l", "Open stub l"};
    }
    if (match.outcome != MatchOutcome::SOLVED) {
        return table;
    }
    for (int s = 0; s < MATCH_SOLUTIONS; ++s) {
        if (match.kind == MatchKind::QUARTER_WAVE) {
            const QuarterWaveSolution& section = match.sections[s];
            // Z1 keeps its four decimals here, as in "50.0000 Ω", where the steps would drop the
            // zeros through short_number.
            table.rows.push_back({std::to_string(s + 1), wavelengths(section.distance),
                                  section.at_maximum ? "maximum" : "minimum",
                                  fixed_text(section.section_impedance, 4) + " " + OHM});
        } else {
            const StubSolution& stub = match.stubs[s];
            table.rows.push_back({std::to_string(s + 1), wavelengths(stub.distance),
                                  wavelengths(stub.short_length), wavelengths(stub.open_length)});
        }
    }
    return table;
}

// The steps follow the order of the working, and each outcome returns as soon as nothing further
// applies. CANNOT_MATCH comes first, before any figure is written; ALREADY_MATCHED stops after the
// normalising step; TOO_NEAR_TOTAL_REFLECTION stops after the reflection. Only a solved match
// should reach the switch and the solutions below it.
std::vector<std::string> match_step_list(const LineMatch& match, int solution) {
    std::vector<std::string> steps;
    if (match.outcome == MatchOutcome::CANNOT_MATCH) {
        steps.push_back(std::string("|") + GAMMA +
                        "| = 1: the load reflects everything, and no lossless stub or "
                        "quarter-wave section can match it; it needs resistance to take power");
        return steps;
    }
    // y is shown for a shunt stub alone, since stub_step then states its values as y; the other
    // kinds go on with z.
    const bool shunt = match.kind == MatchKind::SHUNT_STUB;
    std::string normalise = "Normalise: z = ZL / Z0 = " + complex_text(match.z_load);
    if (shunt) {
        normalise += ", y = 1 / z = " + complex_text(match.y_load);
    }
    steps.push_back(normalise);
    if (match.outcome == MatchOutcome::ALREADY_MATCHED) {
        steps.emplace_back("z = 1: the load is Z0, the line is matched already and needs nothing");
        return steps;
    }
    steps.push_back(std::string(GAMMA) + " = (z " + MINUS +
                    " 1) / (z + 1) = " + gamma_magnitude_text(match.gamma_magnitude) + " " + ANGLE +
                    " " + with_minus(angle_text(match.gamma_angle)) + DEGREE +
                    ", VSWR S = " + short_number(match.vswr));
    if (match.outcome == MatchOutcome::TOO_NEAR_TOTAL_REFLECTION) {
        // 1 - |Γ|² = 4 R Z0 / |ZL + Z0|², worked without cancelling.
        const double transmitted =
            4.0 * match.load.real() * match.z0 / std::norm(match.load + match.z0);
        steps.push_back(std::string("1 ") + MINUS + " |" + GAMMA + "|" + SQUARED + " = " +
                        number_text(transmitted) +
                        ": the load is too close to total reflection to match; a stub or "
                        "section placed to double precision would not show Z0");
        return steps;
    }
    switch (match.kind) {
    case MatchKind::SHUNT_STUB:
        steps.emplace_back("Turn y toward the generator on the VSWR circle to the g = 1 circle, "
                           "where y = 1 + jb; the stub across the line cancels jb");
        break;
    case MatchKind::SERIES_STUB:
        steps.emplace_back("Turn z toward the generator on the VSWR circle to the r = 1 circle, "
                           "where z = 1 + jx; the stub in series cancels jx");
        break;
    case MatchKind::QUARTER_WAVE:
        steps.push_back(std::string("Turn z toward the generator on the VSWR circle to the real "
                                    "axis, where the impedance is real: R = Z0 S at a voltage "
                                    "maximum, Z0 / S at a minimum; a quarter wave of Z1 = ") +
                        ROOT + "(Z0 R) there turns R into Z0");
        break;
    }
    // Any solution other than MATCH_BOTH_SOLUTIONS is used as an array index as it stands, so it
    // must lie from 0 to MATCH_SOLUTIONS - 1.
    const int first = solution == MATCH_BOTH_SOLUTIONS ? 0 : solution;
    const int last = solution == MATCH_BOTH_SOLUTIONS ? MATCH_SOLUTIONS - 1 : solution;
    for (int s = first; s <= last; ++s) {
        steps.push_back(match.kind == MatchKind::QUARTER_WAVE ? section_step(match, s)
                                                              : stub_step(match, s));
    }
    steps.push_back(check_step(match, first, last));
    return steps;
}

// The solution argument narrows only the steps; the table still lists all the solutions.
std::string match_steps_text(const LineMatch& match, int solution) {
    std::string out = match_heading(match) + "\n";
    const MatchTable table = match_table(match);
    if (!table.rows.empty()) {
        std::vector<std::size_t> widths(table.head.size(), 0);
        for (std::size_t c = 0; c < table.head.size(); ++c) {
            widths[c] = shown_width(table.head[c]);
            for (const auto& row : table.rows) {
                widths[c] = std::max(widths[c], shown_width(row[c]));
            }
        }
        auto append_row = [&](const std::vector<std::string>& cells) {
            std::string line = " ";
            for (std::size_t c = 0; c < cells.size(); ++c) {
                line += " " + cells[c];
                if (c + 1 < cells.size()) {
                    // The width is the largest in its column, head included, so the unsigned
                    // subtraction cannot wrap. Two spaces here and the one before the next cell
                    // keep columns at least three apart. The last cell gets no padding, so no line
                    // ends in spaces.
                    line.append(widths[c] - shown_width(cells[c]) + 2, ' ');
                }
            }
            out += line + "\n";
        };
        append_row(table.head);
        for (const auto& row : table.rows) {
            append_row(row);
        }
    }
    const std::vector<std::string> steps = match_step_list(match, solution);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        append_format(out, "  %zu. %s\n", i + 1, steps[i].c_str());
    }
    return out;
}

} // namespace vantorel
