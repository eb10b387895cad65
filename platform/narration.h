// What the program is showing, told to the host for what it shows beside the
// picture (a window title, a page's text panel read by screen readers) and
// to the program itself (program_narrate). Narration never changes the picture, the
// timing or the keys.
#pragma once

namespace vantorel {

// Stages of a run, in the order a pass meets them.
constexpr int STAGE_TITLE = 1;
constexpr int STAGE_QUESTIONS = 2;
constexpr int STAGE_STAND_BY = 3;
constexpr int STAGE_RESULT = 4; // with the result screen's number, 1 to 4
constexpr int STAGE_CLOSING = 5;

// A number by the name the page's names module gives it (tools/page_names).
struct NamedNumber {
    const char* name;
    int value;
};

inline constexpr NamedNumber STAGE_NAMES[] = {{"TITLE", STAGE_TITLE},
                                              {"QUESTIONS", STAGE_QUESTIONS},
                                              {"STAND_BY", STAGE_STAND_BY},
                                              {"RESULT", STAGE_RESULT},
                                              {"CLOSING", STAGE_CLOSING}};

// One narration. text stays valid only during the call.
constexpr int NARRATE_STAGE = 1; // stage and screen set; text the line at STAGE_RESULT, else empty
constexpr int NARRATE_LINE = 2;  // a line of the dialogue written on the screen
constexpr int NARRATE_TYPED = 3; // the value typed so far, or a yes/no answer
inline constexpr NamedNumber NARRATE_NAMES[] = {
    {"STAGE", NARRATE_STAGE}, {"LINE", NARRATE_LINE}, {"TYPED", NARRATE_TYPED}};
struct Narration {
    int kind;
    int stage;
    int screen;
    const char* text;
};

// The program enters a stage; screen is the result screen's number at
// STAGE_RESULT and 0 otherwise. line names the line shown at STAGE_RESULT
// ("75 ohm line, load 20-j130 ohm") and is empty at the other stages.
void narrate_stage(int stage, int screen, const char* line = "");

// A line of the dialogue was written on the screen: a question, an
// instruction, or a value shown back. Nothing is typed on a new line yet.
void narrate_line(const char* text);

// The value typed so far into a number field, or the answer to a yes/no
// question ("(Y)" or "(N)"); count characters from chars, not terminated.
void narrate_typed(const char* chars, int count);

// A program's own use of the narration (a page's panel, say): hears every
// narration after the host. A program that listens defines it; the layer's
// own definition, linked weakly, hears nothing. It hands the narration on
// and never waits. (A direct call rather than a registered pointer, so that
// the browser build's Asyncify need not instrument the narration.)
void program_narrate(const Narration& what);

} // namespace vantorel
