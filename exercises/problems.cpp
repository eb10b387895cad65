#include "exercises/exercise.h"

#include "figures/load_notation.h"
#include "figures/number_text.h"
#include "figures/text_append.h"
#include "model/exact_line.h"
#include "model/line_match.h"
#include "model/line_point.h"
#include "model/line_state.h"
#include "model/slotted_line.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace vantorel {

namespace {

using Complex = std::complex<double>;

constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;

// What a hand calculation or a reading of the chart meets.
constexpr double RELATIVE_TOLERANCE = 0.01;
constexpr double DISTANCE_TOLERANCE = 0.005; // wavelengths
constexpr double ANGLE_TOLERANCE = 2.0;      // degrees
constexpr double NORMALISED_FLOOR = 0.01;    // smallest tolerance of a normalised value
constexpr double OHMS_FLOOR = 0.5;           // smallest tolerance in ohms

struct KindName {
    ExerciseKind kind;
    const char* name;
};

constexpr KindName KIND_NAMES[] = {
    {ExerciseKind::GAMMA, "gamma"},
    {ExerciseKind::INPUT_IMPEDANCE, "input-impedance"},
    {ExerciseKind::VOLTAGE_MINIMUM, "voltage-minimum"},
    {ExerciseKind::SLOTTED_LINE, "slotted-line"},
    {ExerciseKind::STUB, "stub"},
    {ExerciseKind::QUARTER_WAVE, "quarter-wave"},
};

// Figures in the worked lines: six significant digits, as a student writes them.
std::string shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value == 0.0 ? 0.0 : value);
    return text;
}

std::string shown(Complex value) {
    const double x = value.imag();
    return shown(value.real()) + (x < 0 ? " − j" : " + j") + shown(std::abs(x));
}

std::string load_text(double r, double x) {
    return format_load(Load{LOAD_USER, r, x});
}

// Distances wrap every half wavelength; brings one into [0, 0.5).
double half_wave(double d) {
    d = std::fmod(d, 0.5);
    if (d < 0) {
        d += 0.5;
    }
    return d >= 0.5 ? 0.0 : d;
}

ExerciseStep step(const char* name, const char* label, const char* unit, StepType type,
                  Complex value) {
    ExerciseStep s;
    s.name = name;
    s.label = label;
    s.unit = unit;
    s.type = type;
    s.value = value;
    s.second = value;
    return s;
}

ExerciseStep normalised(ExerciseStep s, bool admittance = false) {
    s.normalised = true;
    s.admittance = admittance;
    return s;
}

std::string z0_text(double z0) {
    return number_text(z0) + " ohm";
}

void solve_gamma(const ExerciseGivens& g, ExerciseSolution& out) {
    const ExactLine line = exact_line(g.z0, LOAD_USER, g.load_r, g.load_x);
    const Complex z = Complex(g.load_r, g.load_x) / g.z0;
    out.statement = "A " + z0_text(g.z0) + " line ends in a load of " +
                    load_text(g.load_r, g.load_x) +
                    " ohms. Find the load's reflection coefficient, its size and angle, and "
                    "the voltage standing-wave ratio.";
    out.steps = {
        normalised(
            step("z_load", "Normalised load impedance z = Z / Z0", "", StepType::COMPLEX, z)),
        step("gamma_magnitude", "Size of the reflection coefficient |Γ|", "", StepType::NUMBER,
             line.gamma_magnitude),
        step("gamma_angle", "Angle of the reflection coefficient", "degrees", StepType::ANGLE,
             line.gamma_angle),
        step("vswr", "Voltage standing-wave ratio S", "", StepType::NUMBER, line.vswr),
    };
    out.worked = {
        "Normalise: z = Z / Z0 = (" + load_text(g.load_r, g.load_x) + ") / " + number_text(g.z0) +
            " = " + shown(z) + ".",
        "Γ = (z − 1) / (z + 1) = " + shown(line.gamma_magnitude) + " at " +
            shown(line.gamma_angle) + "°.",
        "S = (1 + |Γ|) / (1 − |Γ|) = " + shown(line.vswr) + ".",
    };
}

