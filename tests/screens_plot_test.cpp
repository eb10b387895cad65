// The four result screens, probed at the pixels that carry their meaning.
#include "hosts/headless/headless.h"
#include "model/analysis.h"
#include "model/line_state.h"
#include "platform/graphics.h"
#include "screens/plot_screens.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace vantorel {
namespace {

constexpr int BLACK = 0, BLUE = 1, RED = 4, LIGHT_GREY = 7, DARK_GREY = 8, WHITE = 15;

constexpr int COLUMN_X[9] = {110, 170, 230, 290, 350, 410, 470, 530, 590};
constexpr int ROW_Y[3] = {100, 200, 340};
constexpr int SCALE_X[8] = {140, 200, 260, 320, 380, 440, 500, 560};

struct Line {
    const char* name;
    std::int16_t kind;
    float real, imag;
};
constexpr Line DEFAULT_LINE = {"default", LOAD_USER, 50, 0};
constexpr Line OPEN_LINE = {"open", LOAD_OPEN, 0, 0};
constexpr Line SHORT_LINE = {"short", LOAD_SHORT, 0, 0};
constexpr Line USER_LINE = {"100+j50", LOAD_USER, 100, 50};
constexpr Line SAMPLE_LINES[] = {DEFAULT_LINE, OPEN_LINE, SHORT_LINE, USER_LINE};

struct ScreenRows {
    int rows[3];
    std::vector<std::string> texts; // row labels, then the legend lines
};
const ScreenRows SCREEN_ROWS[3] = {
    {{V_INCIDENT, V_REFLECTED, V_TOTAL}, {"V incident", "V reflected", "V total", "O = Zero"}},
    {{I_INCIDENT, I_REFLECTED, I_TOTAL}, {"I incident", "I reflected", "I total", "O = Zero"}},
    {{V_TOTAL, I_TOTAL, IMPEDANCE}, {"V total", "I total", "Impedance", "X = Open", "O = Short"}},
};

void analyse(const Line& line) {
    reset_line_state();
    char_impedance = 50;
    load_kind = line.kind;
    load_real = line.real;
    load_imag = line.imag;
    analyse_line();
}

int px(int x, int y) {
    return headless::pixel(x, y);
}

int count(int colour, int x0, int y0, int x1, int y1) {
    return testing::count_colour(colour, x0, y0, x1, y1);
}

// Pixels of one colour inside a box, as a bitmap, for comparing drawings.
std::vector<bool> mask(int colour, int x0, int y0, int x1, int y1) {
    std::vector<bool> m;
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++)
            m.push_back(px(x, y) == colour);
    }
    return m;
}

std::string shot_name(const Line& line, int screen) {
    return std::string("plot_") + line.name + "_screen" + std::to_string(screen);
}

class PlotScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::open_graphics(); }
};

TEST_F(PlotScreenTest, DefaultLineIncidentArrowsTurnByFortyFiveAndReflectionsAreBarbsOnly) {
    analyse(DEFAULT_LINE);
    draw_plot_screen(1);
    // Tips of a 28-pixel arrow at 90, 45, 0, ... 135, 90 degrees, truncated.
    const int tip[9][2] = {{0, -28},  {19, -19}, {28, 0},    {19, 19}, {0, 28},
                           {-19, 19}, {-28, 0},  {-19, -19}, {0, -28}};
    for (int k = 0; k < 9; k++) {
        SCOPED_TRACE(::testing::Message() << "position " << k);
        int x = COLUMN_X[k];
        EXPECT_EQ(px(x + tip[k][0], 100 + tip[k][1]), RED);
        EXPECT_NE(px(x - tip[k][0], 100 - tip[k][1]), RED);

        // Zero-length reflected arrow: two 2-pixel barbs and nothing else.
        int near = count(RED, x - 3, 197, x + 3, 203);
        EXPECT_GT(near, 0);
        EXPECT_EQ(count(RED, x - 29, 150, x + 29, 250), near);

        // The total equals the incident wave: the same red drawing 240 lower.
        EXPECT_EQ(mask(RED, x - 30, 60, x + 30, 140), mask(RED, x - 30, 300, x + 30, 380));
    }
}

