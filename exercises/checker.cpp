#include "exercises/checker.h"

#include "exercises/exercise_units.h"
#include "figures/load_notation.h"
#include "figures/number_text.h"
#include "model/exact_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vantorel {

namespace {

using Complex = std::complex<double>;
using exercises_internal::DEGREES_PER_RADIAN;
using exercises_internal::half_wave;

// What a hand calculation or a reading of the chart meets.
constexpr double RELATIVE_TOLERANCE = 0.01;
constexpr double DISTANCE_TOLERANCE = 0.005; // wavelengths
constexpr double ANGLE_TOLERANCE = 2.0;      // degrees
constexpr double NORMALISED_FLOOR = 0.01;    // smallest tolerance of a normalised value
constexpr double OHMS_FLOOR = 0.5;           // smallest tolerance in ohms
// A distance this far out or further is no place half a wavelength or a few
// on (57.6 is degrees, not 0.1 plus 115 half wavelengths).
constexpr double EQUIVALENT_LIMIT = 5.0; // wavelengths

struct Entry {
    bool ok = false;
    Complex value;
    std::string refused_character; // a complex entry's, as parse_load names it
};

std::string tidy(std::string_view raw) {
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // U+2212 minus sign, as the page and the sheets write it.
        if (raw.compare(i, 3, "\xe2\x88\x92") == 0) {
            text += '-';
            i += 2;
        } else if (raw[i] == ',') {
            text += '.';
        } else {
            text += raw[i];
        }
    }
    // Units a student may write after the figure.
    for (const char* unit : {"wavelengths", "wavelength", "ohms", "ohm", "\xce\xbb", "\xce\xa9",
                             "\xc2\xb0", "deg", "mA", "V"}) {
        const std::size_t n = std::strlen(unit);
        std::size_t end = text.find_last_not_of(' ');
        if (end != std::string::npos && end + 1 >= n && text.compare(end + 1 - n, n, unit) == 0) {
            text.erase(end + 1 - n);
        }
    }
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

Entry read_entry(const ExerciseStep& s, std::string_view raw) {
    const std::string text = tidy(raw);
    Entry entry;
    if (text.empty()) {
        return entry;
    }
    if (s.type == StepType::COMPLEX) {
        const ParsedLoad parsed = parse_load(text);
        if (parsed.ok && parsed.load.kind != LOAD_OPEN) {
            entry.ok = true;
            entry.value = {parsed.load.resistance, parsed.load.reactance};
        }
        entry.refused_character = parsed.refused_character;
        return entry;
    }
    double value = 0;
    if (read_whole_number(text, &value) == NumberRead::OK) {
        entry.ok = true;
        entry.value = value;
    }
    return entry;
}

bool near(const ExerciseStep& s, Complex entry, Complex answer) {
    switch (s.type) {
    case StepType::DISTANCE: {
        const double gap = std::abs(half_wave(entry.real()) - half_wave(answer.real()));
        return entry.real() >= -DISTANCE_TOLERANCE && entry.real() < 0.5 + DISTANCE_TOLERANCE &&
               std::min(gap, 0.5 - gap) <= DISTANCE_TOLERANCE;
    }
    case StepType::ANGLE:
        return std::abs(half_turn_range(entry.real() - answer.real())) <= ANGLE_TOLERANCE;
    default: {
        const double floor =
            s.type == StepType::OHMS || (!s.normalised && s.type == StepType::COMPLEX)
                ? OHMS_FLOOR
                : NORMALISED_FLOOR;
        return std::abs(entry - answer) <= std::max(RELATIVE_TOLERANCE * std::abs(answer), floor);
    }
    }
}

// How far from a value an entry may lie and still be taken for it.
double reach(SlipNear how, const ExerciseStep& s, Complex value) {
    if (how == SlipNear::WAVELENGTHS || (how == SlipNear::STEP && s.type == StepType::DISTANCE)) {
        return DISTANCE_TOLERANCE;
    }
    if (how == SlipNear::RELATIVE) {
        return RELATIVE_TOLERANCE * std::abs(value);
    }
    if (s.type == StepType::ANGLE) {
        return ANGLE_TOLERANCE;
    }
    const double floor = s.type == StepType::OHMS || (!s.normalised && s.type == StepType::COMPLEX)
                             ? OHMS_FLOOR
                             : NORMALISED_FLOOR;
    return std::max(RELATIVE_TOLERANCE * std::abs(value), floor);
}

// Two distances apart on the line, which repeats every half wavelength.
double wrapped_gap(double a, double b) {
    const double gap = std::abs(half_wave(a) - half_wave(b));
    return std::min(gap, 0.5 - gap);
}

// How near an entry must come to a slip's value, in the slip's own unit.
bool near_as(SlipNear how, const ExerciseStep& s, Complex entry, Complex value) {
    switch (how) {
    case SlipNear::WAVELENGTHS: // as written, not wrapped: 0.61 is not 0.11
        return std::abs(entry.real() - value.real()) <= DISTANCE_TOLERANCE &&
               std::abs(entry.imag()) == 0.0;
    case SlipNear::RELATIVE:
        return std::abs(entry - value) <= RELATIVE_TOLERANCE * std::abs(value);
    case SlipNear::STEP:
        break;
    }
    return near(s, entry, value);
}

// The same number: a slip that gives exactly the answer names nothing.
bool same_value(Complex a, Complex b) {
    return std::abs(a - b) <= 1e-9 * std::max({std::abs(a), std::abs(b), 1e-9});
}

// What a slip rule works from.
struct SlipSource {
    const ExerciseStep& step;
    Complex answer; // the chosen solution's
    double z0;
};

// A usual slip that a plain rule gives from the step's answer: which steps
// it applies to, the value it gives, how near an entry must come, and what
// the student is told. The checker tries them in order, after the step's
// own (ExerciseStep::slips) and the other solution's value.
struct SlipRule {
    bool (*applies)(const ExerciseStep& s);
    Complex (*value)(const SlipSource& from);
    SlipNear how;
    const char* message;
};

bool is_distance(const ExerciseStep& s) {
    return s.type == StepType::DISTANCE;
}
bool is_first_point(const ExerciseStep& s) {
    return s.type == StepType::DISTANCE && s.asks_first;
}
bool is_angle(const ExerciseStep& s) {
    return s.type == StepType::ANGLE;
}
bool named_beta_d(const ExerciseStep& s) {
    return s.name == "beta_d";
}
bool named_gamma_magnitude(const ExerciseStep& s) {
    return s.name == "gamma_magnitude";
}
bool named_vswr(const ExerciseStep& s) {
    return s.name == "vswr";
}
bool named_b(const ExerciseStep& s) {
    return s.name == "b";
}
bool named_y_load(const ExerciseStep& s) {
    return s.name == "y_load";
}
bool normalised_impedance(const ExerciseStep& s) {
    return s.normalised && !s.admittance;
}
bool normalised_admittance(const ExerciseStep& s) {
    return s.normalised && s.admittance;
}
bool in_ohms(const ExerciseStep& s) {
    return !s.normalised && (s.type == StepType::OHMS || s.type == StepType::COMPLEX);
}

double wavelengths(const SlipSource& f) {
    return f.answer.real();
}

const SlipRule SLIP_RULES[] = {
    {is_distance, [](const SlipSource& f) { return Complex(half_wave(0.5 - wavelengths(f))); },
     SlipNear::STEP, "This is measured toward the load; go toward the generator (0.5 − d)."},
    {is_distance, [](const SlipSource& f) { return Complex(-wavelengths(f)); },
     SlipNear::WAVELENGTHS,
     "A distance is never negative: it counts from the load toward the generator."},
    {is_distance, [](const SlipSource& f) { return Complex(wavelengths(f) - 0.5); },
     SlipNear::WAVELENGTHS,
     "A distance is never negative: it counts from the load toward the generator; add half a "
     "wavelength."},
    {is_first_point, [](const SlipSource& f) { return Complex(wavelengths(f) + 0.5); },
     SlipNear::WAVELENGTHS,
     "This is the next one, half a wavelength further on; the first lies within half a "
     "wavelength of the load."},
    {is_first_point, [](const SlipSource& f) { return Complex(2.0 * wavelengths(f)); },
     SlipNear::WAVELENGTHS,
     "Γ turns by 720° per wavelength: divide the angle by 720°, not 360°, and keep the first "
     "within half a wavelength."},
    {is_first_point, [](const SlipSource& f) { return Complex(half_wave(2.0 * wavelengths(f))); },
     SlipNear::STEP, "Γ turns by 720° per wavelength: divide the angle by 720°, not 360°."},
    {is_distance, [](const SlipSource& f) { return Complex(360.0 * wavelengths(f)); },
     SlipNear::RELATIVE, "This looks like degrees; give the distance in wavelengths."},
    {is_distance, [](const SlipSource& f) { return Complex(720.0 * wavelengths(f)); },
     SlipNear::RELATIVE, "This looks like degrees; give the distance in wavelengths."},
    {named_beta_d, [](const SlipSource& f) { return Complex(f.answer.real() / 360.0); },
     SlipNear::WAVELENGTHS,
     "This is d in wavelengths; βd is an angle, 360° per wavelength: βd = 360° × d."},
    {is_angle, [](const SlipSource& f) { return Complex(f.answer.real() / DEGREES_PER_RADIAN); },
     SlipNear::RELATIVE, "This looks like radians; give degrees."},
    {named_gamma_magnitude,
     [](const SlipSource& f) {
         const double g = f.answer.real();
         return Complex(g < 1.0 ? (1.0 + g) / (1.0 - g) : 0.0);
     },
     SlipNear::RELATIVE, "This is the VSWR S; |Γ| = (S − 1) / (S + 1) is never above 1."},
    {named_vswr,
     [](const SlipSource& f) {
         const double v = f.answer.real();
         return Complex((v - 1.0) / (v + 1.0));
     },
     SlipNear::RELATIVE, "This is |Γ|; the VSWR is S = (1 + |Γ|) / (1 − |Γ|)."},
    {named_vswr, [](const SlipSource& f) { return Complex(1.0 / f.answer.real()); },
     SlipNear::RELATIVE, "This is 1 / S; the VSWR is never below 1: (1 + |Γ|) / (1 − |Γ|)."},
    {named_b, [](const SlipSource& f) { return -f.answer; }, SlipNear::STEP,
     "This is the stub's susceptance; b is the line's at d."},
    {named_y_load, [](const SlipSource& f) { return 1.0 / f.answer; }, SlipNear::STEP,
     "This is the normalised impedance; the stub needs the admittance y = 1 / z."},
    {normalised_impedance, [](const SlipSource& f) { return f.answer * f.z0; }, SlipNear::STEP,
     "This is in ohms; the step asks for the normalised value (divide by Z0)."},
    {normalised_admittance, [](const SlipSource& f) { return f.answer / f.z0; }, SlipNear::STEP,
     "This is in siemens; normalise it (multiply by Z0)."},
    {in_ohms, [](const SlipSource& f) { return f.answer / f.z0; }, SlipNear::STEP,
     "This is normalised; the step asks for ohms (multiply by Z0)."},
};

Complex answer_of(const ExerciseStep& s, int solution) {
    // Where both solutions agree (the load's admittance), there is one answer.
    return solution == 0 ? s.value : s.second;
}

} // namespace

