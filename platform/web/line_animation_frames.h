// The animated line for the page: at the first result screen of a pass the
// page is handed the still parts of the figure, then one moving frame each
// time the program is about to sleep, until one period is there. The page
// keeps them and plays them without ever calling into the program.
#pragma once

namespace vantorel {

constexpr int PAGE_ANIMATION_FRAMES = 48;

// From the host's narration: a new line is analysed before the result
// screens, and the questions mean the line shown is gone.
void animation_on_stage(int stage);

// From the host's sleep, before it yields: hands over the next frame, if any
// is still to come.
void animation_pump();

} // namespace vantorel