TEST_F(PlotScreenTest, EachScreenDrawsItsOwnRowsAtTheirRowLines) {
    // One 40-pixel arrow pointing right at position 4 of a single table row.
    for (int screen = 1; screen <= 3; screen++) {
        for (int r = 0; r < 3; r++) {
            SCOPED_TRACE(::testing::Message() << "screen " << screen << " row " << r);
            reset_line_state();
            plot_table[SCREEN_ROWS[screen - 1].rows[r]][8] = 40;
            draw_plot_screen(static_cast<std::int16_t>(screen));
            for (int other = 0; other < 3; other++) {
                EXPECT_EQ(px(390, ROW_Y[other]) == RED, other == r);
            }
        }
    }
}

TEST_F(PlotScreenTest, BottomRowMarksInfiniteAndZeroButUpperRowsDrawBarbs) {
    analyse(OPEN_LINE);
    draw_plot_screen(3);
    // Open load: impedance infinite at positions 0, 4, 8 and zero at 2 and 6.
    struct Marker {
        int position;
        bool infinite;
    } markers[] = {{0, true}, {2, false}, {4, true}, {6, false}, {8, true}};
    for (const Marker& m : markers) {
        SCOPED_TRACE(::testing::Message() << "position " << m.position);
        int cx = COLUMN_X[m.position];
        int cy = 340;
        // Only the marker, no arrow, however large the magnitude.
        int marker = count(RED, cx - 6, cy - 6, cx + 6, cy + 6);
        EXPECT_GT(marker, 0);
        EXPECT_EQ(count(RED, cx - 29, cy - 29, cx + 29, cy + 29), marker);
        // X: both diagonals reach their corners and cross at the centre.
        // O: a ring of radius 5 around an empty centre.
        int corners[4][2] = {{-5, -5}, {5, 5}, {-5, 5}, {5, -5}};
        for (const auto& c : corners) {
            EXPECT_EQ(px(cx + c[0], cy + c[1]) == RED, m.infinite);
        }
        EXPECT_EQ(px(cx, cy) == RED, m.infinite);
        int ring[4][2] = {{5, 0}, {-5, 0}, {0, 5}, {0, -5}};
        for (const auto& p : ring) {
            EXPECT_EQ(px(cx + p[0], cy + p[1]) == RED, !m.infinite);
        }
    }
    // Zero total voltage (top row, positions 2 and 6) and zero total current
    // (middle row, positions 0, 4 and 8) draw only the barbs of an empty arrow.
    struct Zero {
        int position, y;
    } zeros[] = {{2, 100}, {6, 100}, {0, 200}, {4, 200}, {8, 200}};
    for (const Zero& z : zeros) {
        SCOPED_TRACE(::testing::Message() << "zero at " << z.position << ", " << z.y);
        int cx = COLUMN_X[z.position];
        int barbs = count(RED, cx - 3, z.y - 3, cx + 3, z.y + 3);
        EXPECT_GT(barbs, 0);
        EXPECT_EQ(count(RED, cx - 10, z.y - 10, cx + 10, z.y + 10), barbs);
    }
}

TEST_F(PlotScreenTest, ZeroOnTheBottomRowOfScreensOneAndTwoIsARing) {
    analyse(OPEN_LINE); // total voltage zero at 2 and 6, total current at 0, 4 and 8
    struct Case {
        int screen;
        std::vector<int> zero_positions;
    } cases[] = {{1, {2, 6}}, {2, {0, 4, 8}}};
    for (const Case& c : cases) {
        draw_plot_screen(static_cast<std::int16_t>(c.screen));
        for (int k : c.zero_positions) {
            SCOPED_TRACE(::testing::Message() << "screen " << c.screen << " position " << k);
            EXPECT_NE(px(COLUMN_X[k], 340), RED);
            EXPECT_EQ(px(COLUMN_X[k] + 5, 340), RED);
            EXPECT_EQ(px(COLUMN_X[k], 335), RED);
        }
    }
}