std::vector<NamedSlip> step_slips(const ExerciseStep& s, int solution, double z0, bool paired) {
    const Complex answer = answer_of(s, solution);
    std::vector<NamedSlip> slips;
    // First, as the likeliest where two slips give one value (a shunt stub's
    // second solution has -b and 0.5 - l).
    if (paired) {
        slips.push_back({solution == 0 ? s.second : s.value, SlipNear::STEP,
                         "This belongs to the other solution; keep every step to one solution."});
    }
    for (const ExerciseStep::Slip& own : s.slips) {
        slips.push_back({own.value[solution], own.how, own.message});
    }
    const SlipSource from{s, answer, z0};
    for (const SlipRule& rule : SLIP_RULES) {
        if (rule.applies(s)) {
            slips.push_back({rule.value(from), rule.how, rule.message});
        }
    }
    return slips;
}

bool slip_is_answer(const ExerciseStep& s, const NamedSlip& slip, Complex answer) {
    if (same_value(slip.value, answer)) {
        return true;
    }
    if (s.type == StepType::ANGLE && slip.how == SlipNear::STEP) {
        return std::abs(half_turn_range(slip.value.real() - answer.real())) <= 1e-9;
    }
    return s.type == StepType::DISTANCE && slip.how == SlipNear::STEP &&
           same_value(half_wave(slip.value.real()), half_wave(answer.real()));
}

