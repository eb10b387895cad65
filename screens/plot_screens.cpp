// Result screens 1 to 3 draw the phasor rows of plot_table as arrows at the
// nine positions along the line; screen 4 draws the standing-wave envelope
// from swr_plot.
#include "screens/plot_screens.h"

#include "model/line_state.h"
#include "platform/graphics.h"
#include "screens/polar_pen.h"

namespace vantorel {
namespace {

constexpr int BLUE = 1;
constexpr int RED = 4;
constexpr int LIGHT_GREY = 7;
constexpr int DARK_GREY = 8;
constexpr int WHITE = 15;

constexpr unsigned SOLID_PATTERN = 0xFFFF; // ignored for solid lines
constexpr unsigned ROW_LINE_PATTERN = 0xAAAA;
constexpr unsigned POSITION_LINE_PATTERN = 0x9999;

// Phasor screens: x of positions 0 (generator end) to 8 (the load), an
// eighth of a wavelength apart; y of the three rows; x of the scale labels,
// halfway between neighbouring positions.
constexpr std::int16_t column_x[LINE_POSITIONS] = {110, 170, 230, 290, 350, 410, 470, 530, 590};
constexpr std::int16_t row_y[3] = {100, 200, 340};
constexpr std::int16_t scale_label_x[LINE_POSITIONS - 1] = {140, 200, 260, 320, 380, 440, 500, 560};

constexpr std::int16_t ROW_LINE_LEFT = 110;
constexpr std::int16_t ROW_LINE_RIGHT = 590;
constexpr std::int16_t POSITION_LINE_BOTTOM = 465;
constexpr std::int16_t LABEL_X = 5;
constexpr std::int16_t MARKER_HALF = 5; // half the X marker, and the O marker's radius
constexpr std::int16_t SCALE_BASELINE = 463;
constexpr std::int16_t SCALE_ARROW_REACH = 27; // from a label's centre to an arrow tip

struct PhasorScreen {
    int rows[3];
    const char* labels[3];
    const char* legend[2]; // second line may be null
};

constexpr PhasorScreen PHASOR_SCREENS[3] = {
    {{V_INCIDENT, V_REFLECTED, V_TOTAL},
     {"V incident", "V reflected", "V total"},
     {"O = Zero", nullptr}},
    {{I_INCIDENT, I_REFLECTED, I_TOTAL},
     {"I incident", "I reflected", "I total"},
     {"O = Zero", nullptr}},
    {{V_TOTAL, I_TOTAL, IMPEDANCE}, {"V total", "I total", "Impedance"}, {"X = Open", "O = Short"}},
};

// Standing-wave screen.
constexpr std::int16_t ENVELOPE_LEFT = 80;
constexpr std::int16_t ENVELOPE_RIGHT = ENVELOPE_LEFT + ENVELOPE_SAMPLES - 1; // 559
constexpr std::int16_t AXIS_Y = 330;
constexpr std::int16_t REFERENCE_ABOVE_Y = 274; // the envelope without reflection
constexpr std::int16_t REFERENCE_BELOW_Y = 386;
constexpr std::int16_t TICK_SPACING = 60;
constexpr std::int16_t TICK_HALF = 3;
constexpr std::int16_t REFERENCE_LABEL_X = 75;

// Draws the bottom row's entry at the current position: an X for an infinite
// magnitude, an O for zero, otherwise an arrow.
void draw_bottom_entry(std::int16_t magnitude, std::int16_t angle) {
    int cx = getx();
    int cy = gety();
    if (magnitude >= INFINITE_MAGNITUDE) {
        line(cx - MARKER_HALF, cy - MARKER_HALF, cx + MARKER_HALF, cy + MARKER_HALF);
        line(cx - MARKER_HALF, cy + MARKER_HALF, cx + MARKER_HALF, cy - MARKER_HALF);
    } else if (magnitude == 0) {
        circle(cx, cy, MARKER_HALF);
    } else {
        draw_phasor(angle, magnitude);
    }
}

// The eighth-wavelength scale along the bottom of the phasor screens.
void draw_eighth_scale() {
    setcolor(LIGHT_GREY);
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    int half_h = textheight("1/8") / 2;
    int e = textwidth("1/8") / 2 + 2;
    setlinestyle(SOLID_LINE, SOLID_PATTERN, NORM_WIDTH);
    auto arrow = static_cast<std::int16_t>(SCALE_ARROW_REACH - e);
    for (std::int16_t x : scale_label_x) {
        moveto(x, SCALE_BASELINE);
        outtext("1/8");
        moveto(x - e, SCALE_BASELINE - half_h);
        draw_phasor(180, arrow);
        moveto(x + e, SCALE_BASELINE - half_h);
        draw_phasor(0, arrow);
    }
}

void draw_phasor_screen(const PhasorScreen& s) {
    setcolor(LIGHT_GREY);
    setlinestyle(USERBIT_LINE, ROW_LINE_PATTERN, THICK_WIDTH);
    for (std::int16_t y : row_y) {
        line(ROW_LINE_LEFT, y, ROW_LINE_RIGHT, y);
    }

    setcolor(DARK_GREY);
    setlinestyle(USERBIT_LINE, POSITION_LINE_PATTERN, NORM_WIDTH);
    for (std::int16_t x : column_x) {
        line(x, 0, x, POSITION_LINE_BOTTOM);
    }

    setcolor(WHITE);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    for (int r = 0; r < 3; r++) {
        outtextxy(LABEL_X, row_y[r], s.labels[r]);
    }
    // The legend stands under the bottom row's label.
    int th = textheight(s.legend[0]);
    outtextxy(LABEL_X, row_y[2] + th + 2, s.legend[0]);
    if (s.legend[1] != nullptr) {
        outtextxy(LABEL_X, row_y[2] + 2 * th + 4, s.legend[1]);
    }

    // All three rows of a position are drawn before the next position.
    setcolor(RED);
    setlinestyle(SOLID_LINE, SOLID_PATTERN, THICK_WIDTH);
    for (int k = 0; k < LINE_POSITIONS; k++) {
        for (int r = 0; r < 3; r++) {
            const std::int16_t* row = plot_table[s.rows[r]];
            moveto(column_x[k], row_y[r]);
            if (r < 2) {
                draw_phasor(row[2 * k + 1], row[2 * k]);
            } else {
                draw_bottom_entry(row[2 * k], row[2 * k + 1]);
            }
        }
    }

    draw_eighth_scale();
}

void draw_standing_wave_screen() {
    setlinestyle(SOLID_LINE, SOLID_PATTERN, NORM_WIDTH);
    setcolor(BLUE);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 6);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(SCREEN_WIDTH / 2, textheight("VSWR"), "VSWR");

