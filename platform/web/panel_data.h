// The analysis of the line being shown, as JSON text for the page's text
// panel. The page reads it, never calls into the program for it.
#pragma once

namespace vantorel {

// JSON of the line state and result tables of the last analysis; valid until
// the next call. Leaves every program-wide variable as it found it.
const char* panel_json();

// The Smith chart of the line as an SVG document, at the first result screen
// of a pass (told by the stages the program enters), and nullptr otherwise;
// valid until the next call.
const char* panel_chart_on_stage(int stage);

} // namespace vantorel
