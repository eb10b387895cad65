// A module of its own for the page's exercise mode: the problem a link gives,
// its worked answer and the checking of a student's steps, by the same code
// as vantorel-report's worksheets, without touching the running program.
//   exercise_answer(kind, z0, load, distance, vswr, vmin, rg, volts, point,
//   time, percent, entries), the givens each the text of the link's
//   parameter ("" where it has none; the last five a bounce problem's):
//   with entries null, {"ok":true,"problem":{...}} (the worksheet's
//   answers.json object); with entries, "name=text" lines of the student's
//   steps, {"ok":true,"verdicts":[...]}; or {"ok":false,"error":"..."}.
#include "exercises/exercise_json.h"
#include "figures/load_notation.h"
#include "figures/number_text.h"
#include "figures/text_append.h"
#include "model/line_state.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vantorel;

std::string reply;

// A given as the link writes it; "" when the link leaves it out.
bool number_of(const char* name, const char* text, bool needed, double* value, std::string* error) {
    if (*text == '\0' && !needed) {
        return true;
    }
    if (read_whole_number(text, value) != NumberRead::OK) {
        *error = std::string(name) + " is not a number";
        return false;
    }
    return true;
}

// A bounce problem's givens (rg, volts, point, time, percent), each as the link writes it.
struct BounceTexts {
    const char* rg;
    const char* volts;
    const char* point;
    const char* time;
    const char* percent;
};

bool givens_of(const char* kind, const char* z0, const char* load, const char* distance,
               const char* vswr, const char* vmin, const BounceTexts& bounce, ExerciseGivens* g,
               std::string* error) {
    if (!exercise_kind_from_name(kind, &g->kind)) {
        *error = "exercise is not gamma, input-impedance, voltage-minimum, slotted-line, stub, "
                 "quarter-wave or bounce";
        return false;
    }
    const bool bouncing = g->kind == ExerciseKind::BOUNCE;
    if (!number_of("rg", bounce.rg, bouncing, &g->rg, error) ||
        !number_of("volts", bounce.volts, bouncing, &g->volts, error) ||
        !number_of("point", bounce.point, bouncing, &g->at, error) ||
        !number_of("time", bounce.time, bouncing, &g->time, error) ||
        !number_of("percent", bounce.percent, bouncing, &g->percent, error)) {
        return false;
    }
    const bool slotted = g->kind == ExerciseKind::SLOTTED_LINE;
    if (!number_of("z0", z0, true, &g->z0, error) ||
        !number_of("distance", distance, g->kind == ExerciseKind::INPUT_IMPEDANCE, &g->distance,
                   error) ||
        !number_of("vswr", vswr, slotted, &g->vswr, error) ||
        !number_of("vmin", vmin, slotted, &g->first_minimum, error)) {
        return false;
    }
    if (!slotted) {
        const ParsedLoad parsed = parse_load(load);
        if (!parsed.ok || parsed.load.kind != LOAD_USER) {
            *error = "the load must be R+jX with R above 0";
            return false;
        }
        g->load = parsed.load;
    }
    return true;
}

const char* failed(const std::string& error) {
    reply = "{\"ok\":false,\"error\":" + json_quoted(error) + "}";
    return reply.c_str();
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char*
exercise_answer(const char* kind, const char* z0, const char* load, const char* distance,
                const char* vswr, const char* vmin, const char* rg, const char* volts,
                const char* point, const char* time, const char* percent, const char* entries) {
    ExerciseGivens g;
    std::string error;
    if (!givens_of(kind, z0, load, distance, vswr, vmin, {rg, volts, point, time, percent}, &g,
                   &error)) {
        return failed(error);
    }
    const ExerciseSolution solution = solve_exercise(g);
    if (!solution.ok) {
        return failed(solution.error);
    }
    if (entries == nullptr) {
        reply = "{\"ok\":true,\"problem\":" + exercise_json(g, solution) + "}";
        return reply.c_str();
    }
    std::vector<std::pair<std::string, std::string>> typed;
    const std::string text = entries;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            typed.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
        start = end + 1;
    }
    reply =
        "{\"ok\":true,\"verdicts\":" + verdicts_json(check_exercise(solution, typed, g.z0)) + "}";
    return reply.c_str();
}
