/*
 * Turns the givens of one problem into its statement, steps with answers, usual slips and worked
 * lines. Control enters at solve_exercise, which refuses unusable givens and then runs the solver
 * of that kind; solvers that depend on a match or a measurement can still refuse by clearing ok
 * and setting error. Answers come mainly from the line, match, slotted-line and transient models,
 * while the slips are worked out here from the same givens. For bounce problems wave_sum and
 * arrivals_to_settle work beside the transient model, giving the slips and the settling count.
 */
#include "exercises/problems.h"

#include "exercises/exercise_units.h"

#include "figures/load_notation.h"
#include "figures/number_text.h"
#include "figures/text_append.h"
#include "model/exact_line.h"
#include "model/line_match.h"
#include "model/line_point.h"
#include "model/line_state.h"
#include "model/slotted_line.h"
#include "model/transient.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace vantorel {

namespace {

using Complex = std::complex<double>;
using exercises_internal::half_wave;

// Figures in the worked lines: six significant digits, as a student writes them.
std::string shown(double value) {
    // Six digits with sign, point and a three-digit exponent take 13 characters, so 32 leave ample
    // room.
    char text[32];
    // Negative zero compares equal to 0.0, so it is replaced and prints as "0" instead of "-0".
    std::snprintf(text, sizeof text, "%.6g", value == 0.0 ? 0.0 : value);
    return text;
}

// The sign stands before the j and the imaginary part follows by its size: 0.6 − 0.8i reads "0.6 −
// j0.8". An imaginary part of zero, of either sign, reads "+ j0".
std::string shown(Complex value) {
    const double x = value.imag();
    return shown(value.real()) + (x < 0 ? " − j" : " + j") + shown(std::abs(x));
}

// The second solution's answer starts as a copy of the first, so a step holds for both solutions
// until a two-solution solver overwrites second.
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

// Works on a copy and returns it marked, so it can wrap a step() call inside a list. The
// admittance flag is set for y_load alone among the steps here.
ExerciseStep normalised(ExerciseStep s, bool admittance = false) {
    s.normalised = true;
    s.admittance = admittance;
    return s;
}

std::string z0_text(double z0) {
    return number_text(z0) + " ohm";
}

// The angle of a load's reflection coefficient, with the slips of working it
// from the load: the sign reversed, and the fraction turned upside down.
ExerciseStep load_gamma_angle(const char* label, double angle) {
    ExerciseStep s = step("gamma_angle", label, "degrees", StepType::ANGLE, angle);
    // For an angle of 60° the two slips are −60° and 240°, the latter before half_turn_range
    // brings it back into range.
    const double reversed = half_turn_range(-angle);
    // (Z0 − Z) / (Z0 + Z) is −Γ, which has the same size and points half a turn away.
    const double inverted = half_turn_range(angle + 180.0);
    // Each slip holds a pair, one value for each solution; the problems using this step have one
    // solution, so the pair repeats itself. For a real load above Z0 the angle is 0° and the
    // reversed slip equals the answer, a case slip_is_answer exists to sort out.
    s.slips = {{{reversed, reversed},
                "The angle's sign is reversed: Γ's angle has the sign of the load's reactance, "
                "above 0 for an inductive load (X > 0) and below for a capacitive one."},
               {{inverted, inverted},
                "This is the angle of (Z0 − Z) / (Z0 + Z); Γ is (Z − Z0) / (Z + Z0)."}};
    return s;
}

// For 100 ohms on a 50 ohm line z is 2, |Γ| is 1/3 at 0° and S is (4/3) / (2/3) = 2. The size,
// angle and S come from exact_line; z is divided out here.
void solve_gamma(const ExerciseGivens& g, ExerciseSolution& out) {
    const ExactLine line = exact_line(g.z0, g.load);
    const Complex z = Complex(g.load.resistance, g.load.reactance) / g.z0;
    out.statement = "A " + z0_text(g.z0) + " line ends in a load of " + format_load(g.load) +
                    " ohms. Find the load's reflection coefficient, its size and angle, and "
                    "the voltage standing-wave ratio.";
    out.steps = {
        normalised(
            step("z_load", "Normalised load impedance z = Z / Z0", "", StepType::COMPLEX, z)),
        step("gamma_magnitude", "Size of the reflection coefficient |Γ|", "", StepType::NUMBER,
             line.gamma_magnitude),
        load_gamma_angle("Angle of the reflection coefficient", line.gamma_angle),
        step("vswr", "Voltage standing-wave ratio S", "", StepType::NUMBER, line.vswr),
    };
    out.worked = {
        "Normalise: z = Z / Z0 = (" + format_load(g.load) + ") / " + number_text(g.z0) + " = " +
            shown(z) + ".",
        "Γ = (z − 1) / (z + 1) = " + shown(line.gamma_magnitude) + " at " +
            shown(line.gamma_angle) + "°.",
        "S = (1 + |Γ|) / (1 − |Γ|) = " + shown(line.vswr) + ".",
    };
}

// The impedance comes from line_point at distance d. The wrong-way slip uses the same function at
// half_wave(0.5 − d): d = 0.1 gives 0.4, and d = 0.7 gives −0.2, wrapped to 0.3. At d = 0.25 both
// directions meet at the same point, so that slip is the answer itself.
void solve_input_impedance(const ExerciseGivens& g, ExerciseSolution& out) {
    const ExactLine line = exact_line(g.z0, g.load);
    const LinePoint at = line_point(line, g.distance);
    const Complex z = Complex(g.load.resistance, g.load.reactance) / g.z0;
    const Complex zin = at.impedance / g.z0;
    out.statement = "A " + z0_text(g.z0) + " line ends in a load of " + format_load(g.load) +
                    " ohms. Find the impedance seen toward the load " + number_text(g.distance) +
                    " wavelengths from it.";
    // Moving toward the load instead reaches the impedance half a wavelength less d away.
    const LinePoint wrong_way = line_point(line, half_wave(0.5 - g.distance));
    const char* toward_load = "This is what moving toward the load instead of the generator "
                              "gives.";
    ExerciseStep zin_step = normalised(
        step("z_in_normalised", "Normalised impedance there, z(d)", "", StepType::COMPLEX, zin));
    // The same slip is given twice, divided by Z0 here and in ohms for the next step, so that each
    // is compared in its own step's unit.
    zin_step.slips = {{{wrong_way.impedance / g.z0, wrong_way.impedance / g.z0}, toward_load}};
    ExerciseStep zin_ohms =
        step("z_in", "Impedance there, Z(d)", "ohms", StepType::COMPLEX, at.impedance);
    zin_ohms.slips = {{{wrong_way.impedance, wrong_way.impedance}, toward_load}};
    // The angle is not wrapped here: d = 0.1 gives 36°, and d = 0.7 gives 252°. The slip is twice
    // that, 72° and 504°, since Γ turns through 2βd.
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
    // |Γ| is not asked for, but the worked lines use it, so it goes along as a figure beside the
    // answers.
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
    const ExactLine line = exact_line(g.z0, g.load);
    out.statement = "A " + z0_text(g.z0) + " line ends in a load of " + format_load(g.load) +
                    " ohms. How far from the load, in wavelengths, are the first voltage "
                    "minimum and the first voltage maximum?";
    // half_wave folds a position of 0.5 back to 0, the load itself. For 100 ohms on 50 ohms θ is
    // 0°, so the minimum lies at 180 / 720 = 0.25 and the maximum at 0.
    const double minimum = half_wave(line.voltage_minima[0]);
    const double maximum = half_wave(line.voltage_maxima[0]);
    out.steps = {
        load_gamma_angle("Angle of the load's reflection coefficient", line.gamma_angle),
        step("d_min", "First voltage minimum from the load", "wavelengths", StepType::DISTANCE,
             minimum),
        step("d_max", "First voltage maximum from the load", "wavelengths", StepType::DISTANCE,
             maximum),
    };
    // The slips are set by index, so d_min and d_max must stay second and third in the list above.
    // Each takes the other's answer as its slip.
    out.steps[1].slips = {{{maximum, maximum}, "This is the first voltage maximum."}};
    out.steps[2].slips = {{{minimum, minimum}, "This is the first voltage minimum."}};
    // Without this flag the checker would accept a point half a wavelength further on, which is
    // also a minimum but not the first.
    out.steps[1].asks_first = true;
    out.steps[2].asks_first = true;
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

// Works backward from the measurement: slotted_line_load gives the load and Γ, and the load that
// other kinds take as given is the answer here. When it refuses, its error is passed on and no
// statement or steps are filled in.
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
    // A conjugate load has the same |Γ| and S with the angle's sign turned, so this slip differs
    // from the answer in the reactance alone; for a real load the two coincide.
    z_step.slips = {{{std::conj(load) / g.z0, std::conj(load) / g.z0}, toward_generator}};
    ExerciseStep load_step = step("load", "Load impedance Z", "ohms", StepType::COMPLEX, load);
    load_step.slips = {{{std::conj(load), std::conj(load)}, toward_generator}};
    ExerciseStep angle = step("gamma_angle", "Angle of the load's reflection coefficient",
                              "degrees", StepType::ANGLE, found.gamma_angle);
    // With the first minimum at D = 0.1, θ is 72° − 180° = −108°. The reversed slip is then 108°,
    // and the one turning by 360° per wavelength is 36° − 180° = −144°.
    const double reversed = half_turn_range(-found.gamma_angle);
    const double by_360 = half_turn_range(360.0 * g.first_minimum - 180.0);
    angle.slips = {{{reversed, reversed},
                    "The angle's sign is reversed: from the minimum back toward the load Γ "
                    "turns by +720° per wavelength, θ = 720° × D − 180°."},
                   {{by_360, by_360},
                    "Γ turns by 720° per wavelength, twice βD: θ = 720° × D − 180°, not "
                    "360° × D − 180°."}};
    out.steps = {
        step("gamma_magnitude", "Size of the reflection coefficient |Γ|", "", StepType::NUMBER,
             found.gamma_magnitude),
        angle,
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

// Both crossings of the g = 1 circle are kept as solutions, the first in each step's value and the
// second in its second. At the crossings y(d) is 1 + jb and 1 − jb, and the stub must supply the
// opposite susceptance.
void solve_stub(const ExerciseGivens& g, ExerciseSolution& out) {
    const LineMatch match = line_match(MatchKind::SHUNT_STUB, g.z0, g.load);
    // The stubs are read only once the match is known to be solved. A failed call brings its own
    // error text, while a call that worked but found no stub solution gets the text here.
    if (!match.ok || match.outcome != MatchOutcome::SOLVED) {
        out.ok = false;
        out.error = match.ok ? "this load cannot be matched by a stub" : match.error;
        return;
    }
    const StubSolution& a = match.stubs[0];
    const StubSolution& b = match.stubs[1];
    out.statement = "A " + z0_text(g.z0) + " line ends in a load of " + format_load(g.load) +
                    " ohms. Match it with a short-circuited stub in shunt: how far from the load "
                    "does the stub go, and how long is it?";
    // This count tells the checker and the JSON that the second values matter, so each step that
    // differs between the solutions must have its second set below.
    out.solutions = 2;
    // The load's admittance does not depend on where the stub goes, so it keeps the copy in
    // second.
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
    // The pair follows the solutions, each with its own open length. If y(d) is 1 + j0.707 the
    // stub must give −j0.707: 0.152 wavelengths short-circuited or 0.402 open-circuited.
    l.slips = {{{a.open_length, b.open_length},
                "This is the open-circuited stub's length; a short-circuited stub differs by a "
                "quarter wavelength."}};
    out.steps = {y, d, s, l};
    out.figures = {{"l_open", {a.open_length, b.open_length}}};
    // The signs are written out by hand because y(d) and the stub carry opposite ones: a reactive
    // part of −0.5 reads "1 − j0.5" and is cancelled with "+j0.5".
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

// The line's impedance is real at a voltage maximum and at a minimum, which gives the two
// solutions. For 100 ohms on 50 ohms S is 2: R is 100 ohms with Z1 = 70.7 at the maximum, and 25
// ohms with Z1 = 35.4 at the minimum.
void solve_quarter_wave(const ExerciseGivens& g, ExerciseSolution& out) {
    const LineMatch match = line_match(MatchKind::QUARTER_WAVE, g.z0, g.load);
    if (!match.ok || match.outcome != MatchOutcome::SOLVED) {
        out.ok = false;
        out.error =
            match.ok ? "this load cannot be matched by a quarter-wave section" : match.error;
        return;
    }
    const QuarterWaveSolution& a = match.sections[0];
    const QuarterWaveSolution& b = match.sections[1];
    out.statement = "A " + z0_text(g.z0) + " line ends in a load of " + format_load(g.load) +
                    " ohms. Match it with a quarter-wave transformer, placed where the line's "
                    "impedance is real: where does it go, and what is its impedance?";
    out.solutions = 2;
    ExerciseStep d = step("d", "Distance of the section from the load", "wavelengths",
                          StepType::DISTANCE, a.distance);
    d.second = b.distance;
    ExerciseStep r = step("r", "The line's resistance there", "ohms", StepType::OHMS, a.resistance);
    r.second = b.resistance;
    // The load's resistance is the same for both solutions, so the pair repeats it. With a purely
    // resistive load it is also the right R for one of them, and a slip only for the other.
    r.slips = {{{g.load.resistance, g.load.resistance},
                "This is the load's own resistance; R is the line's where its impedance is real: "
                "Z0 S at a voltage maximum, Z0 / S at a minimum."}};
    ExerciseStep z1 = step("z1", "Impedance of the quarter-wave section Z1", "ohms", StepType::OHMS,
                           a.section_impedance);
    z1.second = b.section_impedance;
    // Takes the load's resistance where the line's belongs: for 30 + j40 ohms on 50 ohms this
    // gives √1500 = 38.7 ohms, though R is 150 or 16.7 ohms.
    const double with_load = std::sqrt(g.z0 * g.load.resistance);
    z1.slips = {{{with_load, with_load},
                 "This uses the load's resistance; Z1 = √(Z0 R) takes R where the line's "
                 "impedance is real."}};
    out.steps = {d, r, z1};
    out.figures = {{"vswr", {match.vswr}}};
    // Chooses the words from at_maximum and not from the solution's place in the list, so the text
    // holds whichever of the two comes first.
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

} // namespace

const char* exercise_kind_name(ExerciseKind kind) {
    for (const ExerciseKindName& k : EXERCISE_KIND_NAMES) {
        if (k.kind == kind) {
            return k.name;
        }
    }
    // A kind missing from the table gets the first entry's name, so callers always have a string
    // to print.
    return EXERCISE_KIND_NAMES[0].name;
}

// The match is exact, capitals included. On failure *kind is left as it was, so the result must be
// looked at before the kind is used; the pointer must not be null.
bool exercise_kind_from_name(std::string_view name, ExerciseKind* kind) {
    for (const ExerciseKindName& k : EXERCISE_KIND_NAMES) {
        if (name == k.name) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

// The waves of a step on a line of resistive ends: the voltage and current
// at z (a share of the line) and t (in T) summed from the waves that have
// arrived, each ends' reflection taken as given (so that a slip's sum, the
// ends swapped, is the same sum), leaving out wave `skip` (-1 for none), and
// with the reflected waves' current of sign `back` (-1 as it is).
struct WaveSum {
    double v = 0;
    // Counted toward the load, and in amperes when launch is in volts and z0 in ohms.
    double i = 0;
    // Stays −1 when no wave has arrived; last + 1 is therefore the number of arrivals.
    int last = -1;      // the last wave to have arrived
    double last_at = 0; // when it arrived
};

// Follows one wave back and forth, adding its voltage at z on each pass. With launch 5 V, Γ of 1/3
// at the load and −1/3 at the source, z0 = 50, z = 0.5 and t = 2, waves of 5 V and 1.667 V have
// arrived: v is 6.667 V and i is (5 − 1.667) / 50 = 0.0667 A.
WaveSum wave_sum(double launch, double at_load, double at_source, double z0, double z, double t,
                 int skip, double back) {
    WaveSum out;
    double size = launch;
    // Each crossing of the line takes T, so wave m leaves its end at t = m. Times up to 200 T,
    // which solve_exercise allows, end the loop by the break well before 400.
    for (int m = 0; m < 400; ++m) {
        const bool toward_load = m % 2 == 0;
        const double start = static_cast<double>(m);
        // Even waves start at the generator and have z to go, odd ones start at the load and have
        // 1 − z. For z from 0 to 1 these times never decrease with m, so the first late wave ends
        // the sum.
        const double arrives = start + (toward_load ? z : 1.0 - z);
        if (arrives > t) {
            break;
        }
        // A skipped wave is left out of the sums only; it still counts as arrived and still sets
        // the size of the waves after it.
        if (m != skip) {
            out.v += size;
            out.i += (toward_load ? 1.0 : back) * size / z0;
        }
        out.last = m;
        out.last_at = arrives;
        // The reflection happens at the end the wave runs into, so a wave toward the load is
        // multiplied by the load's Γ to give the next one.
        size *= toward_load ? at_load : at_source;
    }
    return out;
}

// Arrivals at the load before its voltage stays within percent of the final
// value: the first n arrivals' sum, with every later partial sum inside.
int arrivals_to_settle(double launch, double at_load, double at_source, double final_value,
                       double percent) {
    // The band is a share of the final value's size, to either side; a sum exactly on its edge
    // counts as inside.
    const double band = percent / 100.0 * std::abs(final_value);
    // Keeping the last arrival that was outside, and not the first inside, is what makes the
    // result mean "stays within".
    int last_out = 0;
    double v = 0;
    double forward = launch;
    for (int n = 1; n <= 200; ++n) {
        v += forward * (1.0 + at_load); // the wave and its reflection, together at the load
        if (std::abs(v - final_value) > band) {
            last_out = n;
        }
        // One round trip meets both ends, so each arrival is the one before times both Γ. With 5
        // V, Γ of 1/3 and −1/3 and a final 6 V, the sums run 6.667, 5.926, 6.008: within 5 % from
        // arrival 2, within 1 % from arrival 3.
        forward *= at_load * at_source;
    }
    return last_out + 1;
}

std::string fraction_text(double share) {
    const int eighths = static_cast<int>(std::lround(share * 8.0));
    switch (eighths) {
    case 2:
        return "a quarter of the way";
    case 4:
        return "halfway";
    case 6:
        return "three quarters of the way";
    default:
        return number_text(share) + " of the way";
    }
}

// The voltage and current asked for come from the transient model; wave_sum repeats the sum with
// one thing changed to get each slip. With 7.5 V, Rg = 25, Z0 = 50 and RL = 100 ohms, the Γ are
// 1/3 and −1/3, the first wave is 5 V and the final value 6 V.
void solve_bounce(const ExerciseGivens& g, ExerciseSolution& out) {
    const double rl = g.load.resistance;
    const double at_load = (rl - g.z0) / (rl + g.z0);
    const double at_source = (g.rg - g.z0) / (g.rg + g.z0);
    const double launch = g.volts * g.z0 / (g.rg + g.z0);
    const double final_value = g.volts * rl / (g.rg + rl);
    TransientSetup setup;
    setup.z0 = g.z0;
    setup.rg = g.rg;
    setup.load = {LOAD_USER, rl, 0};
    const TransientLine line = transient_line(setup);
    const TransientPoint point = transient_at(line, g.at, g.time);
    // The model's values are scaled by the step's volts here, and the current also by 1000, as its
    // step asks for mA.
    const double v = g.volts * point.v;
    const double ma = 1000.0 * g.volts * point.i;
    const int settle = arrivals_to_settle(launch, at_load, at_source, final_value, g.percent);

    // This unaltered sum is used for which wave arrived last and when, not for the answer.
    const WaveSum right = wave_sum(launch, at_load, at_source, g.z0, g.at, g.time, -1, -1.0);
    // Leaves out the latest arrival. If none has arrived, last is −1, nothing is skipped, and the
    // slip is 0 like the answer.
    const WaveSum missed =
        wave_sum(launch, at_load, at_source, g.z0, g.at, g.time, right.last, -1.0);
    // Only the two Γ change places; launch stays, since it depends on Rg and Z0 and not on a
    // reflection.
    const WaveSum swapped = wave_sum(launch, at_source, at_load, g.z0, g.at, g.time, -1, -1.0);
    // With back at 1 the returning waves add to the current instead of taking from it: in the
    // wave_sum example 133 mA instead of 66.7 mA.
    const WaveSum sign = wave_sum(launch, at_load, at_source, g.z0, g.at, g.time, -1, 1.0);

    out.statement = "A " + number_text(g.volts) +
                    " V step is switched on at t = 0 from a generator "
                    "of internal resistance " +
                    number_text(g.rg) + " ohm into a " + z0_text(g.z0) +
                    " line of one-way delay T, ended in a load of " + number_text(rl) +
                    " ohms. Find the reflection coefficients at the load and at the generator, "
                    "the voltage of the first wave, the voltage and the current (toward the "
                    "load) " +
                    fraction_text(g.at) +
                    " from the generator to the load at t = " + number_text(g.time) +
                    " T, the final voltage, and how many waves have "
                    "reached the load before its voltage stays within " +
                    number_text(g.percent) + " % of that final value.";
    const char* wrong_end = "This is the reflection coefficient of the other end: the load's is "
                            "(RL − Z0) / (RL + Z0), the generator's (Rg − Z0) / (Rg + Z0).";
    ExerciseStep gamma_load =
        step("gamma_load", "Reflection coefficient at the load ΓL", "", StepType::NUMBER, at_load);
    // The two slips can give one and the same value: with Γ of 1/3 at the load and −1/3 at the
    // generator, both are −1/3.
    gamma_load.slips = {
        {{at_source, at_source}, wrong_end},
        {{-at_load, -at_load}, "The sign is reversed: ΓL = (RL − Z0) / (RL + Z0)."}};
    ExerciseStep gamma_source = step("gamma_source", "Reflection coefficient at the generator Γg",
                                     "", StepType::NUMBER, at_source);
    gamma_source.slips = {
        {{at_load, at_load}, wrong_end},
        {{-at_source, -at_source}, "The sign is reversed: Γg = (Rg − Z0) / (Rg + Z0)."}};
    ExerciseStep first =
        step("v_launch", "Voltage of the first wave V1", "V", StepType::NUMBER, launch);
    // The first wave and the final value are easily exchanged, so each is a slip of the other's
    // step; in the example above 5 V against 6 V.
    first.slips = {{{g.volts, g.volts},
                    "The line takes only part of the step: V1 = Vs Z0 / (Rg + Z0), the divider "
                    "of Rg and the line's Z0."},
                   {{final_value, final_value},
                    "This is the final value; at first the generator sees the line's Z0, not the "
                    "load."}};
    const std::string missed_text = "One echo is missing: the wave that reached the point at t = " +
                                    number_text(right.last_at) + " T counts too.";
    ExerciseStep v_at = step("v_at", "Voltage there at that time", "V", StepType::NUMBER, v);
    v_at.slips = {{{missed.v, missed.v}, missed_text},
                  {{swapped.v, swapped.v},
                   "The two ends' Γ are swapped: a wave meeting the load turns back times ΓL, "
                   "one meeting the generator times Γg."}};
    ExerciseStep i_at = step("i_at", "Current there, toward the load", "mA", StepType::NUMBER, ma);
    i_at.slips = {{{1000.0 * sign.i, 1000.0 * sign.i},
                   "The current's sign: a wave toward the generator carries −V / Z0, so its "
                   "current is taken away."},
                  {{1000.0 * missed.i, 1000.0 * missed.i}, missed_text}};
    ExerciseStep v_final =
        step("v_final", "Final voltage at the load", "V", StepType::NUMBER, final_value);
    v_final.slips = {{{launch, launch},
                      "This is the first wave; in the end the line is a plain "
                      "wire and the load sees Vs RL / (Rg + RL)."}};
    ExerciseStep echoes =
        step("echoes", "Waves that reach the load before it stays within the band", "",
             StepType::NUMBER, settle);
    // An answer of 2 makes 1 the slip. The worked line turns the count into a time: arrival n
    // reaches the load at t = (2n − 1) T, so the second comes at 3 T.
    echoes.slips = {{{settle - 1.0, settle - 1.0},
                     "One wave short: count the arrival that brings the load inside the band, "
                     "the first arrival at t = T among them."}};
    out.steps = {gamma_load, gamma_source, first, v_at, i_at, v_final, echoes};
    out.worked = {
        "ΓL = (" + number_text(rl) + " − " + number_text(g.z0) + ") / (" + number_text(rl) + " + " +
            number_text(g.z0) + ") = " + shown(at_load) + "; Γg = (" + number_text(g.rg) + " − " +
            number_text(g.z0) + ") / (" + number_text(g.rg) + " + " + number_text(g.z0) +
            ") = " + shown(at_source) + ".",
        "V1 = " + number_text(g.volts) + " × " + number_text(g.z0) + " / (" + number_text(g.rg) +
            " + " + number_text(g.z0) + ") = " + shown(launch) +
            " V; each wave after it is the "
            "one before times ΓL at the load and Γg at the generator.",
        "By t = " + number_text(g.time) + " T, " + std::to_string(right.last + 1) +
            " waves have reached the point: V = " + shown(v) + " V, and I = " + shown(ma) +
            " mA, each wave toward the generator taking away V / Z0.",
        "Final: V = Vs RL / (Rg + RL) = " + shown(final_value) + " V; the load is within " +
            number_text(g.percent) + " % of it from arrival " + std::to_string(settle) +
            " on (at t = " + std::to_string(2 * settle - 1) + " T).",
    };
}

// The checks run before any solver, which counts on them. ok starts true and can still be cleared
// inside a solver, so a caller must look at it before using the steps.
ExerciseSolution solve_exercise(const ExerciseGivens& g) {
    ExerciseSolution out;
    out.ok = true;
    const bool load_given = g.kind != ExerciseKind::SLOTTED_LINE;
    // Written as a negated range so that NaN, which fails every comparison, is refused too; the
    // checks below follow the same form.
    if (!(g.z0 > 0 && g.z0 <= LOAD_OHMS_LIMIT)) {
        out.ok = false;
        out.error = "z0 must be from 1 to 32767 ohms";
        return out;
    }
    // A resistance above 0 keeps |Γ| below 1, so that S = (1 + |Γ|) / (1 − |Γ|) stays finite.
    if (load_given && !(std::isfinite(g.load.resistance) && std::isfinite(g.load.reactance) &&
                        g.load.resistance > 0 && g.load.resistance <= LOAD_OHMS_LIMIT &&
                        std::abs(g.load.reactance) <= LOAD_OHMS_LIMIT)) {
        out.ok = false;
        out.error = "the load must have a resistance above 0 and up to 32767 ohms";
        return out;
    }
    // With Z equal to Z0 the reflection is 0: it has no angle, and the line has no minimum or
    // maximum to find.
    if (load_given && g.load.resistance == g.z0 && g.load.reactance == 0) {
        out.ok = false;
        out.error = "the load is matched: there is nothing to find";
        return out;
    }
    // Givens that belong to a single kind are checked in its own case, just before its solver
    // runs.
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
        // At S = 1 there is no standing wave and so no minimum to measure from; an infinite S
        // would mean a load that takes no power.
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
    case ExerciseKind::BOUNCE:
        // The wave sums work with real Γ, so the load must be purely resistive. With Rg equal to
        // Z0, Γg would be 0 and the first arrival would already bring the load to its final value,
        // leaving no echoes to count.
        if (g.load.reactance != 0 || !(g.rg >= 0 && g.rg <= LOAD_OHMS_LIMIT) ||
            !(g.volts > 0 && g.volts <= 1e6) || !(g.at >= 0 && g.at <= 1) ||
            !(g.time >= 0 && g.time <= TRANSIENT_UNTIL_LIMIT) ||
            !(g.percent > 0 && g.percent < 100) || g.rg == g.z0) {
            out.ok = false;
            out.error = "a bounce problem takes a resistive load, Rg from 0 to 32767 ohms other "
                        "than Z0, a step above 0 V, a point from 0 to 1 of the line, a time "
                        "from 0 to 200 T and a percentage above 0 and below 100";
            return out;
        }
        solve_bounce(g, out);
        break;
    }
    return out;
}

} // namespace vantorel