void solve_input_impedance(const ExerciseGivens& g, ExerciseSolution& out) {
    const ExactLine line = exact_line(g.z0, LOAD_USER, g.load_r, g.load_x);
    const LinePoint at = line_point(line, g.distance);
    const Complex z = Complex(g.load_r, g.load_x) / g.z0;
    const Complex zin = at.impedance / g.z0;
    out.statement = "A " + z0_text(g.z0) + " line ends in a load of " +
                    load_text(g.load_r, g.load_x) +
                    " ohms. Find the impedance seen toward the load " + number_text(g.distance) +
                    " wavelengths from it.";
    // Moving toward the load instead reaches the impedance half a wavelength less d away.
    const LinePoint wrong_way = line_point(line, half_wave(0.5 - g.distance));
    const char* toward_load = "This is what moving toward the load instead of the generator "
                              "gives.";
    ExerciseStep zin_step = normalised(
        step("z_in_normalised", "Normalised impedance there, z(d)", "", StepType::COMPLEX, zin));
    zin_step.slips = {{{wrong_way.impedance / g.z0, wrong_way.impedance / g.z0}, toward_load}};
    ExerciseStep zin_ohms =
        step("z_in", "Impedance there, Z(d)", "ohms", StepType::COMPLEX, at.impedance);
    zin_ohms.slips = {{{wrong_way.impedance, wrong_way.impedance}, toward_load}};
    ExerciseStep beta =
        step("beta_d", "Electrical length βd", "degrees", StepType::ANGLE, 360.0 * g.distance);
    beta.slips = {{{720.0 * g.distance, 720.0 * g.distance},
                   "This is 2βd, the angle Γ turns through; βd is 360° per wavelength."}};
    out.steps = {
        normalised(
            step("z_load", "Normalised load impedance z = Z / Z0", "", StepType::COMPLEX, z)),
        beta,
        zin_step,
        zin_ohms,
    };
    out.figures = {{"gamma_magnitude", {line.gamma_magnitude}}};
    out.worked = {
        "Normalise: z = Z / Z0 = " + shown(z) + ".",
        "βd = 360° × " + number_text(g.distance) + " = " + shown(360.0 * g.distance) +
            "°; on the chart, move " + number_text(g.distance) +
            " wavelengths toward the generator on the circle of |Γ| = " +
            shown(line.gamma_magnitude) + ".",
        "z(d) = (z + j tan βd) / (1 + j z tan βd) = " + shown(zin) + ".",
        "Z(d) = Z0 z(d) = " + shown(at.impedance) + " ohms.",
    };
}

void solve_voltage_minimum(const ExerciseGivens& g, ExerciseSolution& out) {
    const ExactLine line = exact_line(g.z0, LOAD_USER, g.load_r, g.load_x);
    out.statement = "A " + z0_text(g.z0) + " line ends in a load of " +
                    load_text(g.load_r, g.load_x) +
                    " ohms. How far from the load, in wavelengths, are the first voltage "
                    "minimum and the first voltage maximum?";
    const double minimum = half_wave(line.voltage_minima[0]);
    const double maximum = half_wave(line.voltage_maxima[0]);
    out.steps = {
        step("gamma_angle", "Angle of the load's reflection coefficient", "degrees",
             StepType::ANGLE, line.gamma_angle),
        step("d_min", "First voltage minimum from the load", "wavelengths", StepType::DISTANCE,
             minimum),
        step("d_max", "First voltage maximum from the load", "wavelengths", StepType::DISTANCE,
             maximum),
    };
    out.figures = {{"gamma_magnitude", {line.gamma_magnitude}}};
    out.worked = {
        "Γ = (Z − Z0) / (Z + Z0) = " + shown(line.gamma_magnitude) + " at " +
            shown(line.gamma_angle) + "°.",
        "Moving toward the generator turns Γ by −720° per wavelength. The voltage is least "
        "where Γ points to −180°: d_min = (θ + 180°) / 720° = " +
            shown(minimum) + " wavelengths.",
        "It is greatest where Γ points to 0°, a quarter wavelength from the minimum: d_max = " +
            shown(maximum) + " wavelengths.",
    };
}