TEST_F(PlotScreenTest, RowLinesAndPositionLinesFormTheGrid) {
    // An all-zero table leaves only barbs and rings on the grid.
    reset_line_state();
    for (int screen = 1; screen <= 3; screen++) {
        SCOPED_TRACE(::testing::Message() << "screen " << screen);
        draw_plot_screen(static_cast<std::int16_t>(screen));
        // Row lines: dotted light grey, 3 pixels thick, from x = 110 to 590.
        for (int y : ROW_Y) {
            EXPECT_EQ(count(LIGHT_GREY, 120, y, 159, y), 20);
            EXPECT_GT(count(LIGHT_GREY, 120, y - 1, 159, y - 1), 0);
            EXPECT_GT(count(LIGHT_GREY, 120, y + 1, 159, y + 1), 0);
            EXPECT_EQ(count(LIGHT_GREY, 0, y - 3, 639, y - 2), 0);
            EXPECT_EQ(count(LIGHT_GREY, 0, y + 2, 639, y + 3), 0);
            EXPECT_EQ(count(LIGHT_GREY, 591, y - 1, 639, y + 1), 0);
            EXPECT_EQ(count(LIGHT_GREY, 0, y - 1, 109, y + 1), 0);
            EXPECT_GT(count(LIGHT_GREY, 580, y - 1, 589, y + 1), 0);
        }
        // Position lines: thin, dash-dotted dark grey, from the top to y = 465.
        int on_columns = 0;
        for (int x : COLUMN_X) {
            EXPECT_GT(count(DARK_GREY, x, 0, x, 3), 0);
            EXPECT_EQ(count(DARK_GREY, x, 384, x, 431), 24);
            EXPECT_GT(count(DARK_GREY, x, 462, x, 465), 0);
            EXPECT_EQ(count(DARK_GREY, x, 466, x, 479), 0);
            on_columns += count(DARK_GREY, x, 0, x, 479);
        }
        EXPECT_EQ(count(DARK_GREY, 0, 0, 639, 479), on_columns);
    }
}

// White pixels of the label column, as points.
std::vector<std::pair<int, int>> white_points() {
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 110; x++) {
            if (px(x, y) == WHITE)
                points.emplace_back(x, y);
        }
    }
    return points;
}

// Whether two drawings share or touch a pixel, diagonals included.
bool touch(const std::vector<std::pair<int, int>>& a, const std::vector<std::pair<int, int>>& b) {
    for (const auto& p : a) {
        for (const auto& q : b) {
            if (std::abs(p.first - q.first) <= 1 && std::abs(p.second - q.second) <= 1)
                return true;
        }
    }
    return false;
}

TEST_F(PlotScreenTest, RowLabelsAndLegendAreTheirTextsAtTheirPlaces) {
    for (const Line& line : SAMPLE_LINES) {
        analyse(line);
        for (int screen = 1; screen <= 3; screen++) {
            SCOPED_TRACE(::testing::Message() << line.name << " screen " << screen);
            draw_plot_screen(static_cast<std::int16_t>(screen));
            testing::snapshot(shot_name(line, screen));
            std::vector<bool> drawn = mask(WHITE, 0, 0, 109, 479);
            EXPECT_EQ(count(WHITE, 0, 0, 4, 479), 0);
            EXPECT_EQ(count(WHITE, 0, 0, 639, 479), count(WHITE, 0, 0, 109, 479));

            // The same texts drawn alone, left-aligned at x = 5 and centred on
            // their rows, the legend one and two text heights under the bottom row.
            const std::vector<std::string>& texts = SCREEN_ROWS[screen - 1].texts;
            setcolor(WHITE);
            settextstyle(SMALL_FONT, HORIZ_DIR, 5);
            settextjustify(LEFT_TEXT, CENTER_TEXT);
            int th = textheight(texts[3].c_str());
            const int text_y[5] = {100, 200, 340, 340 + th + 2, 340 + 2 * th + 4};
            cleardevice();
            for (std::size_t i = 0; i < texts.size(); i++) {
                outtextxy(5, text_y[i], texts[i].c_str());
            }
            EXPECT_TRUE(mask(WHITE, 0, 0, 109, 479) == drawn);

            // The bottom label and the legend lines stay clear of each other.
            std::vector<std::pair<int, int>> previous;
            for (std::size_t i = 2; i < texts.size(); i++) {
                cleardevice();
                outtextxy(5, text_y[i], texts[i].c_str());
                std::vector<std::pair<int, int>> points = white_points();
                EXPECT_FALSE(touch(previous, points)) << texts[i - 1] << " / " << texts[i];
                previous = points;
            }
        }
    }
}