bool slip_near_answer(const ExerciseStep& s, const NamedSlip& slip, Complex answer) {
    if (slip_is_answer(s, slip, answer)) {
        return false; // the same figure: nothing to tell apart
    }
    // An entry could be near both: the two reaches meet.
    const double apart = s.type == StepType::ANGLE && slip.how == SlipNear::STEP
                             ? std::abs(half_turn_range(slip.value.real() - answer.real()))
                         : s.type == StepType::DISTANCE && slip.how == SlipNear::STEP
                             ? wrapped_gap(slip.value.real(), answer.real())
                             : std::abs(slip.value - answer);
    return apart <= reach(SlipNear::STEP, s, answer) + reach(slip.how, s, slip.value);
}

bool has_ambiguous_slip(const ExerciseSolution& solution, double z0) {
    for (const ExerciseStep& s : solution.steps) {
        const bool paired = solution.solutions == 2 && s.value != s.second;
        for (int k = 0; k < solution.solutions; ++k) {
            const std::vector<NamedSlip> slips = step_slips(s, k, z0, paired);
            for (std::size_t i = 0; i < slips.size(); ++i) {
                // A slip near the other solution's answer would pass as it,
                // save the other solution's own value, which is the first.
                for (int other = 0; other < solution.solutions; ++other) {
                    if ((other == k || !(paired && i == 0)) &&
                        slip_near_answer(s, slips[i], answer_of(s, other))) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

namespace {

// An entry that is the answer again half a wavelength (or several) on: the
// same place on the line, right wherever the step does not ask for the first.
bool equivalent_distance(const ExerciseStep& s, Complex entry, Complex answer) {
    return s.type == StepType::DISTANCE && !s.asks_first && entry.real() >= 0.5 &&
           entry.real() < EQUIVALENT_LIMIT && near(s, half_wave(entry.real()), answer);
}

} // namespace

std::vector<StepVerdict>
check_exercise(const ExerciseSolution& solution,
               const std::vector<std::pair<std::string, std::string>>& entries, double z0) {
    // Each step's text as typed ("" when absent) and the value read from it.
    std::vector<std::string> typed(solution.steps.size());
    std::vector<Entry> read(solution.steps.size());
    for (std::size_t i = 0; i < solution.steps.size(); ++i) {
        for (const auto& [name, text] : entries) {
            if (name == solution.steps[i].name) {
                typed[i] = tidy(text);
                read[i] = read_entry(solution.steps[i], text);
            }
        }
    }
    // With two solutions the student's distance picks the one the other
    // steps must follow, even when it was measured the wrong way; without a
    // usable distance, the first step that matches either solution does.
    int chosen = 0;
    if (solution.solutions == 2) {
        bool picked = false;
        // Last, a distance half a wavelength (or more) on picks as its first
        // does, after every step as typed: 1.8 is more likely degrees.
        for (int pass = 0; pass < 3 && !picked; ++pass) {
            for (std::size_t i = 0; i < solution.steps.size() && !picked; ++i) {
                const ExerciseStep& s = solution.steps[i];
                if (!read[i].ok || s.value == s.second || (pass != 1 && s.name != "d")) {
                    continue;
                }
                const double typed_d = read[i].value.real();
                const bool wrap =
                    s.type == StepType::DISTANCE && typed_d >= 0.5 && typed_d < EQUIVALENT_LIMIT;
                if (pass == 2 && !wrap) {
                    continue;
                }
                const Complex entry = pass == 2 ? Complex(half_wave(typed_d)) : read[i].value;
                // Either solution's own distance before one measured the
                // wrong way (a real load's two solutions are d and 0.5 - d).
                for (int way = 0; way < (pass == 0 ? 2 : 1) && !picked; ++way) {
                    for (int k = 0; k < 2 && !picked; ++k) {
                        const Complex answer = answer_of(s, k);
                        if (near(s, entry, way == 0 ? answer : half_wave(0.5 - answer.real()))) {
                            chosen = k;
                            picked = true;
                        }
                    }
                }
            }
        }
    }
    std::vector<StepVerdict> verdicts;
    for (std::size_t i = 0; i < solution.steps.size(); ++i) {
        const ExerciseStep& s = solution.steps[i];
        StepVerdict v;
        v.name = s.name;
        if (typed[i].empty()) {
            v.message = "Not answered yet.";
            verdicts.push_back(v);
            continue;
        }
        v.answered = true;
        if (!read[i].ok) {
            const std::string& character = read[i].refused_character;
            v.message =
                (character.empty() ? "" : "It holds " + character + ", which no value has. ") +
                (s.type == StepType::COMPLEX ? "Write a value as R+jX, for example 0.6-j0.8."
                                             : "Write a number, for example 0.25.");
            verdicts.push_back(v);
            continue;
        }
        // What was read, in the notation, to six digits: pasted forms (U+2212,
        // Ω, ∠) come back plain.
        if (s.type == StepType::COMPLEX) {
            const Complex value = read[i].value;
            char text[64];
            std::snprintf(text, sizeof text, "%.6g%sj%.6g", value.real() + 0.0,
                          value.imag() < 0 ? "-" : "+", std::fabs(value.imag()));
            v.read = text;
        }
        const Complex answer = answer_of(s, chosen);
        const Complex entry = read[i].value;
        const bool paired = solution.solutions == 2 && s.value != s.second;
        // The slips first: where an entry is near both a slip and the answer,
        // the slip is named. A slip that gives the answer itself names nothing.
        v.message = "";
        for (const NamedSlip& slip : step_slips(s, chosen, z0, paired)) {
            if (near_as(slip.how, s, entry, slip.value) && !slip_is_answer(s, slip, answer)) {
                v.message = "Not right. " + slip.message;
                break;
            }
        }
        if (v.message.empty() && near(s, entry, answer)) {
            v.right = true;
            v.message = "Right.";
        } else if (v.message.empty() && equivalent_distance(s, entry, answer)) {
            v.right = true;
            char place[32];
            std::snprintf(place, sizeof place, "%.4g", half_wave(entry.real()));
            v.message = std::string("Right: the same place as ") + place +
                        " wavelengths; the line repeats every half wavelength.";
        } else if (v.message.empty()) {
            v.message = "Not right.";
        }
        verdicts.push_back(v);
    }
    return verdicts;
}

} // namespace vantorel