void solve_slotted_line(const ExerciseGivens& g, ExerciseSolution& out) {
    const SlottedLoad found = slotted_line_load(g.z0, g.vswr, g.first_minimum);
    if (!found.ok) {
        out.ok = false;
        out.error = found.error;
        return;
    }
    const Complex load(found.resistance, found.reactance);
    out.statement = "On a " + z0_text(g.z0) + " line the VSWR measures " + number_text(g.vswr) +
                    " and the first voltage minimum lies " + number_text(g.first_minimum) +
                    " wavelengths from the load. Find the load.";
    // Turning the other way from the minimum gives the conjugate load.
    const char* toward_generator = "The reactance's sign is reversed: this is what turning from "
                                   "the minimum toward the generator instead of toward the load "
                                   "gives.";
    ExerciseStep z_step = normalised(
        step("z_load", "Normalised load impedance z", "", StepType::COMPLEX, load / g.z0));
    z_step.slips = {{{std::conj(load) / g.z0, std::conj(load) / g.z0}, toward_generator}};
    ExerciseStep load_step = step("load", "Load impedance Z", "ohms", StepType::COMPLEX, load);
    load_step.slips = {{{std::conj(load), std::conj(load)}, toward_generator}};
    out.steps = {
        step("gamma_magnitude", "Size of the reflection coefficient |Γ|", "", StepType::NUMBER,
             found.gamma_magnitude),
        step("gamma_angle", "Angle of the load's reflection coefficient", "degrees",
             StepType::ANGLE, found.gamma_angle),
        z_step,
        load_step,
    };
    out.worked = {
        "|Γ| = (S − 1) / (S + 1) = " + shown(found.gamma_magnitude) + ".",
        "At the minimum Γ points to −180°; back toward the load it turns by +720° per "
        "wavelength: θ = 720° × " +
            number_text(g.first_minimum) + " − 180° = " + shown(found.gamma_angle) + "°.",
        "z = (1 + Γ) / (1 − Γ) = " + shown(load / g.z0) + ".",
        "Z = Z0 z = " + shown(load) + " ohms.",
    };
}

void solve_stub(const ExerciseGivens& g, ExerciseSolution& out) {
    const LineMatch match = line_match(MatchKind::SHUNT_STUB, g.z0, LOAD_USER, g.load_r, g.load_x);
    if (!match.ok || match.outcome != MatchOutcome::SOLVED) {
        out.ok = false;
        out.error = match.ok ? "this load cannot be matched by a stub" : match.error;
        return;
    }
    const StubSolution& a = match.stubs[0];
    const StubSolution& b = match.stubs[1];
    out.statement = "A " + z0_text(g.z0) + " line ends in a load of " +
                    load_text(g.load_r, g.load_x) +
                    " ohms. Match it with a short-circuited stub in shunt: how far from the load "
                    "does the stub go, and how long is it?";
    out.solutions = 2;
    ExerciseStep y = normalised(
        step("y_load", "Normalised load admittance y = Y Z0", "", StepType::COMPLEX, match.y_load),
        true);
    ExerciseStep d = step("d", "Distance of the stub from the load", "wavelengths",
                          StepType::DISTANCE, a.distance);
    d.second = b.distance;
    ExerciseStep s = step("b", "The line's normalised susceptance there, y(d) = 1 + jb", "",
                          StepType::NUMBER, a.reactive_part);
    s.second = b.reactive_part;
    ExerciseStep l = step("l", "Length of the short-circuited stub", "wavelengths",
                          StepType::DISTANCE, a.short_length);
    l.second = b.short_length;
    l.slips = {{{a.open_length, b.open_length},
                "This is the open-circuited stub's length; a short-circuited stub differs by a "
                "quarter wavelength."}};
    out.steps = {y, d, s, l};
    out.figures = {{"l_open", {a.open_length, b.open_length}}};
    out.worked = {
        "Normalise and invert: y = Z0 / Z = " + shown(match.y_load) + ".",
        "Move toward the generator on the circle of |Γ| = " + shown(match.gamma_magnitude) +
            " to the circle g = 1. It is met twice:",
        "Solution 1: d = " + shown(a.distance) + " wavelengths, y(d) = 1 " +
            (a.reactive_part < 0 ? "− j" : "+ j") + shown(std::abs(a.reactive_part)) +
            "; the stub cancels it with " + (a.reactive_part < 0 ? "+j" : "−j") +
            shown(std::abs(a.reactive_part)) + ": a short-circuited stub " + shown(a.short_length) +
            " wavelengths long (open-circuited: " + shown(a.open_length) + ").",
        "Solution 2: d = " + shown(b.distance) + " wavelengths, y(d) = 1 " +
            (b.reactive_part < 0 ? "− j" : "+ j") + shown(std::abs(b.reactive_part)) +
            "; a short-circuited stub " + shown(b.short_length) +
            " wavelengths long (open-circuited: " + shown(b.open_length) + ").",
        "Check: y(d) plus the stub's admittance is 1, so the generator sees Z0.",
    };
}

