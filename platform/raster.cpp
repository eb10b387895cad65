// Placeholder: lines, circles, pixels, palette (being written).
#include "platform/graphics.h"
#include "platform/screen_state.h"

namespace vantorel {
void setpalette(int entry, int value) { if (entry >= 0 && entry < 16) { screen.palette[entry] = value & 63; mark_all_dirty(); } }
int getpalette_entry(int entry) { return (entry >= 0 && entry < 16) ? screen.palette[entry] : 0; }
void setbkcolor(int) {}
void setcolor(int colour) { screen.colour = colour & 15; }
int getcolor() { return screen.colour; }
void cleardevice() {}
void moveto(int x, int y) { screen.x = x; screen.y = y; }
void moverel(int dx, int dy) { screen.x += dx; screen.y += dy; }
int getx() { return screen.x; }
int gety() { return screen.y; }
void line(int, int, int, int) {}
void linerel(int dx, int dy) { screen.x += dx; screen.y += dy; }
void lineto(int x, int y) { screen.x = x; screen.y = y; }
void setlinestyle(int, unsigned, int) {}
void putpixel(int x, int y, int colour) { plot(x, y, colour); }
int getpixel(int x, int y) { return (x < 0 || y < 0 || x > 639 || y > 479) ? 0 : screen.pixels[y][x]; }
void circle(int, int, int) {}
} // namespace vantorel
