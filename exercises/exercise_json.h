// Problems, worked answers and verdicts as JSON, for the report and the page.
#pragma once

#include "exercises/checker.h"
#include "exercises/problems.h"

#include <string>
#include <vector>

namespace vantorel {

// JSON, one object: the kind and its givens as numbers (z0_ohms, load as
// the report writes loads, distance_wavelengths, vswr,
// first_minimum_wavelengths, as the kind has them), the statement, the
// steps (name, label, unit, type), "answers" with every figure of the worked
// answer (a step's answer, or a list of one a solution; an impedance or
// admittance as {"r":..,"x":..}), and the worked lines.
std::string exercise_json(const ExerciseGivens& givens, const ExerciseSolution& solution);

// JSON: a list of {"step","answered","right","message"}.
std::string verdicts_json(const std::vector<StepVerdict>& verdicts);

} // namespace vantorel