TEST_F(PlotScreenTest, ScaleLabelsStandOnTheScaleLineBetweenTwoArrows) {
    analyse(DEFAULT_LINE);
    draw_plot_screen(1);
    std::vector<std::vector<bool>> labels;
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    int half_h = textheight("1/8") / 2;
    int e = textwidth("1/8") / 2 + 2;
    int arrow_y = 463 - half_h;
    for (int x : SCALE_X) {
        labels.push_back(mask(LIGHT_GREY, x - e + 1, 430, x + e - 1, 479));
    }
    // Below the scale line only the labels may reach (a descending stroke).
    int in_labels = 0;
    for (int x : SCALE_X)
        in_labels += count(LIGHT_GREY, x - e + 1, 464, x + e - 1, 479);
    EXPECT_EQ(count(LIGHT_GREY, 0, 464, 639, 479), in_labels);
    for (int x : SCALE_X) {
        SCOPED_TRACE(::testing::Message() << "label at " << x);
        EXPECT_GT(count(LIGHT_GREY, x - e + 1, 430, x + e - 1, 463), 0);
        // Arrows run from 2 pixels clear of the label to 3 short of the
        // position lines, at the label's mid-height.
        EXPECT_EQ(px(x - e, arrow_y), LIGHT_GREY);
        EXPECT_EQ(px(x + e, arrow_y), LIGHT_GREY);
        EXPECT_EQ(px(x - 27, arrow_y), LIGHT_GREY);
        EXPECT_EQ(px(x + 27, arrow_y), LIGHT_GREY);
        EXPECT_EQ(count(LIGHT_GREY, x - 29, 430, x - 28, 479), 0);
        EXPECT_EQ(count(LIGHT_GREY, x + 28, 430, x + 29, 479), 0);
    }
    // Between its arrows each label is the bare text, centred on x.
    cleardevice();
    setcolor(LIGHT_GREY);
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    for (std::size_t i = 0; i < 8; i++) {
        moveto(SCALE_X[i], 463);
        outtext("1/8");
        EXPECT_TRUE(mask(LIGHT_GREY, SCALE_X[i] - e + 1, 430, SCALE_X[i] + e - 1, 479) == labels[i])
            << "label " << i;
    }
}

TEST_F(PlotScreenTest, BandFollowsTheEnvelopeUnderAxisTicksAndReferenceLines) {
    for (const Line& line : SAMPLE_LINES) {
        SCOPED_TRACE(line.name);
        analyse(line);
        draw_plot_screen(4);
        testing::snapshot(shot_name(line, 4));
        for (int x = 80; x <= 559; x++) {
            int s = swr_plot[x - 80];
            ASSERT_GE(s, 0);
            // Band ends: red or blue where a blue line lies on top, black beyond.
            for (int y : {330 - s, 330 + s}) {
                EXPECT_NE(px(x, y), BLACK) << x << "," << y;
            }
            EXPECT_EQ(px(x, 330 - s - 1) == RED, false) << x;
            EXPECT_EQ(px(x, 330 + s + 1) == RED, false) << x;
            EXPECT_EQ(px(x, 330), BLUE);
            EXPECT_EQ(px(x, 274), BLUE);
            EXPECT_EQ(px(x, 386), BLUE);
        }
        EXPECT_EQ(count(BLUE, 76, 200, 79, 479), 0);
        EXPECT_EQ(count(BLUE, 561, 200, 639, 479), 0);
        EXPECT_EQ(count(RED, 0, 0, 79, 479) + count(RED, 560, 0, 639, 479), 0);
        for (int k = 0; k < 9; k++) {
            int x = 80 + 60 * k;
            EXPECT_EQ(count(BLUE, x, 327, x, 333), 7) << "tick " << k;
            EXPECT_NE(px(x, 326), BLUE);
            EXPECT_NE(px(x, 334), BLUE);
        }
        // No grid, no row labels and no scale.
        EXPECT_EQ(count(LIGHT_GREY, 0, 0, 639, 479) + count(DARK_GREY, 0, 0, 639, 479) +
                      count(WHITE, 0, 0, 639, 479),
                  0);
    }
}

