// Stroked text: the three embedded Hershey fonts, scaled, justified and drawn
// as one-pixel strokes in the current colour.
//
// Text is placed and measured by its text box, which runs from the top of the
// capitals to the bottom of the descenders; no glyph reaches outside it.
// textheight is the box's height, and vertical justification puts the box's
// bottom, middle or top on y.
//
// A glyph's points are scaled to whole pixels relative to the pen, and the
// pen moves by whole-pixel advances. So a text drawn in one call lands on the
// same pixels as its characters drawn one by one with outtext, and drawing a
// text again in colour 0 erases exactly what it drew.
#include "platform/graphics.h"
#include "platform/screen_state.h"

#include <climits>
#include <cstdint>
#include <initializer_list>

namespace vantorel {

namespace {

// Layout of the font data made by platform/fonts/embed_font.cmake: four
// bytes "VTFN", then these. Coordinate bytes hold the value plus 'R'; only
// their differences are used, so the offset cancels.
constexpr int FONT_NUMBER_AT = 4;
constexpr int FIRST_CHAR_AT = 5;
constexpr int GLYPH_COUNT_AT = 6;
constexpr int BOX_TOP_AT = 7;    // the capitals' top
constexpr int BOX_BOTTOM_AT = 9; // the descenders' bottom
constexpr int HEADER_SIZE = 10;
constexpr unsigned PEN_UP = ' '; // an x byte that lifts the pen

// setusercharsize clamps its factors to this, which keeps every glyph
// within a few ten thousand pixels and every product well inside 64 bits.
constexpr std::int64_t MAX_USER_FACTOR = 100;

constexpr int MIN_SIZE = 1, MAX_SIZE = 10;
constexpr int BASE_SIZE = 4; // the size setusercharsize scales from

// How a font is drawn at each size (index 1 to 10): the height of its text
// box in tenths of a pixel (textheight is that, rounded), and its horizontal
// scale in percent of the vertical.
// Two layouts bound the Small font: the page hint in size 4, centred at
// 481 - textheight, stays under the scale labels only with a box of at most
// 11 pixels, and the title's lines in size 8 stay inside the ring only with
// one of at most 27. Tenths let those boxes carry capitals of 9 and 21
// pixels. Size 4 is drawn wider than high so that its strokes stay apart;
// from size 5 up the font is drawn narrower, so that the question lines and
// row labels fit.
struct FontMetrics {
    const unsigned char* data;
    int box_tenths[MAX_SIZE + 1];
    int width_percent[MAX_SIZE + 1];
};

const FontMetrics TRIPLEX = {
    triplex_font_data,
    {0, 67, 133, 200, 267, 333, 400, 467, 533, 600, 667},
    {0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
};
const FontMetrics SMALL = {
    small_font_data,
    {0, 70, 80, 100, 114, 160, 200, 240, 274, 330, 390},
    {0, 100, 100, 100, 115, 90, 90, 90, 90, 90, 90},
};
const FontMetrics GOTHIC = {
    gothic_font_data,
    {0, 80, 160, 240, 320, 400, 480, 560, 640, 720, 800},
    {0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
};

// Glyph units to pixels: pixels = units * num / den, rounded.
struct Scale {
    std::int64_t num_x, den_x, num_y, den_y;
};

const FontMetrics* metrics_of(int font) {
    switch (font) {
    case TRIPLEX_FONT:
        return &TRIPLEX;
    case SMALL_FONT:
        return &SMALL;
    case GOTHIC_FONT:
        return &GOTHIC;
    default:
        return nullptr;
    }
}

// The font that text is drawn in: the selected one if it was registered,
// otherwise the Small font, so text never depends on a missing font.
const FontMetrics& current_font() {
    int font = screen.text.font;
    const FontMetrics* m = metrics_of(font);
    if (m == nullptr || (screen.registered_fonts & (1u << font)) == 0)
        return SMALL;
    return *m;
}

int box_units(const FontMetrics& font) {
    return font.data[BOX_BOTTOM_AT] - font.data[BOX_TOP_AT];
}

Scale current_scale(const FontMetrics& font) {
    const TextSettings& t = screen.text;
    std::int64_t units = box_units(font);
    if (t.user_scale) {
        std::int64_t box = font.box_tenths[BASE_SIZE];
        return {box * font.width_percent[BASE_SIZE] * t.mult_x, units * 1000 * t.div_x,
                box * t.mult_y, units * 10 * t.div_y};
    }
    int size = t.size < MIN_SIZE ? MIN_SIZE : (t.size > MAX_SIZE ? MAX_SIZE : t.size);
    std::int64_t box = font.box_tenths[size];
    return {box * font.width_percent[size], units * 1000, box, units * 10};
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// units * num / den to the nearest whole number, halves rounded up.
std::int64_t scaled(std::int64_t units, std::int64_t num, std::int64_t den) {
    return floor_div(2 * units * num + den, 2 * den);
}

std::int64_t box_height(const FontMetrics& font, const Scale& s) {
    return scaled(box_units(font), s.num_y, s.den_y);
}

int clamp_to_int(std::int64_t v) {
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// The glyph record of a character, or nullptr for one the font lacks.
const unsigned char* glyph_of(const unsigned char* data, char c) {
    int code = static_cast<unsigned char>(c);
    int index = code - data[FIRST_CHAR_AT];
    if (index < 0 || index >= data[GLYPH_COUNT_AT])
        return nullptr;
    const unsigned char* at = data + HEADER_SIZE + 2 * index;
    return data + (at[0] | (at[1] << 8));
}

std::int64_t advance_of(const unsigned char* glyph, const Scale& s) {
    if (glyph == nullptr)
        return 0;
    return scaled(glyph[1] - glyph[0], s.num_x, s.den_x);
}

std::int64_t width_of(const FontMetrics& font, const Scale& s, const char* text) {
    std::int64_t width = 0;
    for (const char* c = text; *c != '\0'; c++)
        width += advance_of(glyph_of(font.data, *c), s);
    return width;
}

// A solid one-pixel line; plot() clips it to the screen.
void stroke(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int colour) {
    std::int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
    std::int64_t dy = y1 > y0 ? y0 - y1 : y1 - y0; // minus the height
    int step_x = x0 < x1 ? 1 : -1;
    int step_y = y0 < y1 ? 1 : -1;
    std::int64_t err = dx + dy;
    for (;;) {
        plot(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            return;
        std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += step_x;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += step_y;
        }
    }
}

// Draws one glyph with its left edge at pen_x and its text box's top at top.
void draw_glyph(const unsigned char* glyph, std::int64_t pen_x, std::int64_t top, int top_units,
                const Scale& s, int colour) {
    int left = glyph[0];
    int points = glyph[2];
    const unsigned char* p = glyph + 3;
    auto px = [&](int i) { return pen_x + scaled(p[2 * i] - left, s.num_x, s.den_x); };
    auto py = [&](int i) { return top + scaled(p[2 * i + 1] - top_units, s.num_y, s.den_y); };

    // Skip glyphs that lie wholly off the screen: they draw nothing, and at
    // far-away positions their strokes would be long to walk.
    std::int64_t x_min = INT64_MAX, x_max = INT64_MIN, y_min = INT64_MAX, y_max = INT64_MIN;
    for (int i = 0; i < points; i++) {
        if (p[2 * i] == PEN_UP)
            continue;
        std::int64_t x = px(i), y = py(i);
        if (x < x_min)
            x_min = x;
        if (x > x_max)
            x_max = x;
        if (y < y_min)
            y_min = y;
        if (y > y_max)
            y_max = y;
    }
    if (x_max < 0 || x_min >= SCREEN_WIDTH || y_max < 0 || y_min >= SCREEN_HEIGHT)
        return;

    bool pen_down = false;
    std::int64_t last_x = 0, last_y = 0;
    for (int i = 0; i < points; i++) {
        if (p[2 * i] == PEN_UP) {
            pen_down = false;
            continue;
        }
        std::int64_t x = px(i), y = py(i);
        if (pen_down) {
            stroke(last_x, last_y, x, y, colour);
        } else if (i + 1 >= points || p[2 * (i + 1)] == PEN_UP) {
            plot(x, y, colour); // a stroke of a single point
        }
        last_x = x;
        last_y = y;
        pen_down = true;
    }
}

// Draws text placed at (x, y) by the justification in force.
void draw_text(std::int64_t x, std::int64_t y, const char* text) {
    const FontMetrics& font = current_font();
    Scale s = current_scale(font);
    std::int64_t height = box_height(font, s);

    std::int64_t pen_x = x;
    if (screen.text.horizontal == CENTER_TEXT) {
        pen_x -= floor_div(width_of(font, s, text), 2);
    } else if (screen.text.horizontal == RIGHT_TEXT) {
        pen_x -= width_of(font, s, text);
    }
    std::int64_t top = y; // TOP_TEXT
    if (screen.text.vertical == BOTTOM_TEXT) {
        top -= height;
    } else if (screen.text.vertical == 1) {
        top -= height - floor_div(height, 2);
    }

    int top_units = font.data[BOX_TOP_AT];
    for (const char* c = text; *c != '\0'; c++) {
        const unsigned char* glyph = glyph_of(font.data, *c);
        if (glyph == nullptr)
            continue;
        draw_glyph(glyph, pen_x, top, top_units, s, screen.colour);
        pen_x += advance_of(glyph, s);
    }
}

bool has_header(const unsigned char* data, const unsigned char* ours) {
    // Compare byte by byte and stop at the first difference, so that data
    // shorter than a header is not read past its end when it differs early.
    for (int i = 0; i < HEADER_SIZE; i++) {
        if (data[i] != ours[i])
            return false;
    }
    return true;
}

} // namespace

int registerfarbgifont(const void* font) {
    if (int fault = host_registration_fault(); fault != 0) {
        screen.result = fault;
        return fault;
    }
    const auto* data = static_cast<const unsigned char*>(font);
    if (data != nullptr) {
        for (const FontMetrics* m : {&TRIPLEX, &SMALL, &GOTHIC}) {
            if (has_header(data, m->data)) {
                int number = m->data[FONT_NUMBER_AT];
                screen.registered_fonts |= 1u << number;
                return number;
            }
        }
    }
    screen.result = GR_INVALID_FONT;
    return GR_INVALID_FONT;
}

void settextstyle(int font, int direction, int size) {
    screen.text.font = font;
    screen.text.direction = direction;
    if (size <= 0) {
        // Size 0 keeps the user scale of setusercharsize.
        screen.text.size = 0;
        screen.text.user_scale = true;
        return;
    }
    screen.text.size = size > MAX_SIZE ? MAX_SIZE : size;
    screen.text.user_scale = false;
}

void setusercharsize(int mult_x, int div_x, int mult_y, int div_y) {
    // A factor that is not positive has no meaning; the call then changes nothing.
    if (mult_x <= 0 || div_x <= 0 || mult_y <= 0 || div_y <= 0)
        return;
    if (static_cast<std::int64_t>(mult_x) > MAX_USER_FACTOR * div_x) {
        mult_x = MAX_USER_FACTOR;
        div_x = 1;
    }
    if (static_cast<std::int64_t>(mult_y) > MAX_USER_FACTOR * div_y) {
        mult_y = MAX_USER_FACTOR;
        div_y = 1;
    }
    screen.text.mult_x = mult_x;
    screen.text.div_x = div_x;
    screen.text.mult_y = mult_y;
    screen.text.div_y = div_y;
    screen.text.user_scale = true;
    screen.text.size = 0;
}

void settextjustify(int horizontal, int vertical) {
    if (horizontal >= LEFT_TEXT && horizontal <= RIGHT_TEXT)
        screen.text.horizontal = horizontal;
    if (vertical >= BOTTOM_TEXT && vertical <= TOP_TEXT)
        screen.text.vertical = vertical;
}

void outtext(const char* text) {
    if (text == nullptr)
        return;
    draw_text(screen.x, screen.y, text);
    if (screen.text.horizontal == LEFT_TEXT) {
        screen.x = clamp_to_int(static_cast<std::int64_t>(screen.x) + textwidth(text));
    }
}

void outtextxy(int x, int y, const char* text) {
    if (text == nullptr)
        return;
    draw_text(x, y, text);
}

int textheight(const char* /*text*/) {
    const FontMetrics& font = current_font();
    return clamp_to_int(box_height(font, current_scale(font)));
}

int textwidth(const char* text) {
    if (text == nullptr)
        return 0;
    const FontMetrics& font = current_font();
    return clamp_to_int(width_of(font, current_scale(font), text));
}

} // namespace vantorel
