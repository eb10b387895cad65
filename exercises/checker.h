// The checking of a student's steps against a problem's worked answer,
// naming the usual slips.
#pragma once

#include "exercises/problems.h"

#include <complex>
#include <string>
#include <utility>
#include <vector>

namespace vantorel {

struct StepVerdict {
    std::string name;
    bool answered = false;
    bool right = false;
    std::string message; // "Right.", or what is wrong and the slip when one is known
    std::string
        read; // a complex step's entry as it was read, in the notation, six digits ("0.6-j0.8")
};

// A usual slip of one step: the value it gives, how near an entry must come
// to it, and what the student is told.
struct NamedSlip {
    std::complex<double> value;
    SlipNear how;
    std::string message;
};

// The slips the checker names for step `s` of solution `solution` (0 or 1),
// in the order it tries them: the other solution's value where `paired`,
// the step's own slips, then the plain rules (0.5 - d, degrees, 1 / S ...).
std::vector<NamedSlip> step_slips(const ExerciseStep& s, int solution, double z0, bool paired);

// True when the slip gives the answer itself (the same figure, or the same
// place or angle once wrapped): it names nothing, and the entry is right.
bool slip_is_answer(const ExerciseStep& s, const NamedSlip& slip, std::complex<double> answer);

// True when an entry could lie near both the slip's value and the answer,
// so that the checker could not tell the slip from the right answer; a slip
// that gives the answer itself is no slip.
bool slip_near_answer(const ExerciseStep& s, const NamedSlip& slip, std::complex<double> answer);

// True when some step of some solution has a slip near its answer: a problem
// a sheet leaves out.
bool has_ambiguous_slip(const ExerciseSolution& solution, double z0);

// Checks a student's entries (step name, text as typed) against the answer.
// Steps left empty are reported as not answered. The slips are tried before
// the answer: an entry near both is told the slip. A distance half a
// wavelength on is right, unless the step asks for the first such point. Where the kind has two
// solutions, the student's distance picks the solution the rest must match.
std::vector<StepVerdict>
check_exercise(const ExerciseSolution& solution,
               const std::vector<std::pair<std::string, std::string>>& entries, double z0);

} // namespace vantorel
