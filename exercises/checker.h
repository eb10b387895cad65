// The checking of a student's steps against a problem's worked answer,
// naming the usual slips.
#pragma once

#include "exercises/problems.h"

#include <string>
#include <utility>
#include <vector>

namespace vantorel {

struct StepVerdict {
    std::string name;
    bool answered = false;
    bool right = false;
    std::string message; // "Right.", or what is wrong and the slip when one is known
};

// Checks a student's entries (step name, text as typed) against the answer.
// Steps left empty are reported as not answered. Where the kind has two
// solutions, the student's distance picks the solution the rest must match.
std::vector<StepVerdict>
check_exercise(const ExerciseSolution& solution,
               const std::vector<std::pair<std::string, std::string>>& entries, double z0);

} // namespace vantorel
