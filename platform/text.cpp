// Placeholder: stroked text (being written).
#include "platform/graphics.h"
#include "platform/screen_state.h"

namespace vantorel {
const unsigned char triplex_font_data[] = {1};
const unsigned char small_font_data[] = {2};
const unsigned char gothic_font_data[] = {4};
int registerfarbgifont(const void* font) { return *static_cast<const unsigned char*>(font); }
void settextstyle(int font, int direction, int size) { screen.text.font = font; screen.text.direction = direction; screen.text.size = size; }
void setusercharsize(int, int, int, int) {}
void settextjustify(int h, int v) { screen.text.horizontal = h; screen.text.vertical = v; }
void outtext(const char*) {}
void outtextxy(int, int, const char*) {}
int textheight(const char*) { return 10; }
int textwidth(const char* text) { int n = 0; while (text[n] != 0) n++; return n * 8; }
} // namespace vantorel
