// The graphics operations the program draws with: one 640 x 480 screen of
// 16 colour numbers shown through a palette of 6-bit colour values, lines,
// circles, pixels, a hatch flood fill and three stroked fonts.
//
// Everything is clipped to the screen; any int is a safe coordinate, length
// or size. Drawing is deterministic, so drawing the same thing again in
// colour 0 erases exactly what was drawn.
#pragma once

namespace vantorel {

// Result codes of graphresult().
enum GraphResult {
    GR_OK = 0,
    GR_NOT_DETECTED = -2,   // no display could be opened
    GR_FILE_NOT_FOUND = -3, // a driver that was not registered
    GR_INVALID_DRIVER = -4, // driver data that is not ours
    GR_NO_LOAD_MEM = -5,
    GR_INVALID_FONT = -13, // font data that is not ours
    GR_ERROR = -11,
};

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// Fonts, directions, justification and styles used by the program.
constexpr int TRIPLEX_FONT = 1;
constexpr int SMALL_FONT = 2;
constexpr int GOTHIC_FONT = 4;
constexpr int HORIZ_DIR = 0;
constexpr int LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2;
constexpr int BOTTOM_TEXT = 0, TOP_TEXT = 2;
constexpr int SOLID_LINE = 0, USERBIT_LINE = 4;
constexpr int NORM_WIDTH = 1, THICK_WIDTH = 3;
// HATCH_FILL is the light hatch: a one-pixel grid on every fourth row and column.
constexpr int EMPTY_FILL = 0, SOLID_FILL = 1, HATCH_FILL = 7;

// Driver and font data that the program registers before opening graphics.
// They live in the program's memory; nothing is read from files.
extern const unsigned char vga_driver_data[];
extern const unsigned char triplex_font_data[];
extern const unsigned char small_font_data[];
extern const unsigned char gothic_font_data[];

// Start-up and mode.
int registerfarbgidriver(const void* driver); // driver number, or a negative code
int registerfarbgifont(const void* font);     // font number, or a negative code
void initgraph(int* driver, int* mode, const char* path);
void closegraph();
int graphresult(); // the last result code; reading it resets it to GR_OK
const char* grapherrormsg(int code);
int getmaxy();

// Colour.
void setpalette(int entry, int value);
int getpalette_entry(int entry); // 6-bit value shown for colour number entry
void setbkcolor(int colour);
void setcolor(int colour);
int getcolor();
void cleardevice();

// Position and lines.
void moveto(int x, int y);
void moverel(int dx, int dy);
int getx();
int gety();
void line(int x1, int y1, int x2, int y2);
void linerel(int dx, int dy);
void lineto(int x, int y);
void setlinestyle(int style, unsigned pattern, int thickness);
void putpixel(int x, int y, int colour);
int getpixel(int x, int y);
void circle(int x, int y, int radius);

// Fill.
void setfillstyle(int pattern, int colour);
void floodfill(int x, int y, int border);

// Text.
void settextstyle(int font, int direction, int size);
void setusercharsize(int mult_x, int div_x, int mult_y, int div_y);
void settextjustify(int horizontal, int vertical);
void outtext(const char* text);
void outtextxy(int x, int y, const char* text);
int textheight(const char* text);
int textwidth(const char* text);

} // namespace vantorel
