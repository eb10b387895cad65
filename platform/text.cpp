// Stroked text: the three embedded Hershey fonts, scaled, justified and drawn
// as one-pixel strokes in the current colour.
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

// Layout of the font data made by platform/fonts/embed_font.cmake.
constexpr int MAGIC_SIZE = 4;
constexpr unsigned char MAGIC[MAGIC_SIZE] = {'V', 'T', 'F', 'N'};
constexpr int FONT_NUMBER_AT = 4;
constexpr int FIRST_CHAR_AT = 5;
constexpr int GLYPH_COUNT_AT = 6;
constexpr int CAP_TOP_AT = 7;
constexpr int BASELINE_AT = 8;
constexpr int HEADER_SIZE = 10;
constexpr int ORIGIN = 'R';      // coordinate bytes hold the value plus this
constexpr unsigned PEN_UP = ' '; // an x byte that lifts the pen

// setusercharsize clamps its factors to this, which keeps every glyph
// within a few ten thousand pixels and every product well inside 64 bits.
constexpr std::int64_t MAX_USER_FACTOR = 100;

constexpr int MIN_SIZE = 1, MAX_SIZE = 10;
constexpr int BASE_SIZE = 4; // the size setusercharsize scales from

// How a font is drawn at each size (index 1 to 10): the height of its
// capitals in pixels, and its horizontal scale in percent of the vertical.
// The Small font is drawn narrower from size 5 up, so that the question lines
// and row labels fit; at size 4 and below it keeps its full width so that
// its strokes stay apart.
struct FontMetrics {
    const unsigned char* data;
    int cap_pixels[MAX_SIZE + 1];
    int width_percent[MAX_SIZE + 1];
};

const FontMetrics TRIPLEX = {
    triplex_font_data,
    {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50},
    {0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
};
const FontMetrics SMALL = {
    small_font_data,
    {0, 6, 7, 8, 10, 12, 15, 18, 22, 25, 29},
    {0, 100, 100, 100, 100, 90, 90, 90, 90, 90, 90},
};
const FontMetrics GOTHIC = {
    gothic_font_data,
    {0, 6, 12, 18, 24, 30, 36, 42, 48, 54, 60},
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

int cap_units(const FontMetrics& font) {
    return font.data[BASELINE_AT] - font.data[CAP_TOP_AT];
}

Scale current_scale(const FontMetrics& font) {
    const TextSettings& t = screen.text;
    std::int64_t units = cap_units(font);
    if (t.user_scale) {
        std::int64_t cap = font.cap_pixels[BASE_SIZE];
        return {cap * font.width_percent[BASE_SIZE] * t.mult_x, units * 100 * t.div_x,
                cap * t.mult_y, units * t.div_y};
    }
    int size = t.size < MIN_SIZE ? MIN_SIZE : (t.size > MAX_SIZE ? MAX_SIZE : t.size);
    std::int64_t cap = font.cap_pixels[size];
    return {cap * font.width_percent[size], units * 100, cap, units};
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// units * num / den to the nearest whole number, halves rounded up.
std::int64_t scaled(std::int64_t units, std::int64_t num, std::int64_t den) {
    return floor_div(2 * units * num + den, 2 * den);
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

// Draws one glyph with its left edge at pen_x, standing on baseline.
void draw_glyph(const unsigned char* glyph, std::int64_t pen_x, std::int64_t baseline,
                int base_units, const Scale& s, int colour) {
    int left = glyph[0];
    int points = glyph[2];
    const unsigned char* p = glyph + 3;
    auto px = [&](int i) { return pen_x + scaled(p[2 * i] - left, s.num_x, s.den_x); };
    auto py = [&](int i) { return baseline + scaled(p[2 * i + 1] - base_units, s.num_y, s.den_y); };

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
    std::int64_t cap = scaled(cap_units(font), s.num_y, s.den_y);

    std::int64_t pen_x = x;
    if (screen.text.horizontal == CENTER_TEXT) {
        pen_x -= floor_div(width_of(font, s, text), 2);
    } else if (screen.text.horizontal == RIGHT_TEXT) {
        pen_x -= width_of(font, s, text);
    }
    std::int64_t baseline = y;
    if (screen.text.vertical == 1) {
        baseline += floor_div(cap, 2);
    } else if (screen.text.vertical == TOP_TEXT) {
        baseline += cap;
    }

    int base_units = font.data[BASELINE_AT];
    for (const char* c = text; *c != '\0'; c++) {
        const unsigned char* glyph = glyph_of(font.data, *c);
        if (glyph == nullptr)
            continue;
        draw_glyph(glyph, pen_x, baseline, base_units, s, screen.colour);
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
    Scale s = current_scale(font);
    return clamp_to_int(scaled(cap_units(font), s.num_y, s.den_y));
}

int textwidth(const char* text) {
    if (text == nullptr)
        return 0;
    const FontMetrics& font = current_font();
    return clamp_to_int(width_of(font, current_scale(font), text));
}

} // namespace vantorel
