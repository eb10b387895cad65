// Exercises: the worked answers of each kind, the checking of a student's
// steps with the usual slips named, and the sheets a seed makes.
#include "exercises/checker.h"
#include "exercises/problems.h"
#include "exercises/sheet.h"
#include "figures/load_notation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace vantorel {
namespace {

ExerciseGivens load_problem(ExerciseKind kind, double z0, double r, double x, double d = 0) {
    ExerciseGivens g;
    g.kind = kind;
    g.z0 = z0;
    g.load.resistance = r;
    g.load.reactance = x;
    g.distance = d;
    return g;
}

ExerciseGivens slotted_problem(double z0, double vswr, double minimum) {
    ExerciseGivens g;
    g.kind = ExerciseKind::SLOTTED_LINE;
    g.z0 = z0;
    g.vswr = vswr;
    g.first_minimum = minimum;
    return g;
}

// A 10 V step through 100 ohms into a 50 ohm line ended in 150 ohms (Γg = 1/3,
// ΓL = 1/2), asked three quarters of the way along at 2.5 T, within 2 %.
ExerciseGivens bounce_problem() {
    ExerciseGivens g = load_problem(ExerciseKind::BOUNCE, 50, 150, 0);
    g.rg = 100;
    g.volts = 10;
    g.at = 0.75;
    g.time = 2.5;
    g.percent = 2;
    return g;
}

const ExerciseStep& step_named(const ExerciseSolution& s, const std::string& name) {
    for (const ExerciseStep& step : s.steps) {
        if (step.name == name) {
            return step;
        }
    }
    ADD_FAILURE() << "no step " << name;
    return s.steps.front();
}

// A value as a student writes it from a calculator: four significant digits.
std::string written(const ExerciseStep& s, std::complex<double> v) {
    char text[64];
    if (s.type == StepType::COMPLEX) {
        std::snprintf(text, sizeof text, "%.4g%sj%.4g", v.real(), v.imag() < 0 ? "-" : "+",
                      std::abs(v.imag()));
    } else {
        std::snprintf(text, sizeof text, "%.4g", v.real());
    }
    return text;
}

std::map<std::string, StepVerdict>
check(const ExerciseSolution& s, const std::map<std::string, std::string>& typed, double z0) {
    std::vector<std::pair<std::string, std::string>> entries(typed.begin(), typed.end());
    std::map<std::string, StepVerdict> out;
    for (const StepVerdict& v : check_exercise(s, entries, z0)) {
        out[v.name] = v;
    }
    return out;
}

// Answers worked by hand (and on the chart) in the usual textbook way.
TEST(ExerciseAnswers, AgreeWithWorkedExamples) {
    // 60 - j80 on 50 ohms, the classic single-stub example: y = 0.3 + j0.4,
    // the stub 0.110 or 0.260 wavelengths from the load.
    const ExerciseSolution stub = solve_exercise(load_problem(ExerciseKind::STUB, 50, 60, -80));
    ASSERT_TRUE(stub.ok) << stub.error;
    EXPECT_NEAR(step_named(stub, "y_load").value.real(), 0.3, 1e-12);
    EXPECT_NEAR(step_named(stub, "y_load").value.imag(), 0.4, 1e-12);
    EXPECT_NEAR(step_named(stub, "d").value.real(), 0.1104, 1e-4);
    EXPECT_NEAR(step_named(stub, "d").second.real(), 0.2594, 1e-4);
    EXPECT_NEAR(step_named(stub, "b").value.real(), 1.4720, 1e-4);
    // Short-circuited: y = -j cot(beta l) = -jb.
    EXPECT_NEAR(step_named(stub, "l").value.real(), 0.0950, 1e-4);
    EXPECT_NEAR(step_named(stub, "l").second.real(), 0.4050, 1e-4);

    // 100 + j50 on 50 ohms: Gamma = 0.4472 at 26.57 degrees, S = 2.618; the
    // first minimum (26.57 + 180) / 720 = 0.2869 wavelengths from the load.
    const ExerciseSolution gamma = solve_exercise(load_problem(ExerciseKind::GAMMA, 50, 100, 50));
    EXPECT_NEAR(step_named(gamma, "gamma_magnitude").value.real(), 0.447214, 1e-6);
    EXPECT_NEAR(step_named(gamma, "gamma_angle").value.real(), 26.5651, 1e-4);
    EXPECT_NEAR(step_named(gamma, "vswr").value.real(), 2.618034, 1e-6);
    const ExerciseSolution minimum =
        solve_exercise(load_problem(ExerciseKind::VOLTAGE_MINIMUM, 50, 100, 50));
    EXPECT_NEAR(step_named(minimum, "d_min").value.real(), 0.286896, 1e-6);
    EXPECT_NEAR(step_named(minimum, "d_max").value.real(), 0.036896, 1e-6);

    // A quarter wavelength turns 100 + j0 into 25 ohms on 50 ohms.
    const ExerciseSolution input =
        solve_exercise(load_problem(ExerciseKind::INPUT_IMPEDANCE, 50, 100, 0, 0.25));
    EXPECT_NEAR(std::abs(step_named(input, "z_in").value - std::complex<double>(25, 0)), 0, 1e-9);
    EXPECT_NEAR(step_named(input, "beta_d").value.real(), 90, 1e-12);

    // VSWR 2 with its minimum at the load is the real load Z0 / S.
    const ExerciseSolution slotted = solve_exercise(slotted_problem(50, 2, 0));
    EXPECT_NEAR(std::abs(step_named(slotted, "load").value - std::complex<double>(25, 0)), 0, 1e-9);

    // A real load 100 on 50: Z1 = sqrt(50 * 100) at the load itself (a
    // maximum), or sqrt(50 * 25) a quarter wavelength on.
    const ExerciseSolution quarter =
        solve_exercise(load_problem(ExerciseKind::QUARTER_WAVE, 50, 100, 0));
    ASSERT_TRUE(quarter.ok) << quarter.error;
    EXPECT_NEAR(step_named(quarter, "d").value.real(), 0, 1e-12);
    EXPECT_NEAR(step_named(quarter, "z1").value.real(), std::sqrt(5000.0), 1e-9);
    EXPECT_NEAR(step_named(quarter, "d").second.real(), 0.25, 1e-12);
    EXPECT_NEAR(step_named(quarter, "z1").second.real(), std::sqrt(1250.0), 1e-9);
}

TEST(ExerciseAnswers, RefuseProblemsWithNothingToFind) {
    EXPECT_FALSE(solve_exercise(load_problem(ExerciseKind::STUB, 50, 50, 0)).ok);
    EXPECT_FALSE(solve_exercise(load_problem(ExerciseKind::GAMMA, 50, 0, 50)).ok);
    EXPECT_FALSE(solve_exercise(load_problem(ExerciseKind::INPUT_IMPEDANCE, 50, 20, 5, 0)).ok);
    EXPECT_FALSE(solve_exercise(slotted_problem(50, 1, 0.1)).ok);
    EXPECT_FALSE(solve_exercise(slotted_problem(50, HUGE_VAL, 0.1)).ok);
    EXPECT_FALSE(solve_exercise(load_problem(ExerciseKind::GAMMA, 0, 20, 5)).ok);
}

// Every step of every kind, written as a student would, is right; either
// solution is right where there are two.
TEST(ExerciseCheck, RightStepsAreRight) {
    for (const ExerciseGivens& g : make_exercises(3, 12, {})) {
        const ExerciseSolution s = solve_exercise(g);
        ASSERT_TRUE(s.ok) << s.error;
        for (int k = 0; k < s.solutions; ++k) {
            std::map<std::string, std::string> typed;
            for (const ExerciseStep& step : s.steps) {
                typed[step.name] = written(step, k == 0 ? step.value : step.second);
            }
            for (const auto& [name, verdict] : check(s, typed, g.z0)) {
                EXPECT_TRUE(verdict.right) << exercise_kind_name(g.kind) << " " << name << " = "
                                           << typed[name] << ": " << verdict.message;
                EXPECT_EQ(verdict.message, "Right.");
            }
        }
    }
}

TEST(ExerciseCheck, EmptyAndUnreadableEntries) {
    const ExerciseSolution s = solve_exercise(load_problem(ExerciseKind::STUB, 50, 60, -80));
    const auto v = check(s, {{"d", ""}, {"b", "one point five"}, {"y_load", "0.3 0.4"}}, 50);
    EXPECT_FALSE(v.at("d").answered);
    EXPECT_FALSE(v.at("l").answered);
    EXPECT_TRUE(v.at("b").answered);
    EXPECT_FALSE(v.at("b").right);
    EXPECT_NE(v.at("b").message.find("Write a number"), std::string::npos);
    EXPECT_NE(v.at("y_load").message.find("R+jX"), std::string::npos);
    // Units, a comma and a typeset minus are a student's ordinary writing.
    const auto w = check(s, {{"d", "0,1104 λ"}, {"b", "1.472"}, {"y_load", "0.3 + j0.4"}}, 50);
    EXPECT_TRUE(w.at("d").right);
    EXPECT_TRUE(w.at("y_load").right);
    const ExerciseSolution g = solve_exercise(load_problem(ExerciseKind::GAMMA, 50, 100, 50));
    EXPECT_TRUE(check(g, {{"gamma_angle", "26.6°"}}, 50).at("gamma_angle").right);
    EXPECT_TRUE(check(g, {{"z_load", "2 + j1"}}, 50).at("z_load").right);
}

// A normalised load of 2+j1 pasted as documents write it is read as that,
// and said back so; a character no value has is named.
TEST(ExerciseCheck, PastedValuesAreReadAndSaidBack) {
    const ExerciseSolution g = solve_exercise(load_problem(ExerciseKind::GAMMA, 50, 100, 50));
    for (const char* pasted : {"2 + j 1", "2 + 1 j", "2+j1 \u03a9", "2.236\u222026.57\u00b0",
                               "2.236@26.57", "1 j + 2"}) {
        const StepVerdict v = check(g, {{"z_load", pasted}}, 50).at("z_load");
        EXPECT_TRUE(v.right) << pasted << ": " << v.message;
        const ParsedLoad said = parse_load(v.read); // in the plain notation
        EXPECT_NEAR(said.load.resistance, 2, 1e-3) << pasted << " read as " << v.read;
        EXPECT_NEAR(said.load.reactance, 1, 1e-3) << pasted << " read as " << v.read;
        EXPECT_EQ(v.read.find_first_not_of("0123456789.+-j"), std::string::npos) << v.read;
    }
    const StepVerdict minus = check(g, {{"z_load", "2\u2212j1"}}, 50).at("z_load");
    EXPECT_FALSE(minus.right);
    EXPECT_EQ(minus.read, "2-j1");
    const StepVerdict refused = check(g, {{"z_load", "2+j1\u20ac"}}, 50).at("z_load");
    EXPECT_FALSE(refused.right);
    EXPECT_TRUE(refused.read.empty());
    EXPECT_EQ(refused.message,
              "It holds \"\u20ac\" (U+20AC), which no value has. Write a value as R+jX, for "
              "example 0.6-j0.8.");
}

struct SlipCase {
    ExerciseGivens givens;
    std::map<std::string, std::string> typed;
    std::string step;
    std::string named; // a piece of the message
};

TEST(ExerciseCheck, NamesTheUsualSlips) {
    const ExerciseGivens stub = load_problem(ExerciseKind::STUB, 50, 60, -80);
    const ExerciseGivens quarter = load_problem(ExerciseKind::QUARTER_WAVE, 50, 60, -80);
    const ExerciseGivens input = load_problem(ExerciseKind::INPUT_IMPEDANCE, 50, 60, -80, 0.1);
    const ExerciseGivens minimum = load_problem(ExerciseKind::VOLTAGE_MINIMUM, 50, 100, 50);
    const ExerciseGivens gamma = load_problem(ExerciseKind::GAMMA, 50, 100, 50);
    const ExerciseGivens slotted = slotted_problem(50, 2.5, 0.12);
    const ExerciseGivens bounce = bounce_problem();
    const SlipCase cases[] = {
        // A step's echoes: Γ of the wrong end, a missed echo, the current's sign.
        {bounce, {{"gamma_load", "0.3333"}}, "gamma_load", "other end"},
        {bounce, {{"gamma_source", "0.5"}}, "gamma_source", "other end"},
        {bounce, {{"gamma_load", "-0.5"}}, "gamma_load", "sign is reversed"},
        {bounce, {{"v_launch", "10"}}, "v_launch", "only part of the step"},
        {bounce, {{"v_launch", "6 V"}}, "v_launch", "final value"},
        {bounce,
         {{"v_at", "3.333"}},
         "v_at",
         "One echo is missing: the wave that reached the point at t = 1.25 T"},
        {bounce, {{"v_at", "4.444 V"}}, "v_at", "swapped"},
        {bounce, {{"i_at", "100 mA"}}, "i_at", "current's sign"},
        {bounce, {{"i_at", "66.67"}}, "i_at", "One echo is missing"},
        {bounce, {{"v_final", "3.333"}}, "v_final", "first wave"},
        {bounce, {{"echoes", "2"}}, "echoes", "One wave short"},
        // Toward the load instead of the generator: 0.5 - d.
        {stub, {{"d", "0.3896"}}, "d", "toward the load"},
        {quarter, {{"d", "0.5 - 0.1849"}}, "d", ""}, // unreadable, not a slip
        {minimum, {{"d_min", "0.2131"}}, "d_min", "toward the load"},
        {input, {{"z_in", "116.6+j90.54"}}, "z_in", "toward the load"},
        {slotted, {{"load", "32.98+j34.56"}}, "load", "toward the load"},
        // Not normalised (times or divided by Z0).
        {stub, {{"y_load", "0.006+j0.008"}}, "y_load", "siemens"},
        {gamma, {{"z_load", "100+j50"}}, "z_load", "divide by Z0"},
        {quarter, {{"d", "0.1849"}, {"z1", "0.5057"}}, "z1", "multiply by Z0"},
        {input, {{"z_in", "0.3373-j0.5399"}}, "z_in", "multiply by Z0"},
        // Degrees for wavelengths.
        {stub, {{"d", "39.75"}}, "d", "degrees"},
        {minimum, {{"d_min", "206.6"}}, "d_min", "degrees"},
        // The other stub kind's length.
        {stub, {{"d", "0.1104"}, {"l", "0.345"}}, "l", "open-circuited"},
        // The other solution's pair mixed.
        {stub, {{"d", "0.1104"}, {"l", "0.405"}}, "l", "other solution"},
        {stub, {{"d", "0.2594"}, {"b", "1.472"}}, "b", "other solution"},
        {quarter, {{"d", "0.1849"}, {"z1", "98.88"}}, "z1", "other solution"},
        // Slips of the kinds' own.
        {stub, {{"y_load", "1.2-j1.6"}}, "y_load", "admittance"},
        {gamma, {{"gamma_angle", "-153.4"}}, "gamma_angle", "(Z0 − Z)"},
        {gamma, {{"gamma_angle", "-26.57"}}, "gamma_angle", "sign of the load's reactance"},
        {slotted, {{"gamma_angle", "93.6"}}, "gamma_angle", "back toward the load"},
        {slotted, {{"gamma_angle", "-136.8"}}, "gamma_angle", "not 360° × D"},
        // The VSWR where |Γ| is asked, and |Γ| where the VSWR is.
        {gamma, {{"gamma_magnitude", "2.618"}}, "gamma_magnitude", "This is the VSWR"},
        {slotted, {{"gamma_magnitude", "2.5"}}, "gamma_magnitude", "This is the VSWR"},
        {gamma, {{"vswr", "0.4472"}}, "vswr", "This is |Γ|"},
        // Negative distances, and the next minimum for the first.
        {stub, {{"d", "-0.1104"}}, "d", "never negative"},
        {stub, {{"d", "-0.3896"}}, "d", "never negative"},
        {minimum, {{"d_min", "0.7869"}}, "d_min", "the next one"},
        {minimum, {{"d_max", "0.5369"}}, "d_max", "the next one"},
        // 720 for 360, unreduced (2 d_min = 0.5738) and reduced.
        {minimum, {{"d_min", "0.5738"}}, "d_min", "divide the angle by 720°"},
        {minimum, {{"d_min", "0.0738"}}, "d_min", "divide the angle by 720°"},
        // βd in wavelengths.
        {input, {{"beta_d", "0.1"}}, "beta_d", "d in wavelengths"},
        {input, {{"beta_d", "0.6283"}}, "beta_d", "radians"},
        {gamma, {{"gamma_angle", "0.4636"}}, "gamma_angle", "radians"},
        {gamma, {{"vswr", "0.382"}}, "vswr", "1 / S"},
        {minimum, {{"d_min", "0.0369"}}, "d_min", "maximum"},
        {input, {{"beta_d", "72"}}, "beta_d", "2βd"},
        {quarter, {{"d", "0.1849"}, {"z1", "54.77"}}, "z1", "load's resistance"},
        {quarter, {{"d", "0.1849"}, {"r", "60"}}, "r", "load's own resistance"},
    };
    for (const SlipCase& c : cases) {
        const ExerciseSolution s = solve_exercise(c.givens);
        ASSERT_TRUE(s.ok) << s.error;
        const StepVerdict v = check(s, c.typed, c.givens.z0).at(c.step);
        SCOPED_TRACE(std::string(exercise_kind_name(c.givens.kind)) + " " + c.step + " = " +
                     c.typed.at(c.step) + ": " + v.message);
        EXPECT_TRUE(v.answered);
        EXPECT_FALSE(v.right);
        if (c.named.empty()) {
            EXPECT_EQ(v.message.find("Not right. "), std::string::npos);
        } else {
            EXPECT_NE(v.message.find(c.named), std::string::npos);
        }
    }
}

// The bounce problem's answers, worked by hand from its lattice: 10/3 V
// launched and 5/3 V back by 2.5 T at three quarters of the way; the load
// 5, 5.83 and 5.97 V after its first three arrivals, against 6 V.
TEST(ExerciseCheck, BounceAnswersFromTheLattice) {
    const ExerciseSolution s = solve_exercise(bounce_problem());
    ASSERT_TRUE(s.ok) << s.error;
    const auto v = check(s,
                         {{"gamma_load", "0.5"},
                          {"gamma_source", "0.3333"},
                          {"v_launch", "3.333"},
                          {"v_at", "5"},
                          {"i_at", "33.33 mA"},
                          {"v_final", "6"},
                          {"echoes", "3"}},
                         50);
    for (const auto& [name, verdict] : v) {
        EXPECT_TRUE(verdict.right) << name << ": " << verdict.message;
    }
    ExerciseGivens matched = bounce_problem();
    matched.rg = 50;
    EXPECT_FALSE(solve_exercise(matched).ok);
    ExerciseGivens reactive = bounce_problem();
    reactive.load.reactance = 10;
    EXPECT_FALSE(solve_exercise(reactive).ok);
}

// Answers that are the same place on the line, half a wavelength on, are
// right wherever the step does not ask for the first such point.
TEST(ExerciseCheck, AcceptsEquivalentDistances) {
    const ExerciseSolution stub = solve_exercise(load_problem(ExerciseKind::STUB, 50, 60, -80));
    const ExerciseSolution quarter =
        solve_exercise(load_problem(ExerciseKind::QUARTER_WAVE, 50, 60, -80));
    const struct {
        const ExerciseSolution& solution;
        std::map<std::string, std::string> typed;
        std::string step;
    } cases[] = {
        {stub, {{"d", "0.6104"}}, "d"},
        {stub, {{"d", "1.1104"}}, "d"},
        {stub, {{"d", "0.7594"}, {"l", "0.905"}}, "l"}, // solution 2, both half a wave on
        {stub, {{"d", "0.7594"}, {"l", "0.905"}}, "d"},
        {quarter, {{"d", "0.6849"}}, "d"},
    };
    for (const auto& c : cases) {
        const StepVerdict v = check(c.solution, c.typed, 50).at(c.step);
        EXPECT_TRUE(v.right) << c.step << " = " << c.typed.at(c.step) << ": " << v.message;
        EXPECT_NE(v.message.find("the same place"), std::string::npos) << v.message;
    }
}

// Where an entry lies near both a slip and the answer (a load the sheets
// never give: Z1 from the load's own 5 ohms is 0.3 % from the right Z1), the
// slip is named.
TEST(ExerciseCheck, SlipsComeBeforeRight) {
    const ExerciseGivens g = load_problem(ExerciseKind::QUARTER_WAVE, 50, 5, -4);
    const ExerciseSolution s = solve_exercise(g);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_TRUE(has_ambiguous_slip(s, g.z0));
    const int k = step_named(s, "r").value.real() < 50 ? 0 : 1;
    const ExerciseStep& d = step_named(s, "d");
    const std::string typed_d = written(d, k == 0 ? d.value : d.second);
    const auto v = check(s, {{"d", typed_d}, {"z1", "15.79"}, {"r", "4.98"}}, g.z0);
    EXPECT_NE(v.at("z1").message.find("load's resistance"), std::string::npos)
        << v.at("z1").message;
    EXPECT_NE(v.at("r").message.find("load's own resistance"), std::string::npos)
        << v.at("r").message;
    EXPECT_TRUE(v.at("d").right);
}

// Every step of a sheet's problem written right, as a student would, is
// right; each usual slip in its place, the other steps right, is named and
// not right. A generator that kept a problem whose slip lies near a right
// answer (14 in 100 quarter-wave problems did) fails here.
TEST(ExerciseSheets, NoSlipNearARightAnswer) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        for (const ExerciseGivens& g : make_exercises(seed, 12, {})) {
            const ExerciseSolution s = solve_exercise(g);
            ASSERT_TRUE(s.ok) << s.error;
            for (int k = 0; k < s.solutions; ++k) {
                std::map<std::string, std::string> right;
                for (const ExerciseStep& step : s.steps) {
                    right[step.name] = written(step, k == 0 ? step.value : step.second);
                }
                for (const auto& [name, verdict] : check(s, right, g.z0)) {
                    ASSERT_TRUE(verdict.right)
                        << "seed " << seed << " " << exercise_kind_name(g.kind) << " " << name
                        << " = " << right[name] << ": " << verdict.message;
                }
                for (const ExerciseStep& step : s.steps) {
                    const bool paired = s.solutions == 2 && step.value != step.second;
                    for (const NamedSlip& slip : step_slips(step, k, g.z0, paired)) {
                        // The distance picks the solution: the other's d is right.
                        // A slip that gives the answer itself names nothing;
                        // one that gives the other solution's distance is
                        // that solution (a real load's d and 0.5 - d).
                        const std::complex<double> other = k == 0 ? step.second : step.value;
                        if (slip_is_answer(step, slip, k == 0 ? step.value : step.second) ||
                            (paired && step.name == "d" && slip_is_answer(step, slip, other))) {
                            continue;
                        }
                        std::map<std::string, std::string> typed = right;
                        typed[step.name] = written(step, slip.value);
                        const StepVerdict v = check(s, typed, g.z0).at(step.name);
                        ASSERT_FALSE(v.right)
                            << "seed " << seed << " " << exercise_kind_name(g.kind) << " "
                            << step.name << " = " << typed[step.name] << " (" << slip.message
                            << "): " << v.message;
                        ASSERT_EQ(v.message.rfind("Not right. ", 0), 0u)
                            << "seed " << seed << " " << exercise_kind_name(g.kind) << " "
                            << step.name << " = " << typed[step.name] << ": " << v.message;
                    }
                }
            }
        }
    }
}

