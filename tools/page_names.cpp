/*
 * Builds the source of a JavaScript module by appending to one string, section by section, from
 * the program's name tables. Integer tables go through one helper; the other tables are written by
 * loops that turn each name into an unquoted key, a quoted string or both. Exercise step names
 * have no table here, so a problem of each kind is solved to get them. Entries keep their table's
 * order, so reordering a table reorders the module.
 */
#include "tools/page_names.h"

#include "exercises/problems.h"
#include "exercises/sheet.h"
#include "figures/text_append.h"
#include "model/line_match.h"
#include "model/load.h"
#include "platform/narration.h"
#include "screens/plot_screens.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace vantorel {

namespace {

// "already-matched" as a key: ALREADY_MATCHED.
std::string key_of(const char* name) {
    std::string key;
    for (const char* c = name; *c != '\0'; ++c) {
        // Keys are written unquoted, where a hyphen would be a syntax error. The cast to unsigned
        // char is needed because toupper is undefined for negative char values.
        key += *c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
    return key;
}

// export const NAME = Object.freeze({ KEY: value, ... });
void numbers(std::string& out, const char* name, const NamedNumber* begin, const NamedNumber* end) {
    append_format(out, "export const %s = Object.freeze({", name);
    // The range is half-open. The comma goes before every entry but the first, giving "{ A: 0, B:
    // 1 }".
    for (const NamedNumber* n = begin; n != end; ++n) {
        append_format(out, "%s %s: %d", n == begin ? "" : ",", n->name, n->value);
    }
    out += " });\n";
}

// The step names of a problem of this kind, from a sheet's own givens.
std::vector<std::string> step_names(ExerciseKind kind) {
    // Seeds are tried in turn until one gives a problem that solves. There is no other way out of
    // the loop, so each kind passed in must have a solvable problem.
    for (std::uint64_t seed = 1;; ++seed) {
        const ExerciseSolution solution = solve_exercise(make_exercises(seed, 1, {kind})[0]);
        if (solution.ok) {
            std::vector<std::string> names;
            for (const ExerciseStep& step : solution.steps) {
                names.push_back(step.name);
            }
            return names;
        }
    }
}

} // namespace

std::string page_names_module() {
    std::string out =
        "// Generated at build time by tools/page_names from the program's C++ tables;\n"
        "// change those, not this.\n";
    numbers(out, "STAGE", std::begin(STAGE_NAMES), std::end(STAGE_NAMES));
    numbers(out, "NARRATE", std::begin(NARRATE_NAMES), std::end(NARRATE_NAMES));
    append_format(out, "export const RESULT_SCREENS = %d;\n", RESULT_SCREENS);

    out += "export const LOAD_KIND = Object.freeze({";
    for (const LoadKindName& k : LOAD_KIND_NAMES) {
        // The address test finds the first entry, which takes no comma. It works only while k is a
        // reference into the table; a copy would have another address.
        out += (&k == LOAD_KIND_NAMES ? " " : ", ") + key_of(k.name) + ": " + json_quoted(k.name);
    }
    out += " });\n// The number the figures module takes for each kind.\n";
    out += "export const LOAD_KIND_NUMBER = Object.freeze({";
    for (const LoadKindName& k : LOAD_KIND_NAMES) {
        // The keys here are the quoted names themselves, so a LOAD_KIND value can index this
        // object directly.
        out += (&k == LOAD_KIND_NAMES ? " " : ", ") + json_quoted(k.name) + ": " +
               std::to_string(k.kind);
    }
    out += " });\n";

    out += "export const MATCH_METHODS = Object.freeze([\n";
    for (const MatchKindName& k : MATCH_KIND_NAMES) {
        // A comma may follow the last element of a JavaScript array, so no first-entry test is
        // needed.
        out += "  Object.freeze({ name: " + json_quoted(k.name) +
               ", label: " + json_quoted(k.label) + " }),\n";
    }
    out += "]);\nexport const MATCH_OUTCOME = Object.freeze({";
    for (const MatchOutcomeName& o : MATCH_OUTCOME_NAMES) {
        out +=
            (&o == MATCH_OUTCOME_NAMES ? " " : ", ") + key_of(o.name) + ": " + json_quoted(o.name);
    }
    out += " });\n";

    out += "export const EXERCISE_KIND = Object.freeze({";
    for (const ExerciseKindName& k : EXERCISE_KIND_NAMES) {
        out +=
            (&k == EXERCISE_KIND_NAMES ? " " : ", ") + key_of(k.name) + ": " + json_quoted(k.name);
    }
    out += " });\n";
    out += "export const EXERCISE_KINDS = Object.freeze([\n";
    for (const ExerciseKindName& k : EXERCISE_KIND_NAMES) {
        out += "  Object.freeze({ name: " + json_quoted(k.name) +
               ", title: " + json_quoted(k.title) + ", steps: Object.freeze([";
        const std::vector<std::string> steps = step_names(k.kind);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            out += (i == 0 ? "" : ", ") + json_quoted(steps[i]);
        }
        out += "]) }),\n";
    }
    out += "]);\n";
    return out;
}

} // namespace vantorel
