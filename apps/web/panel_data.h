// What the page's text panel (apps/web/page/panel.js) is told: the program's
// narration, with the analysis of the line shown as JSON text at the result
// screens and its Smith chart. The page reads them, never calls into the
// program for them.
#pragma once

#include "platform/host.h"

namespace vantorel {

// Hands a narration to the page, with what the panel needs beside it.
void panel_narrate(const Narration& what);

// JSON of the line state and result tables of the last analysis; valid until
// the next call. Leaves every program-wide variable as it found it.
const char* panel_json();

} // namespace vantorel
