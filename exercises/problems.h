// Exercises on a lossless line: the problems a teacher sets (the reflection
// coefficient of a load, the impedance at a distance, the first voltage
// minimum, a slotted-line measurement worked back, a single shunt stub, a
// quarter-wave transformer) and their worked answers from the exact models.
// Checking a student's steps is checker.h's; a sheet of problems, sheet.h's;
// their JSON, exercise_json.h's.
#pragma once

#include "model/load.h"

#include <complex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorel {

enum class ExerciseKind {
    GAMMA,
    INPUT_IMPEDANCE,
    VOLTAGE_MINIMUM,
    SLOTTED_LINE,
    STUB,
    QUARTER_WAVE,
    BOUNCE
};

inline constexpr ExerciseKind EXERCISE_KINDS[] = {ExerciseKind::GAMMA,
                                                  ExerciseKind::INPUT_IMPEDANCE,
                                                  ExerciseKind::VOLTAGE_MINIMUM,
                                                  ExerciseKind::SLOTTED_LINE,
                                                  ExerciseKind::STUB,
                                                  ExerciseKind::QUARTER_WAVE,
                                                  ExerciseKind::BOUNCE};

// Each kind's name, as --kinds, the worksheets' links and the page take it,
// and the page's title for it ("Exercise: " and the title). The page's names
// module is generated from this table (tools/page_names).
struct ExerciseKindName {
    ExerciseKind kind;
    const char* name;
    const char* title;
};

inline constexpr ExerciseKindName EXERCISE_KIND_NAMES[] = {
    {ExerciseKind::GAMMA, "gamma", "the reflection coefficient of a load"},
    {ExerciseKind::INPUT_IMPEDANCE, "input-impedance", "the impedance at a distance"},
    {ExerciseKind::VOLTAGE_MINIMUM, "voltage-minimum", "the first voltage minimum"},
    {ExerciseKind::SLOTTED_LINE, "slotted-line", "a slotted-line measurement"},
    {ExerciseKind::STUB, "stub", "a single-stub match"},
    {ExerciseKind::QUARTER_WAVE, "quarter-wave", "a quarter-wave transformer"},
    {ExerciseKind::BOUNCE, "bounce", "a step switched on: its echoes"},
};

const char* exercise_kind_name(ExerciseKind kind);
bool exercise_kind_from_name(std::string_view name, ExerciseKind* kind);

// What the problem gives. The load (ohms, resistance above 0) is given for
// every kind but the slotted line, which gives the ratio and the minimum. A
// bounce problem (a step switched on) gives a resistive load, the
// generator's resistance and step, and asks at a point and a time.
struct ExerciseGivens {
    ExerciseKind kind = ExerciseKind::GAMMA;
    double z0 = 50;           // ohms
    Load load;                // ohms, always LOAD_USER
    double distance = 0;      // wavelengths from the load (input-impedance)
    double vswr = 0;          // slotted-line
    double first_minimum = 0; // wavelengths from the load (slotted-line)
    double rg = 0;            // ohms, the generator's resistance (bounce)
    double volts = 0;         // the step's size (bounce)
    double at = 0;            // where, as a share of the line from the generator, 0 to 1 (bounce)
    double time = 0;          // when, in one-way delays T (bounce)
    double percent = 0;       // settled within this percentage of the final value (bounce)
};

enum class StepType {
    NUMBER,   // a plain number
    OHMS,     // a resistance or an impedance's size, in ohms
    COMPLEX,  // R + jX, in ohms or normalised as the step says
    DISTANCE, // wavelengths along the line, in [0, 0.5)
    ANGLE,    // degrees
};

// How near an entry must come to a slip's value for the slip to be named.
enum class SlipNear {
    STEP,        // as near as to the step's answer (distances wrap each half wavelength)
    WAVELENGTHS, // within the distance tolerance, as written: 0.61 is not 0.11
    RELATIVE,    // within the relative tolerance (a value in another unit)
};

struct ExerciseStep {
    std::string name;  // stable, for data-step: "gamma_magnitude", "d", ...
    std::string label; // what to give, in words
    std::string unit;  // "ohms", "wavelengths", "degrees" or ""
    StepType type = StepType::NUMBER;
    bool normalised = false;     // a value divided by Z0 (or times Z0, an admittance)
    bool admittance = false;     // normalised admittance: y = Y Z0
    bool asks_first = false;     // a distance that asks for the first such point (d_min)
    std::complex<double> value;  // the answer; solution 1 where there are two
    std::complex<double> second; // solution 2's answer, where the kind has two
    // Slips of this problem's own that a plain rule cannot give, as the value
    // each gives for solutions 1 and 2 ("the open-circuited stub's length").
    struct Slip {
        std::complex<double> value[2];
        std::string message;
        SlipNear how = SlipNear::STEP;
    };
    std::vector<Slip> slips;
};

struct ExerciseSolution {
    bool ok = false;
    std::string error;     // one line, when !ok
    std::string statement; // the problem in words
    int solutions = 1;     // 2 for a stub and a quarter-wave transformer
    std::vector<ExerciseStep> steps;
    std::vector<std::string> worked; // the worked answer, a line a step
    // Further figures the worked answer gives beside the steps' (the open
    // stub's lengths, the VSWR), one value a solution.
    std::vector<std::pair<std::string, std::vector<double>>> figures;
};

ExerciseSolution solve_exercise(const ExerciseGivens& givens);

} // namespace vantorel
