// vantorel-report --worksheet: a printable sheet of problems, its worked
// answers and the answers as JSON, written into one folder as a whole.
#pragma once

#include "exercises/problems.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel {

struct WorksheetRequest {
    std::string dir;
    int problems = 10;
    std::uint64_t seed = 1;
    std::vector<ExerciseKind> kinds;                  // all when empty
    std::string page = "https://vantorel.github.io/"; // the page's exercise mode
    bool hide_answers = false;                        // every link carries answers=hidden
    double space_cm = 3;                              // each problem's work space, cm
    bool chart = false;                               // a blank Smith chart per problem
};

// Writes worksheet.html, answers.html and answers.json into request.dir
// (created if missing), all three or none; false with a one-line reason.
bool write_worksheet(const WorksheetRequest& request, std::string* error);

} // namespace vantorel