    // The band: each sample's half-height drawn up and down from the axis.
    setcolor(RED);
    for (int x = ENVELOPE_LEFT; x <= ENVELOPE_RIGHT; x++) {
        int s = swr_plot[x - ENVELOPE_LEFT];
        moveto(x, AXIS_Y);
        linerel(0, -s);
        moveto(x, AXIS_Y);
        linerel(0, s);
    }

    // Axis, ticks and reference lines go on top of the band.
    setcolor(BLUE);
    line(ENVELOPE_LEFT, AXIS_Y, ENVELOPE_RIGHT, AXIS_Y);
    for (int k = 0; k < LINE_POSITIONS; k++) {
        int x = ENVELOPE_LEFT + TICK_SPACING * k;
        for (int y = AXIS_Y - TICK_HALF; y <= AXIS_Y + TICK_HALF; y++) {
            putpixel(x, y, BLUE);
        }
    }
    line(ENVELOPE_LEFT, REFERENCE_ABOVE_Y, ENVELOPE_RIGHT, REFERENCE_ABOVE_Y);
    line(ENVELOPE_LEFT, REFERENCE_BELOW_Y, ENVELOPE_RIGHT, REFERENCE_BELOW_Y);

    settextjustify(RIGHT_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    outtextxy(REFERENCE_LABEL_X, REFERENCE_ABOVE_Y, "Vi+");
    outtextxy(REFERENCE_LABEL_X, REFERENCE_BELOW_Y, "Vi-");
}

} // namespace

void draw_plot_screen(std::int16_t screen_number) {
    cleardevice();
    if (screen_number >= 1 && screen_number <= 3) {
        draw_phasor_screen(PHASOR_SCREENS[screen_number - 1]);
    } else if (screen_number == 4) {
        draw_standing_wave_screen();
    }
}

} // namespace vantorel
