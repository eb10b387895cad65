#include "exercises/checker.h"

#include "exercises/exercise_units.h"
#include "figures/load_notation.h"
#include "figures/number_text.h"
#include "model/exact_line.h"

#include <algorithm>
#include <cmath>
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

struct Entry {
    bool ok = false;
    Complex value;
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
    for (const char* unit :
         {"wavelengths", "wavelength", "ohms", "ohm", "\xce\xbb", "\xce\xa9", "\xc2\xb0", "deg"}) {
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
        if (answer.real() >= 0.5) { // a slip's value in degrees
            return std::abs(entry.real() - answer.real()) <= RELATIVE_TOLERANCE * answer.real();
        }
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

struct Slip {
    Complex value;
    std::string message;
};

// The usual slips for a step, as the values they give.
std::vector<Slip> slips_of(const ExerciseStep& s, int solution, double z0, bool paired) {
    const Complex answer = solution == 0 ? s.value : s.second;
    std::vector<Slip> slips;
    // First, as the likeliest where two slips give one value (a shunt stub's
    // second solution has -b and 0.5 - l).
    if (paired) {
        slips.push_back({solution == 0 ? s.second : s.value,
                         "This belongs to the other solution; keep every step to one solution."});
    }
    for (const ExerciseStep::Slip& own : s.slips) {
        slips.push_back({own.value[solution], own.message});
    }
    const double v = answer.real();
    if (s.type == StepType::DISTANCE) {
        slips.push_back({half_wave(0.5 - v),
                         "This is measured toward the load; go toward the generator (0.5 − d)."});
        slips.push_back({360.0 * v, "This looks like degrees; give the distance in wavelengths."});
        slips.push_back({720.0 * v, "This looks like degrees; give the distance in wavelengths."});
    }
    if (s.type == StepType::ANGLE) {
        slips.push_back({v / DEGREES_PER_RADIAN, "This looks like radians; give degrees."});
    }
    if (s.name == "gamma_angle") {
        slips.push_back({half_turn_range(-v),
                         "The angle's sign is reversed: Γ turns the other way toward the "
                         "generator."});
        slips.push_back({half_turn_range(v + 180.0),
                         "This is the angle of (Z0 − Z) / (Z0 + Z); Γ is "
                         "(Z − Z0) / (Z + Z0)."});
    }
    if (s.name == "vswr" && v != 0) {
        slips.push_back(
            {1.0 / v, "This is 1 / S; the VSWR is never below 1: (1 + |Γ|) / (1 − |Γ|)."});
    }
    if (s.name == "d_min" || s.name == "d_max") {
        slips.push_back({half_wave(v + 0.25), s.name == "d_min"
                                                  ? "This is the first voltage maximum."
                                                  : "This is the first voltage minimum."});
        slips.push_back({half_wave(2.0 * v),
                         "Γ turns by 720° per wavelength: divide the angle by 720°, not 360°."});
    }
    if (s.name == "b") {
        slips.push_back({-v, "This is the stub's susceptance; b is the line's at d."});
    }
    if (s.name == "y_load") {
        slips.push_back({1.0 / answer, "This is the normalised impedance; the stub needs the "
                                       "admittance y = 1 / z."});
    }
    if (s.normalised && !s.admittance) {
        slips.push_back({answer * z0, "This is in ohms; the step asks for the normalised value "
                                      "(divide by Z0)."});
    }
    if (s.normalised && s.admittance) {
        slips.push_back({answer / z0, "This is in siemens; normalise it (multiply by Z0)."});
    }
    if (!s.normalised && (s.type == StepType::OHMS || s.type == StepType::COMPLEX)) {
        slips.push_back({answer / z0, "This is normalised; the step asks for ohms (multiply by "
                                      "Z0)."});
    }
    return slips;
}

Complex answer_of(const ExerciseStep& s, int solution) {
    // Where both solutions agree (the load's admittance), there is one answer.
    return solution == 0 ? s.value : s.second;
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
        for (int pass = 0; pass < 2 && !picked; ++pass) {
            for (std::size_t i = 0; i < solution.steps.size() && !picked; ++i) {
                const ExerciseStep& s = solution.steps[i];
                if (!read[i].ok || s.value == s.second || (pass == 0 && s.name != "d")) {
                    continue;
                }
                for (int k = 0; k < 2 && !picked; ++k) {
                    const Complex answer = answer_of(s, k);
                    if (near(s, read[i].value, answer) ||
                        (pass == 0 && near(s, read[i].value, half_wave(0.5 - answer.real())))) {
                        chosen = k;
                        picked = true;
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
            v.message = s.type == StepType::COMPLEX ? "Write a value as R+jX, for example 0.6-j0.8."
                                                    : "Write a number, for example 0.25.";
            verdicts.push_back(v);
            continue;
        }
        const Complex answer = answer_of(s, chosen);
        if (near(s, read[i].value, answer)) {
            v.right = true;
            v.message = "Right.";
            verdicts.push_back(v);
            continue;
        }
        const bool paired = solution.solutions == 2 && s.value != s.second;
        v.message = "Not right.";
        for (const Slip& slip : slips_of(s, chosen, z0, paired)) {
            if (near(s, read[i].value, slip.value)) {
                v.message = "Not right. " + slip.message;
                break;
            }
        }
        verdicts.push_back(v);
    }
    return verdicts;
}

} // namespace vantorel