void solve_quarter_wave(const ExerciseGivens& g, ExerciseSolution& out) {
    const LineMatch match =
        line_match(MatchKind::QUARTER_WAVE, g.z0, LOAD_USER, g.load_r, g.load_x);
    if (!match.ok || match.outcome != MatchOutcome::SOLVED) {
        out.ok = false;
        out.error =
            match.ok ? "this load cannot be matched by a quarter-wave section" : match.error;
        return;
    }
    const QuarterWaveSolution& a = match.sections[0];
    const QuarterWaveSolution& b = match.sections[1];
    out.statement = "A " + z0_text(g.z0) + " line ends in a load of " +
                    load_text(g.load_r, g.load_x) +
                    " ohms. Match it with a quarter-wave transformer, placed where the line's "
                    "impedance is real: where does it go, and what is its impedance?";
    out.solutions = 2;
    ExerciseStep d = step("d", "Distance of the section from the load", "wavelengths",
                          StepType::DISTANCE, a.distance);
    d.second = b.distance;
    ExerciseStep r = step("r", "The line's resistance there", "ohms", StepType::OHMS, a.resistance);
    r.second = b.resistance;
    ExerciseStep z1 = step("z1", "Impedance of the quarter-wave section Z1", "ohms", StepType::OHMS,
                           a.section_impedance);
    z1.second = b.section_impedance;
    const double with_load = std::sqrt(g.z0 * g.load_r);
    z1.slips = {{{with_load, with_load},
                 "This uses the load's resistance; Z1 = √(Z0 R) takes R where the line's "
                 "impedance is real."}};
    out.steps = {d, r, z1};
    out.figures = {{"vswr", {match.vswr}}};
    auto where = [](const QuarterWaveSolution& s) {
        return std::string(s.at_maximum ? "a voltage maximum, R = Z0 S"
                                        : "a voltage minimum, R = Z0 / S");
    };
    out.worked = {
        "Γ = " + shown(match.gamma_magnitude) + " at " + shown(match.gamma_angle) +
            "°, S = " + shown(match.vswr) + ".",
        "The line's impedance is real where Γ is: at " + where(a) + ", d = " + shown(a.distance) +
            " wavelengths, R = " + shown(a.resistance) +
            " ohms; Z1 = √(Z0 R) = " + shown(a.section_impedance) + " ohms.",
        "Or at " + where(b) + ", d = " + shown(b.distance) + " wavelengths, R = " +
            shown(b.resistance) + " ohms; Z1 = √(Z0 R) = " + shown(b.section_impedance) + " ohms.",
        "A quarter wavelength of Z1 turns R into Z1² / R = Z0.",
    };
}

// --- Checking ------------------------------------------------------------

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

const char* exercise_kind_name(ExerciseKind kind) {
    for (const KindName& k : KIND_NAMES) {
        if (k.kind == kind) {
            return k.name;
        }
    }
    return "gamma";
}

