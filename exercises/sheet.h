// Sheets of problems a teacher would set, from a seed.
#pragma once

#include "exercises/problems.h"

#include <cstdint>
#include <vector>

namespace vantorel {

// A sheet of `count` problems (1 to 100) of the kinds given (all when empty),
// every kind appearing once before any appears twice, with values a teacher
// would choose. The same seed gives the same sheet.
std::vector<ExerciseGivens> make_exercises(std::uint64_t seed, int count,
                                           const std::vector<ExerciseKind>& kinds);

} // namespace vantorel
