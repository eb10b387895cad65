#include "screens/plot_screens.h"
#include "platform/graphics.h"
namespace vantorel {
void draw_plot_screen(std::int16_t) { cleardevice(); }
void draw_eighth_scale() {}
} // namespace vantorel