TEST(ExerciseSheets, SameSeedSameSheetAndEveryKindInTen) {
    const auto a = make_exercises(42, 10, {});
    const auto b = make_exercises(42, 10, {});
    const auto c = make_exercises(43, 10, {});
    ASSERT_EQ(a.size(), 10u);
    bool differs = false;
    std::set<ExerciseKind> kinds;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].load.resistance, b[i].load.resistance);
        EXPECT_EQ(a[i].load.reactance, b[i].load.reactance);
        differs = differs || a[i].kind != c[i].kind ||
                  a[i].load.resistance != c[i].load.resistance || a[i].vswr != c[i].vswr;
        kinds.insert(a[i].kind);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(kinds.size(), std::size(EXERCISE_KINDS));
    const auto stubs = make_exercises(5, 4, {ExerciseKind::STUB});
    for (const ExerciseGivens& g : stubs) {
        EXPECT_EQ(g.kind, ExerciseKind::STUB);
    }
}

// Values a teacher would choose: whole or one-decimal ohms, hundredths of a
// wavelength, loads away from the centre and never one that cannot be matched.
TEST(ExerciseSheets, ValuesATeacherWouldChoose) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        for (const ExerciseGivens& g : make_exercises(seed, 12, {})) {
            EXPECT_EQ(g.z0, std::round(g.z0));
            const auto tenths = [](double v) {
                return std::abs(v * 10 - std::round(v * 10)) < 1e-9;
            };
            const auto hundredths = [](double v) {
                return std::abs(v * 100 - std::round(v * 100)) < 1e-9;
            };
            if (g.kind == ExerciseKind::SLOTTED_LINE) {
                EXPECT_TRUE(tenths(g.vswr) && g.vswr > 1);
                EXPECT_TRUE(hundredths(g.first_minimum) && g.first_minimum < 0.5);
            } else {
                EXPECT_TRUE(tenths(g.load.resistance) && tenths(g.load.reactance) &&
                            g.load.resistance > 0);
                const double size =
                    std::abs((std::complex<double>(g.load.resistance, g.load.reactance) - g.z0) /
                             (std::complex<double>(g.load.resistance, g.load.reactance) + g.z0));
                EXPECT_GE(size, 0.2);
                EXPECT_LT(size, 0.9);
            }
            EXPECT_TRUE(hundredths(g.distance));
            EXPECT_TRUE(solve_exercise(g).ok) << exercise_kind_name(g.kind);
        }
    }
}

} // namespace
} // namespace vantorel
