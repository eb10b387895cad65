// Registers the display driver and the three stroked fonts, and opens the
// 640 x 480, 16-colour mode or ends the program with a message.
#pragma once

namespace vantorel {

void start_graphics();

// Ends the program with "Graphics error: ..." and status 1 when the last
// graphics call failed.
void check_graph_result();

} // namespace vantorel