bool exercise_kind_from_name(std::string_view name, ExerciseKind* kind) {
    for (const KindName& k : KIND_NAMES) {
        if (name == k.name) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

ExerciseSolution solve_exercise(const ExerciseGivens& g) {
    ExerciseSolution out;
    out.ok = true;
    const bool load_given = g.kind != ExerciseKind::SLOTTED_LINE;
    if (!(g.z0 > 0 && g.z0 <= LOAD_OHMS_LIMIT)) {
        out.ok = false;
        out.error = "z0 must be from 1 to 32767 ohms";
        return out;
    }
    if (load_given && !(std::isfinite(g.load_r) && std::isfinite(g.load_x) && g.load_r > 0 &&
                        g.load_r <= LOAD_OHMS_LIMIT && std::abs(g.load_x) <= LOAD_OHMS_LIMIT)) {
        out.ok = false;
        out.error = "the load must have a resistance above 0 and up to 32767 ohms";
        return out;
    }
    if (load_given && g.load_r == g.z0 && g.load_x == 0) {
        out.ok = false;
        out.error = "the load is matched: there is nothing to find";
        return out;
    }
    switch (g.kind) {
    case ExerciseKind::GAMMA:
        solve_gamma(g, out);
        break;
    case ExerciseKind::INPUT_IMPEDANCE:
        if (!(g.distance > 0 && g.distance < 1e6)) {
            out.ok = false;
            out.error = "the distance must be above 0 wavelengths";
            return out;
        }
        solve_input_impedance(g, out);
        break;
    case ExerciseKind::VOLTAGE_MINIMUM:
        solve_voltage_minimum(g, out);
        break;
    case ExerciseKind::SLOTTED_LINE:
        if (!(g.vswr > 1 && std::isfinite(g.vswr))) {
            out.ok = false;
            out.error = "the VSWR must be above 1 and finite";
            return out;
        }
        solve_slotted_line(g, out);
        break;
    case ExerciseKind::STUB:
        solve_stub(g, out);
        break;
    case ExerciseKind::QUARTER_WAVE:
        solve_quarter_wave(g, out);
        break;
    }
    return out;
}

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

// --- Sheets --------------------------------------------------------------

namespace {

// SplitMix64: the same numbers on every machine.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // A whole number from low to high, both included.
    int between(int low, int high) {
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
};

constexpr int LINE_IMPEDANCES[] = {50, 75, 100, 300};

// Whole ohms, or one decimal below 10 ohms.
double rounded_ohms(double value) {
    return std::abs(value) < 10.0 ? std::round(value * 10.0) / 10.0 : std::round(value);
}

// A load spread over the chart: |Γ| from 0.25 to 0.8 at any angle, rounded
// as a teacher writes it.
void pick_load(Random& random, double z0, double* r, double* x) {
    for (;;) {
        const double size = random.between(25, 80) / 100.0;
        const double angle = random.between(0, 359) / DEGREES_PER_RADIAN;
        const Complex gamma = std::polar(size, angle);
        const Complex z = z0 * (1.0 + gamma) / (1.0 - gamma);
        *r = rounded_ohms(z.real());
        *x = rounded_ohms(z.imag());
        const double kept = std::abs((Complex(*r, *x) - z0) / (Complex(*r, *x) + z0));
        if (*r >= 1.0 && *r <= LOAD_OHMS_LIMIT && std::abs(*x) <= LOAD_OHMS_LIMIT && kept >= 0.2 &&
            kept <= 0.85) {
            return;
        }
    }
}

} // namespace

std::vector<ExerciseGivens> make_exercises(std::uint64_t seed, int count,
                                           const std::vector<ExerciseKind>& kinds) {
    std::vector<ExerciseKind> order =
        kinds.empty()
            ? std::vector<ExerciseKind>(std::begin(EXERCISE_KINDS), std::end(EXERCISE_KINDS))
            : kinds;
    Random random{seed};
    for (std::size_t i = order.size(); i > 1; --i) {
        std::swap(order[i - 1], order[static_cast<std::size_t>(random.between(0, int(i) - 1))]);
    }
    std::vector<ExerciseGivens> sheet;
    for (int i = 0; i < count; ++i) {
        ExerciseGivens g;
        g.kind = order[static_cast<std::size_t>(i) % order.size()];
        g.z0 = LINE_IMPEDANCES[random.between(0, 3)];
        if (g.kind == ExerciseKind::SLOTTED_LINE) {
            g.vswr = random.between(15, 60) / 10.0;
            g.first_minimum = random.between(1, 49) / 100.0;
        } else {
            pick_load(random, g.z0, &g.load_r, &g.load_x);
        }
        if (g.kind == ExerciseKind::INPUT_IMPEDANCE) {
            g.distance = random.between(1, 49) / 100.0;
        }
        sheet.push_back(g);
    }
    return sheet;
}

} // namespace vantorel