TEST_F(PlotScreenTest, BandWidthForNoReflectionOpenAndShort) {
    analyse(DEFAULT_LINE);
    draw_plot_screen(4);
    for (int x = 80; x <= 559; x++) {
        bool tick = (x - 80) % 60 == 0;
        for (int y = 275; y <= 385; y++) {
            bool blue = y == 330 || (tick && y >= 327 && y <= 333);
            EXPECT_EQ(px(x, y), blue ? BLUE : RED) << x << "," << y;
        }
        EXPECT_EQ(px(x, 273), BLACK);
        EXPECT_EQ(px(x, 387), BLACK);
    }
    EXPECT_EQ(px(560, 330), BLUE); // the ninth tick, one right of the axis end
    EXPECT_EQ(px(561, 330), BLACK);

    struct Case {
        Line line;
        std::vector<int> peaks, nodes;
    } cases[] = {{OPEN_LINE, {559}, {199, 439}}, {SHORT_LINE, {199, 439}, {319, 559}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.name);
        analyse(c.line);
        draw_plot_screen(4);
        for (int x : c.peaks) {
            EXPECT_EQ(px(x, 218), RED);
            EXPECT_EQ(px(x, 442), RED);
            EXPECT_EQ(px(x, 217), BLACK);
            EXPECT_EQ(px(x, 443), BLACK);
        }
        for (int x : c.nodes) {
            EXPECT_EQ(px(x, 330), BLUE);
            EXPECT_EQ(px(x, 329), BLACK);
            EXPECT_EQ(px(x, 331), BLACK);
        }
    }
}

TEST_F(PlotScreenTest, TitleAndReferenceLabelsOfTheStandingWaveScreen) {
    analyse(DEFAULT_LINE);
    draw_plot_screen(4);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 6);
    int th = textheight("VSWR");

    struct Extent {
        int left = 640, right = -1, top = 480, bottom = -1;
    };
    auto blue_extent = [](int x0, int y0, int x1, int y1) {
        Extent e;
        for (int y = y0; y <= y1; y++) {
            for (int x = x0; x <= x1; x++) {
                if (px(x, y) != BLUE)
                    continue;
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
        }
        return e;
    };
    // "VSWR" is centred on x = 320, and its text box on y = th, one text
    // height below the top; the capitals hang from the top of the box.
    Extent title = blue_extent(80, 0, 639, 273);
    ASSERT_GE(title.right, 0);
    EXPECT_NEAR((title.left + title.right) / 2.0, 320, 2);
    int box_top = th - (th + 1) / 2;
    EXPECT_NEAR(title.top, box_top, 2);
    EXPECT_LE(title.bottom, th + th / 2);
    EXPECT_GT(title.top, 0);
    EXPECT_LT(title.bottom, 218); // clear of the highest band

    // "Vi+" and "Vi-" end at x = 75, their text boxes centred on their
    // reference lines.
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    int label_th = textheight("Vi+");
    for (int y : {274, 386}) {
        SCOPED_TRACE(y);
        Extent label = blue_extent(0, y - 40, 79, y + 40);
        ASSERT_GE(label.right, 0);
        EXPECT_LE(label.right, 75);
        EXPECT_GE(label.right, 72);
        int label_box_top = y - (label_th + 1) / 2;
        EXPECT_NEAR(label.top, label_box_top, 2);
        EXPECT_LE(label.bottom, y + label_th / 2);
    }
}

// Pixel for pixel, the standing-wave screen's "Vi+" and "Vi-" are their
// texts alone, right-aligned at x = 75 and centred on their reference lines.
TEST_F(PlotScreenTest, ReferenceLabelsAreTheirTextsAtTheirPlaces) {
    analyse(DEFAULT_LINE);
    draw_plot_screen(4);
    const std::vector<bool> drawn = mask(BLUE, 0, 0, 79, 479);
    cleardevice();
    setcolor(BLUE);
    settextjustify(RIGHT_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    outtextxy(75, 274, "Vi+");
    outtextxy(75, 386, "Vi-");
    EXPECT_TRUE(mask(BLUE, 0, 0, 79, 479) == drawn);
}

TEST_F(PlotScreenTest, OtherScreenNumbersLeaveTheScreenCleared) {
    analyse(OPEN_LINE);
    for (int n : {0, 5, -1, 32767, -32768}) {
        SCOPED_TRACE(n);
        draw_plot_screen(3);
        ASSERT_GT(count(RED, 0, 0, 639, 479), 0);
        draw_plot_screen(static_cast<std::int16_t>(n));
        EXPECT_EQ(count(BLACK, 0, 0, 639, 479), 640 * 480);
    }
}

} // namespace
} // namespace vantorel
