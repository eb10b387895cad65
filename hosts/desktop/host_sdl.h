// What the desktop program's entry tells its host before the program runs.
#pragma once

#include "hosts/desktop/options.h"

namespace vantorel {

// Takes the command line's choices: full screen at start, silence, the
// projector palette. Call before the program opens graphics.
void host_sdl_configure(const DesktopOptions& options);

} // namespace vantorel
