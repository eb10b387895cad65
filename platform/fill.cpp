// Placeholder: hatch flood fill (being written).
#include "platform/graphics.h"
#include "platform/screen_state.h"

namespace vantorel {
void setfillstyle(int pattern, int colour) { screen.fill_pattern = pattern; screen.fill_colour = colour; }
void floodfill(int, int, int) {}
} // namespace vantorel
