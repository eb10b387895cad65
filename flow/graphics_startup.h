// Registers the display driver and the three stroked fonts, and opens the
// 640 x 480, 16-colour mode or ends the program with a message.
#pragma once

namespace vantorel {

void start_graphics();

} // namespace vantorel
