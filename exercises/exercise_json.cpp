/*
 * Builds the JSON text front to back in one growing string. Values reach field() as finished JSON,
 * numbers through json_number and text through json_quoted, and field() adds the comma, key and
 * colon. Steps are walked twice: first for an array of names, labels, units and types, then for an
 * object of answers keyed by step name. The figures are written as the solver left them, so givens
 * and solution must belong to the same problem.
 */
#include "exercises/exercise_json.h"

#include "figures/load_notation.h"
#include "figures/number_text.h"
#include "figures/text_append.h"
#include "model/line_state.h"

namespace vantorel {

namespace {

const char* type_name(StepType type) {
    switch (type) {
    case StepType::NUMBER:
        return "number";
    case StepType::OHMS:
        return "ohms";
    case StepType::COMPLEX:
        return "complex";
    case StepType::DISTANCE:
        return "distance";
    case StepType::ANGLE:
        return "angle";
    }
    return "number";
}

// Steps that are not complex keep their figure in the real part, so the imaginary part is dropped
// for them; 0.6 − j0.8 becomes an object with r 0.6 and x −0.8.
std::string value_json(const ExerciseStep& s, std::complex<double> v) {
    if (s.type == StepType::COMPLEX) {
        return "{\"r\":" + json_number(v.real()) + ",\"x\":" + json_number(v.imag()) + "}";
    }
    return json_number(v.real());
}

// The comma comes first, so the object must already hold a member. The value goes in as it stands:
// text must be quoted by the caller.
void field(std::string& out, const char* name, const std::string& value) {
    out += ",\"";
    out += name;
    out += "\":";
    out += value;
}

} // namespace

std::string exercise_json(const ExerciseGivens& g, const ExerciseSolution& solution) {
    std::string out = "{\"kind\":" + json_quoted(exercise_kind_name(g.kind));
    field(out, "z0_ohms", json_number(g.z0));
    // A slotted-line problem asks for the load, so its measurements stand here as the givens
    // instead.
    if (g.kind == ExerciseKind::SLOTTED_LINE) {
        field(out, "vswr", json_number(g.vswr));
        field(out, "first_minimum_wavelengths", json_number(g.first_minimum));
    } else {
        field(out, "load", json_quoted(format_load(g.load)));
    }
    if (g.kind == ExerciseKind::INPUT_IMPEDANCE) {
        field(out, "distance_wavelengths", json_number(g.distance));
    }
    if (g.kind == ExerciseKind::BOUNCE) {
        field(out, "rg_ohms", json_number(g.rg));
        field(out, "step_volts", json_number(g.volts));
        field(out, "point", json_number(g.at));
        field(out, "time_delays", json_number(g.time));
        field(out, "percent", json_number(g.percent));
    }
    field(out, "statement", json_quoted(solution.statement));
    field(out, "solutions", std::to_string(solution.solutions));
    out += ",\"steps\":[";
    for (std::size_t i = 0; i < solution.steps.size(); ++i) {
        const ExerciseStep& s = solution.steps[i];
        out += i == 0 ? "{" : ",{";
        out += "\"name\":" + json_quoted(s.name);
        field(out, "label", json_quoted(s.label));
        field(out, "unit", json_quoted(s.unit));
        field(out, "type", json_quoted(type_name(s.type)));
        out += "}";
    }
    out += "],\"answers\":{";
    bool first = true;
    for (const ExerciseStep& s : solution.steps) {
        out += first ? "" : ",";
        first = false;
        out += json_quoted(s.name) + ":";
        // With two solutions the answer is a pair in solution order; a step common to both, such
        // as y_load, repeats its value because step() copies it into second.
        if (solution.solutions == 2) {
            out += "[" + value_json(s, s.value) + "," + value_json(s, s.second) + "]";
        } else {
            out += value_json(s, s.value);
        }
    }
    // Figures continue the answers object with a leading comma, which relies on at least one step
    // having been written before them.
    for (const auto& [name, values] : solution.figures) {
        out += "," + json_quoted(name) + ":";
        if (values.size() == 1) {
            out += json_number(values[0]);
            continue;
        }
        out += "[";
        for (std::size_t i = 0; i < values.size(); ++i) {
            out += (i == 0 ? "" : ",") + json_number(values[i]);
        }
        out += "]";
    }
    out += "},\"worked\":[";
    for (std::size_t i = 0; i < solution.worked.size(); ++i) {
        out += (i == 0 ? "" : ",") + json_quoted(solution.worked[i]);
    }
    return out + "]}";
}

std::string verdicts_json(const std::vector<StepVerdict>& verdicts) {
    std::string out = "[";
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const StepVerdict& v = verdicts[i];
        out += i == 0 ? "{" : ",{";
        out += "\"step\":" + json_quoted(v.name);
        field(out, "answered", v.answered ? "true" : "false");
        field(out, "right", v.right ? "true" : "false");
        field(out, "message", json_quoted(v.message));
        // The key is left out altogether when nothing was read, so a reader must not count on it.
        if (!v.read.empty()) {
            field(out, "read", json_quoted(v.read));
        }
        out += "}";
    }
    return out + "]";
}

} // namespace vantorel
