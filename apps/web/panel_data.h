// What the page's text panel (apps/web/page/core/panel.js) is told: the program's
// narration, with the line state and the program's tables at the result
// screens. The page reads them, never calls into the program for them.
#pragma once

#include "platform/host.h"

namespace vantorel {

// Hands a narration to the page, with what the panel needs beside it.
void panel_narrate(const Narration& what);

} // namespace vantorel
