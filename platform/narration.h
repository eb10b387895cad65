// What the program is showing, told to the host for what it shows beside the
// picture: a window title, a page's text panel read by screen readers.
// Narration never changes the picture, the timing or the keys.
#pragma once

namespace vantorel {

// Stages of a run, in the order a pass meets them.
constexpr int STAGE_TITLE = 1;
constexpr int STAGE_QUESTIONS = 2;
constexpr int STAGE_STAND_BY = 3;
constexpr int STAGE_RESULT = 4; // with the result screen's number, 1 to 4
constexpr int STAGE_CLOSING = 5;

// The program enters a stage; screen is the result screen's number at
// STAGE_RESULT and 0 otherwise.
void narrate_stage(int stage, int screen);

// A line of the dialogue was written on the screen: a question, an
// instruction, or a value shown back. Nothing is typed on a new line yet.
void narrate_line(const char* text);

// The value typed so far into a number field, or the answer to a yes/no
// question ("(Y)" or "(N)"); count characters from chars, not terminated.
void narrate_typed(const char* chars, int count);

} // namespace vantorel
