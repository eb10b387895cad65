// The analysis of the line being shown, as JSON text for the page's text
// panel. The page reads it, never calls into the program for it.
#pragma once

namespace vantorel {

// JSON of the line state and result tables of the last analysis; valid until
// the next call. Leaves every program-wide variable as it found it.
const char* panel_json();

} // namespace vantorel
