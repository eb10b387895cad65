/*
 * Keeps one record of a link's rounded load and decides whose line the page's figures describe.
 * page_link_line empties or fills the record, page_line_on_stage settles at the result stage
 * whether it applies, and page_exact_line and page_load_text read that decision. Until it is made,
 * both answer from the program's line state.
 */
#include "apps/web/page_line.h"

#include "dialogue/question_sequence.h"
#include "figures/load_notation.h"
#include "model/line_state.h"
#include "model/slotted_line.h"
#include "platform/narration.h"

#include <emscripten.h>

#include <cstdio>

namespace vantorel {

namespace {

struct LinkLine {
    bool set = false;   // a rounded link load was given
    bool shown = false; // its pass has reached the result screens
    bool holds = false; // the program's line is the one taken for it
    double z0 = 0;
    Load exact;
    DialogueLoad taken{};
};

LinkLine link;
// Outlives the call, since page_link_line returns a pointer into it; the next call overwrites the
// text.
std::string answer;

Load program_load() {
    return Load{load_kind, load_kind == LOAD_USER ? load_real : 0.0,
                load_kind == LOAD_USER ? load_imag : 0.0};
}

Load taken_load(const DialogueLoad& taken) {
    return Load{taken.load_kind, static_cast<double>(taken.resistance),
                static_cast<double>(taken.reactance)};
}

const char* kind_name(std::int16_t kind) {
    return kind == LOAD_OPEN ? "open" : kind == LOAD_SHORT ? "short" : "user";
}

// Whether the program's line state is the link's z0 and the load taken for it.
bool program_has_link_line() {
    if (static_cast<double>(char_impedance) != link.z0 || load_kind != link.taken.load_kind) {
        return false;
    }
    // An open or short load matches by kind alone. For a link of 0+j50 taken as 1+j50, the state
    // must hold 1 and 50 once cut to whole ohms.
    return load_kind != LOAD_USER || (static_cast<int>(load_real) == link.taken.resistance &&
                                      static_cast<int>(load_imag) == link.taken.reactance);
}

} // namespace

void page_line_on_stage(int stage) {
    if (!link.set) {
        return;
    }
    // Questions asked before any result belong to the link's own pass, so they leave the record
    // alone.
    if (stage == STAGE_QUESTIONS && link.shown) {
        link = LinkLine{};
    } else if (stage == STAGE_RESULT && !link.shown) {
        // Marks the pass as judged, so its later result stages keep the first verdict.
        link.shown = true;
        link.holds = program_has_link_line();
    }
}

ExactLine page_exact_line() {
    if (link.holds) {
        return exact_line(link.z0, link.exact.kind, link.exact.resistance, link.exact.reactance);
    }
    return exact_line_from_state();
}

std::string page_load_text() {
    return format_load(link.holds ? link.exact : program_load());
}

} // namespace vantorel

extern "C" EMSCRIPTEN_KEEPALIVE const char* page_link_line(int z0, const char* text) {
    using namespace vantorel;
    // Emptied before parsing, so an unreadable or unrounded load leaves no earlier link in force.
    link = LinkLine{};
    const ParsedLoad parsed = parse_load(text);
    if (!parsed.ok) {
        answer = "{\"ok\":false,\"error\":\"";
        for (const char c : parsed.error) {
            if (c == '"' || c == '\\') {
                answer += '\\';
            }
            answer += c;
        }
        answer += "\"}";
        return answer.c_str();
    }
    const double ohms = z0 > 0 ? z0 : static_cast<double>(DEFAULT_OHMS);
    SlottedLoad exact{};
    exact.ok = true;
    exact.load_kind = parsed.load.kind;
    exact.resistance = parsed.load.resistance;
    exact.reactance = parsed.load.reactance;
    const DialogueLoad taken = dialogue_load(ohms, exact);
    if (taken.rounded) {
        link.set = true;
        link.z0 = ohms;
        link.exact = parsed.load;
        link.taken = taken;
    }
    // The longest text, "short" with two 11-character numbers, takes 48 bytes with its terminator.
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "\"kind\":\"%s\",\"r\":%d,\"x\":%d,",
                  kind_name(taken.load_kind), taken.resistance, taken.reactance);
    answer = "{\"ok\":true,\"load\":\"" + format_load(parsed.load) + "\"," + numbers +
             "\"taken\":\"" + format_load(taken_load(taken)) +
             "\",\"rounded\":" + (taken.rounded ? "true" : "false") + "}";
    return answer.c_str();
}
