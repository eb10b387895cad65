// Stroked text: font registration, styles, justification, the current
// position, erasing, and whether the screens' texts fit where they are placed.
#include "platform/graphics.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace vantorel {
namespace {

// The smallest rectangle holding every pixel that is not colour 0.
struct Box {
    // The edges start inverted, so the first lit pixel replaces all four and a blank screen leaves
    // x1 < x0, which is what empty() tests.
    int x0 = SCREEN_WIDTH, y0 = SCREEN_HEIGHT, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0; }
    // Both edges belong to the box: x0 = 10 and x1 = 12 make a width of 3. On an empty box the
    // result is negative, so check empty() first where that matters.
    int width() const { return x1 - x0 + 1; }
};

// Scans the screen as it stands, so whatever was drawn earlier counts too. Text drawn in colour 0
// on a blank screen gives an empty box.
Box ink() {
    Box b;
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            if (headless::pixel(x, y) == 0)
                continue;
            if (x < b.x0)
                b.x0 = x;
            if (x > b.x1)
                b.x1 = x;
            if (y < b.y0)
                b.y0 = y;
            if (y > b.y1)
                b.y1 = y;
        }
    }
    return b;
}

// Which pixels are not colour 0, to tell whether two texts touch.
using Ink = std::vector<bool>;

// Stores one flag per pixel, row after row, at index y * SCREEN_WIDTH + x. touch() reads its
// arguments with the same formula, so the two must change together.
Ink lit() {
    Ink on(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        for (int x = 0; x < SCREEN_WIDTH; x++)
            on[y * SCREEN_WIDTH + x] = headless::pixel(x, y) != 0;
    }
    return on;
}

// Whether two drawings share a pixel or lie side by side, diagonals included.
bool touch(const Ink& a, const Ink& b) {
    // For each lit pixel of a, looks at the 3 by 3 block around it in b, cut off at the screen's
    // edges. Both arguments must be full-size results of lit(): a default Ink has no elements to
    // index, which is why the loops below compare only from their second line on.
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            if (!a[y * SCREEN_WIDTH + x])
                continue;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, SCREEN_HEIGHT - 1); ny++) {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, SCREEN_WIDTH - 1); nx++) {
                    if (b[ny * SCREEN_WIDTH + nx])
                        return true;
                }
            }
        }
    }
    return false;
}

// An empty box counts as nothing, so a caller can start from a default Box and add to it in a
// loop.
Box unite(Box a, Box b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Subtracts the pixels of colour 0 from the whole screen. The corners 639 and 479 are inclusive
// and have to match SCREEN_WIDTH and SCREEN_HEIGHT.
int lit_pixels() {
    return SCREEN_WIDTH * SCREEN_HEIGHT - testing::count_colour(0, 0, 0, 639, 479);
}

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::open_graphics(); }

    // Clears the screen but keeps the text settings.
    static void clear() {
        // Going through putpixel leaves font, size, justification, colour and the current position
        // alone, so a test can set its style once and measure many texts.
        for (int y = 0; y < SCREEN_HEIGHT; y++) {
            for (int x = 0; x < SCREEN_WIDTH; x++)
                putpixel(x, y, 0);
        }
    }

    // Draws text alone at (x, y) and returns its ink; the screen keeps it.
    static Box draw_alone(int x, int y, const char* text, int colour = 15) {
        // The box describes this text only because the screen is cleared first; anything worth
        // keeping must be saved with lit() or ink() before the next call. The colour stays set
        // afterwards, and several tests go on drawing with it.
        clear();
        setcolor(colour);
        outtextxy(x, y, text);
        return ink();
    }
};

struct Style {
    int font, size;
};
const Style EVERY_FONT[] = {{TRIPLEX_FONT, 6}, {SMALL_FONT, 4}, {SMALL_FONT, 6}, {GOTHIC_FONT, 8}};

TEST(TextRegistrationTest, OurFontsRegisterUnderTheirNumbers) {
    headless::reset();
    EXPECT_EQ(registerfarbgifont(triplex_font_data), TRIPLEX_FONT);
    EXPECT_EQ(registerfarbgifont(small_font_data), SMALL_FONT);
    EXPECT_EQ(registerfarbgifont(gothic_font_data), GOTHIC_FONT);
    EXPECT_EQ(graphresult(), GR_OK);
}

TEST(TextRegistrationTest, ForeignDataIsAnInvalidFont) {
    headless::reset();
    // Discards any result still pending, so that the first check in the loop sees only what its
    // own registration left.
    graphresult();
    unsigned char wrong_number[16];
    std::memcpy(wrong_number, small_font_data, sizeof wrong_number);
    // The copied header stays intact except for this byte, so the refusal must come from the font
    // number and not from the rest of the header.
    wrong_number[4] = 3; // a font number we do not have
    const unsigned char truncated[] = {'V', 'T', 'X'};
    const void* foreign[] = {nullptr, vga_driver_data, wrong_number, truncated};
    for (const void* data : foreign) {
        EXPECT_EQ(registerfarbgifont(data), GR_INVALID_FONT);
        EXPECT_EQ(graphresult(), GR_INVALID_FONT);
        EXPECT_EQ(graphresult(), GR_OK) << "reading the result resets it";
    }
}

TEST(TextRegistrationTest, AHostFaultFailsRegistrationWithItsCode) {
    headless::Options options;
    // The data is valid, so the injected fault alone decides the outcome. Its code must come back
    // both as the return value and through graphresult().
    options.registration_fault = GR_NO_LOAD_MEM;
    headless::reset(options);
    EXPECT_EQ(registerfarbgifont(triplex_font_data), GR_NO_LOAD_MEM);
    EXPECT_EQ(graphresult(), GR_NO_LOAD_MEM);
}

// Without registered fonts, and before any font is chosen, text comes out in
// the Small font rather than not at all.
TEST(TextRegistrationTest, UnregisteredOrUnchosenFontsDrawInTheSmallFont) {
    headless::open_graphics();
    // Small at size 4 is the yardstick: the second half of the test must get these same measures
    // without registering or choosing that font.
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    int small_width = textwidth("Stand By");
    int small_height = textheight("Stand By");

    headless::reset();
    // Only the driver is registered this time, which is enough for initgraph to succeed. From here
    // on, text has no registered font to use.
    registerfarbgidriver(vga_driver_data);
    int driver = 0, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), GR_OK);
    EXPECT_EQ(textwidth("Stand By"), small_width) << "no font chosen yet";
    outtextxy(100, 100, "Stand By");
    EXPECT_GT(lit_pixels(), 0);
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 4);
    EXPECT_EQ(textwidth("Stand By"), small_width) << "Gothic was never registered";
    EXPECT_EQ(textheight("Stand By"), small_height);
    settextstyle(7, HORIZ_DIR, 4); // no such font
    EXPECT_EQ(textwidth("Stand By"), small_width);
}

// The text box runs from the capitals' top to the descenders' bottom:
// bottom-justified, H hangs from y - h and stands above y, and the tails of
// g, p and y end on y.
TEST_F(TextTest, HeightIsTheTextBoxWhateverTheText) {
    for (Style style : EVERY_FONT) {
        settextstyle(style.font, HORIZ_DIR, style.size);
        int h = textheight("HELP");
        EXPECT_GT(h, 0);
        // Height depends on font and size alone, so the empty string is as tall as a text with
        // tails or brackets. Callers rely on this when they space lines by textheight of some
        // arbitrary word.
        for (const char* text : {"", "H", "gjpqy", "...", "(Space - Next Screen)", "1/8"}) {
            EXPECT_EQ(textheight(text), h) << style.font << "/" << style.size << " " << text;
        }
        settextjustify(LEFT_TEXT, BOTTOM_TEXT);
        Box capital = draw_alone(100, 300, "H");
        // With h = 24 the top of H must be exactly row 276, and its foot must lie strictly between
        // rows 288 and 297, which leaves room below it for the descenders.
        EXPECT_EQ(capital.y0, 300 - h) << "font " << style.font;
        EXPECT_LT(capital.y1, 300 - h / 8) << "font " << style.font;
        EXPECT_GT(capital.y1, 300 - h / 2) << "font " << style.font;
        for (const char* tail : {"g", "p", "y"}) {
            Box box = draw_alone(100, 300, tail);
            EXPECT_EQ(box.y1, 300) << "font " << style.font << " " << tail;
        }
    }
}

// Brackets, slashes, bars and dots that the source fonts draw above the
// capitals or below the descenders are kept inside the box, so a text's box
// holds all of its ink.
TEST_F(TextTest, EveryGlyphStaysInsideTheTextBox) {
    // A user value of 0 keeps the plain size; any other value is a scale in sevenths, so 27 means
    // 27/7 in both directions.
    struct Case {
        int font, size, user;
    } cases[] = {{SMALL_FONT, 4, 0},  {SMALL_FONT, 5, 0},   {SMALL_FONT, 6, 0},
                 {SMALL_FONT, 8, 0},  {TRIPLEX_FONT, 6, 0}, {TRIPLEX_FONT, 1, 27},
                 {GOTHIC_FONT, 7, 0}, {GOTHIC_FONT, 8, 0}};
    settextjustify(LEFT_TEXT, TOP_TEXT);
    for (Case c : cases) {
        settextstyle(c.font, HORIZ_DIR, c.size);
        if (c.user != 0)
            setusercharsize(c.user, 7, c.user, 7);
        int h = textheight("H");
        // All printable characters, as many to a text as fit on the screen.
        std::string chunk;
        // The loop runs one step past '~' so that the last chunk is drawn as well. In that step
        // the range test fails first, and the character after '~' only starts a chunk that is
        // never drawn.
        for (int code = '!'; code <= '~' + 1; code++) {
            char ch = static_cast<char>(code);
            // A chunk stays under 600 pixels because it is drawn from x = 20: ink clipped at the
            // right edge could hide a glyph that leaves the box. The character that no longer fits
            // starts the next chunk.
            if (code <= '~' && textwidth((chunk + ch).c_str()) < 600) {
                chunk += ch;
                continue;
            }
            Box box = draw_alone(20, 100, chunk.c_str());
            EXPECT_GE(box.y0, 100) << c.font << "/" << c.size << " " << chunk;
            // The box covers rows 100 to 100 + h inclusive, so ink on the row 100 + h is still
            // inside.
            EXPECT_LE(box.y1, 100 + h) << c.font << "/" << c.size << " " << chunk;
            EXPECT_LE(box.x1, 639) << "the test sees all of it";
            chunk = std::string(1, ch);
        }
        // The brackets reach from the top of the box to its bottom.
        Box brackets = draw_alone(200, 100, "()[]{}|");
        EXPECT_EQ(brackets.y0, 100) << c.font << "/" << c.size;
        EXPECT_EQ(brackets.y1, 100 + h) << c.font << "/" << c.size;
    }
}

// The Small font's hyphen is a minus in "-32767" and a hyphen in "O - open":
// narrower than a digit, with its stroke between the digits' top and bottom.
TEST_F(TextTest, SmallHyphenIsNarrowerThanADigit) {
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    for (int size : {4, 5, 6}) {
        settextstyle(SMALL_FONT, HORIZ_DIR, size);
        EXPECT_LT(textwidth("-"), textwidth("0")) << "size " << size;
        Box digit = draw_alone(100, 300, "0");
        Box hyphen = draw_alone(100, 300, "-");
        EXPECT_LT(hyphen.width(), digit.width()) << "size " << size;
        EXPECT_GT(hyphen.width(), digit.width() / 3) << "size " << size;
        // The stroke must be exactly one row thick. The two checks after it keep that row more
        // than 2 pixels away from the digit's top and bottom.
        EXPECT_EQ(hyphen.y0, hyphen.y1) << "size " << size;
        EXPECT_GT(hyphen.y0, digit.y0 + 2) << "size " << size;
        EXPECT_LT(hyphen.y0, digit.y1 - 2) << "size " << size;
    }
}

TEST_F(TextTest, SizesGrowAndTheUserScaleIsRelativeToSizeFour) {
    for (int font : {TRIPLEX_FONT, SMALL_FONT, GOTHIC_FONT}) {
        int last_height = 0, last_width = 0;
        // Both measures must grow strictly at every step from 1 to 10; two neighbouring sizes that
        // round to the same height would fail.
        for (int size = 1; size <= 10; size++) {
            settextstyle(font, HORIZ_DIR, size);
            EXPECT_GT(textheight("H"), last_height) << font << "/" << size;
            EXPECT_GT(textwidth("Restart?"), last_width) << font << "/" << size;
            last_height = textheight("H");
            last_width = textwidth("Restart?");
        }
        settextstyle(font, HORIZ_DIR, 4);
        int h4 = textheight("H"), w4 = textwidth("Restart?");
        // A scale of 1/1 in both directions must reproduce size 4 exactly, since the user scale
        // multiplies that size and not the one last chosen.
        setusercharsize(1, 1, 1, 1);
        EXPECT_EQ(textheight("H"), h4);
        EXPECT_EQ(textwidth("Restart?"), w4);
        // The first pair of arguments scales the width and the second the height, here to 3 and 2
        // times. Unequal factors would expose a mix-up of the two.
        setusercharsize(3, 1, 2, 1);
        EXPECT_NEAR(textheight("H"), 2 * h4, 1) << "the box of size 4 has a fraction";
        // The tolerance of 8 allows one pixel for each of the eight characters in "Restart?".
        EXPECT_NEAR(textwidth("Restart?"), 3 * w4, 8) << "advances are rounded one by one";
        settextstyle(font, HORIZ_DIR, 4);
        EXPECT_EQ(textheight("H"), h4) << "a size cancels the user scale";
    }
}

TEST_F(TextTest, TheUserScaleTakesEffectAtOnceAndReplacesTheSize) {
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 1);
    int h1 = textheight("H");
    // No settextstyle follows, so the scale must work at once. 27/7 is nearly 3.9 times size 4,
    // and it replaces size 1 instead of multiplying it.
    setusercharsize(27, 7, 27, 7);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    EXPECT_GT(textheight("H"), 10 * h1);
    moveto(320, 200);
    outtext("Stand By");
    // Checks that the strokes grew along with the reported measures. The tenth left over allows
    // for blank space at the two ends of the text.
    EXPECT_GT(ink().width(), textwidth("Stand By") * 9 / 10);
    // Settings that make no sense change nothing.
    int h = textheight("H");
    // The three calls put a zero multiplier, a zero divisor and a negative multiplier in turn
    // among otherwise valid values. Each must be ignored as a whole, or the height checked below
    // would change.
    setusercharsize(0, 7, 27, 7);
    setusercharsize(27, 0, 27, 7);
    setusercharsize(27, 7, -1, 7);
    EXPECT_EQ(textheight("H"), h);
}

// Horizontal: left starts at x, centre is centred on x, right ends at x.
// Vertical: bottom puts the box's bottom on y, centre its middle and top its
// top. "HpH" has no overhang and fills the box from top to bottom, so its ink
// shows the placement.
TEST_F(TextTest, JustificationPlacesTheTextAroundThePoint) {
    for (Style style : EVERY_FONT) {
        settextstyle(style.font, HORIZ_DIR, style.size);
        int w = textwidth("HpH");
        int h = textheight("HpH");
        for (int horizontal : {LEFT_TEXT, CENTER_TEXT, RIGHT_TEXT}) {
            for (int vertical : {BOTTOM_TEXT, CENTER_TEXT, TOP_TEXT}) {
                settextjustify(horizontal, vertical);
                Box box = draw_alone(320, 240, "HpH");
                std::string where = "font " + std::to_string(style.font) + " h " +
                                    std::to_string(horizontal) + " v " + std::to_string(vertical);
                // Half the width is rounded down when centring: w = 41 starts the text at 320 - 20
                // = 300.
                int left = horizontal == LEFT_TEXT
                               ? 320
                               : (horizontal == CENTER_TEXT ? 320 - w / 2 : 320 - w);
                // The ink may begin and end up to a quarter of the width inside the box, because
                // glyphs carry blank space at their sides. It may never leave the box.
                EXPECT_GE(box.x0, left) << where;
                EXPECT_LE(box.x0, left + w / 4) << where;
                EXPECT_LT(box.x1, left + w) << where;
                EXPECT_GE(box.x1, left + w - w / 4) << where;
                // Half the height is rounded up, so an odd height puts the extra row above the
                // point: h = 25 gives rows 227 to 252, 13 above row 240 and 12 below it.
                int top = vertical == BOTTOM_TEXT
                              ? 240 - h
                              : (vertical == CENTER_TEXT ? 240 - (h + 1) / 2 : 240);
                EXPECT_EQ(box.y0, top) << where;
                EXPECT_EQ(box.y1, top + h) << where;
            }
        }
    }
}

TEST_F(TextTest, OuttextAdvancesOnlyUnderLeftJustification) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    int w = textwidth("Impedance");
    // Only the horizontal setting decides whether the position moves, so the two left-justified
    // rows expect the same advance despite their different vertical settings.
    struct Case {
        int horizontal, vertical, expected_x;
    } cases[] = {
        {LEFT_TEXT, BOTTOM_TEXT, 10 + w},
        {LEFT_TEXT, TOP_TEXT, 10 + w},
        {CENTER_TEXT, BOTTOM_TEXT, 10},
        {RIGHT_TEXT, CENTER_TEXT, 10},
    };
    for (Case c : cases) {
        settextjustify(c.horizontal, c.vertical);
        moveto(10, 300);
        outtext("Impedance");
        EXPECT_EQ(getx(), c.expected_x) << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(gety(), 300);
        outtextxy(200, 100, "Impedance");
        EXPECT_EQ(getx(), c.expected_x) << "outtextxy leaves the position";
        EXPECT_EQ(gety(), 300);
    }
}

// The number fields echo one character per outtext and erase the whole field
// with one outtext in colour 0: both must land on the same pixels.
TEST_F(TextTest, PiecesDrawnOneByOneEraseAsOneText) {
    for (Style style : EVERY_FONT) {
        settextstyle(style.font, HORIZ_DIR, style.size);
        settextjustify(LEFT_TEXT, BOTTOM_TEXT);
        clear();
        setcolor(14);
        moveto(200, 300);
        // Each call advances the position by whole pixels. The pieces and the single text match
        // only if every character advances by the same rounded amount in both, with no fraction
        // carried along inside the longer text.
        for (const char* piece : {"-", "3", "2", "7", "6", "7", " ", "ohms."})
            outtext(piece);
        int end_x = getx();
        // Without this the erase check could pass on a screen where nothing had been drawn.
        ASSERT_GT(lit_pixels(), 0);
        setcolor(0);
        moveto(200, 300);
        outtext("-32767 ohms.");
        EXPECT_EQ(lit_pixels(), 0) << "font " << style.font << " size " << style.size;
        EXPECT_EQ(getx(), end_x);
    }
}

TEST_F(TextTest, RedrawingInColourZeroErasesEverything) {
    struct Case {
        int font, size, user, horizontal, vertical, x, y;
        const char* text;
    } cases[] = {
        {SMALL_FONT, 6, 0, LEFT_TEXT, BOTTOM_TEXT, 10, 275, "Before starting the analysis"},
        {TRIPLEX_FONT, 1, 9, CENTER_TEXT, CENTER_TEXT, 320, 200, "Stand By"},
        {TRIPLEX_FONT, 1, 27, CENTER_TEXT, CENTER_TEXT, 320, 200, "Stand By"},
        {GOTHIC_FONT, 8, 0, CENTER_TEXT, CENTER_TEXT, 329, 229, "The End."},
        {SMALL_FONT, 4, 0, CENTER_TEXT, CENTER_TEXT, 320, 471, "(Space - Next Screen)"},
        {TRIPLEX_FONT, 10, 0, RIGHT_TEXT, TOP_TEXT, 20, -30, "clipped at the corner"},
    };
    for (const Case& c : cases) {
        settextstyle(c.font, HORIZ_DIR, c.size);
        if (c.user != 0)
            setusercharsize(c.user, 7, c.user, 7);
        settextjustify(c.horizontal, c.vertical);
        clear();
        setcolor(15);
        outtextxy(c.x, c.y, c.text);
        EXPECT_GT(lit_pixels(), 0) << c.text;
        // Style, justification and point are unchanged between the two calls; a difference in any
        // of them would leave pixels behind.
        setcolor(0);
        outtextxy(c.x, c.y, c.text);
        EXPECT_EQ(lit_pixels(), 0) << c.text;
    }
}

TEST_F(TextTest, HugeSizesAndPositionsAreSafe) {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 1000);
    int h10 = textheight("H");
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 10);
    EXPECT_EQ(textheight("H"), h10) << "sizes above 10 are size 10";

    // Scaling by the largest int must still give positive measures, which a wrapped multiplication
    // could turn negative.
    setusercharsize(INT_MAX, 1, INT_MAX, 1);
    EXPECT_GT(textheight("H"), 10 * h10);
    EXPECT_GT(textwidth("Restart?"), 0);
    outtextxy(320, 240, "WM");
    EXPECT_GT(lit_pixels(), 0) << "strokes of a giant glyph cross the screen";

    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    clear();
    // All sixteen pairs lie far off the screen, and the extreme ones overflow if a glyph offset is
    // added in plain int. A wrapped coordinate could bring strokes back into view, so not one
    // pixel may be lit.
    for (int x : {INT_MIN, -100000, 100000, INT_MAX}) {
        for (int y : {INT_MIN, -100000, 100000, INT_MAX})
            outtextxy(x, y, "Far away");
    }
    EXPECT_EQ(lit_pixels(), 0);
    // Only 5 pixels remain before the largest int, fewer than the text needs, so the advance has
    // to stop at the limit and not wrap to a negative x.
    moveto(INT_MAX - 5, 100);
    outtext("Far away");
    EXPECT_EQ(getx(), INT_MAX) << "the position stops at the largest int";
}

TEST_F(TextTest, CharactersOutsidePrintableAsciiAreLeftOut) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    // The tab, the delete character and the byte above 127 must add no width at all, not even that
    // of a space.
    EXPECT_EQ(textwidth("a\tb\x7f\xe9"), textwidth("ab"));
    outtext(nullptr);
    outtextxy(10, 10, nullptr);
    EXPECT_EQ(textwidth(nullptr), 0);
    EXPECT_EQ(lit_pixels(), 0);
}

// The question screen at its fullest: lines 0 to 5 in Small 6, each piece
// placed where the last outtext left the position, answers replacing "(y/n)"
// as the yes/no prompt does.
TEST_F(TextTest, QuestionLinesFitBelowTheWheelAndLeftOfTheEdge) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    int step = textheight("HELP") * 3 / 2;
    struct Piece {
        int colour;
        const char* text;
        int answer_gap; // > 0: the text ends in "(y/n)", answered "(Y)" this far left
    };
    // Unused pieces are zero-filled, so a null text marks the end of a line and the loops below
    // stop there.
    const Piece lines[6][3] = {
        {{15, "Before starting the analysis I have a few questions.", 0}},
        {{15, "Change the characteristic Impedance (50 ohms)?  (y/n)", 3}},
        {{15, "Characteristic Impedance is ", 0}, {14, "32767", 0}, {15, " ohms.", 0}},
        {{15, "Change load Impedance (50 ohms)?  (y/n)", 2}},
        {{15, "The real part of the Load Impedance is ", 0}, {14, "32767", 0}},
        {{15, "What value is the 'j' multiplier? ", 0}, {14, "-32767", 0}},
    };
    // Texts that stand on a line at other moments.
    const char* others[][2] = {{"Whole numbers only. Must be greater than Zero.", nullptr},
                               {"What is the new Impedance? ", "32767"},
                               {"Select:  O - open,  S - short,  U - user value.", nullptr},
                               {"Enter the Load Impedance.", nullptr},
                               {"What is the Real part? ", "32767"}};
    // Runs parallel to others: entry i is the line on which text i stands. A text added to one
    // array needs an entry in the other.
    const int other_line[] = {2, 3, 4, 4, 5};

    Ink line_ink[6];
    Box all;
    for (int k = 0; k < 6; k++) {
        clear();
        int y = 275 + k * step;
        moveto(10, y);
        for (const Piece& piece : lines[k]) {
            if (piece.text == nullptr)
                break;
            setcolor(piece.colour);
            outtext(piece.text);
            if (piece.answer_gap == 0)
                continue;
            // The unanswered text is measured before the answer replaces its end, as it is the
            // longer of the two.
            EXPECT_LT(ink().x1, 630) << "unanswered: " << piece.text;
            // Goes back over "(y/n)" from where outtext ended, then left by the gap: from 430,
            // with a width of 50 and a gap of 3, x is 377. This works only because left
            // justification made outtext advance.
            int x = getx() - textwidth("(y/n)") - piece.answer_gap;
            setcolor(0);
            moveto(x, y);
            outtext("(y/n)");
            setcolor(14);
            moveto(x, y);
            outtext("(Y)");
        }
        Box box = ink();
        EXPECT_LT(box.x1, 630) << "line " << k;
        EXPECT_LE(box.y1, 479) << "line " << k;
        line_ink[k] = lit();
        all = unite(all, box);
    }
    EXPECT_GT(all.y0, 251) << "clear of the waiting wheel";
    // Each line was drawn on a cleared screen, so its ink holds that line alone. Comparing
    // neighbours is enough here because lines further apart are separated by another step.
    for (int k = 0; k < 5; k++) {
        EXPECT_FALSE(touch(line_ink[k], line_ink[k + 1])) << "lines " << k << ", " << k + 1;
    }
    // These texts replace a line at some other moment, so only the right and bottom limits are
    // checked for them.
    for (int i = 0; i < 5; i++) {
        clear();
        moveto(10, 275 + other_line[i] * step);
        outtext(others[i][0]);
        if (others[i][1] != nullptr)
            outtext(others[i][1]);
        Box box = ink();
        EXPECT_LT(box.x1, 630) << others[i][0];
        EXPECT_LE(box.y1, 479) << others[i][0];
    }

    // The whole screen at once, for a developer to look at.
    clear();
    for (int k = 0; k < 6; k++) {
        moveto(10, 275 + k * step);
        for (const Piece& piece : lines[k]) {
            if (piece.text == nullptr)
                break;
            setcolor(piece.colour);
            // Draws the question without its last five characters, the "(y/n)", so nothing needs
            // erasing here. The temporary string lives until outtext returns, which keeps its
            // c_str() valid during the call.
            outtext(piece.answer_gap == 0
                        ? piece.text
                        : std::string(piece.text, std::strlen(piece.text) - 5).c_str());
            if (piece.answer_gap > 0) {
                moverel(-piece.answer_gap, 0);
                setcolor(14);
                outtext("(Y)");
            }
        }
    }
    testing::snapshot("text_questions");
}

// The page hint along the bottom under the "1/8" labels of the scale, both
// in Small 4, which must stay large enough to read.
TEST_F(TextTest, PageHintFitsUnderTheScaleLabels) {
    const int label_x[] = {140, 200, 260, 320, 380, 440, 500, 560};
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    // Centred on x = 140 and standing on row 463. The checks below ask for ink that ends near that
    // row and is still large enough to read.
    Box label = draw_alone(label_x[0], 463, "1/8");
    EXPECT_LE(label.y1, 463) << "the label stands on the scale line";
    EXPECT_GE(label.y1, 463 - textheight("1/8") / 4);
    EXPECT_GE(label.y1 - label.y0 + 1, 8) << "digits of at least 8 pixels";
    EXPECT_GE(label.width(), 20);
    for (int x : label_x)
        outtextxy(x, 463, "1/8");
    // Saved now because draw_alone clears the screen before it draws the hint.
    Ink labels = lit();

    settextjustify(CENTER_TEXT, CENTER_TEXT);
    int h = textheight("H");
    // The hint is centred h - 2 pixels above the last row, 479. With h = 10 the centre is 471 and
    // the box covers rows 466 to 476, below the labels' row 463.
    Box hint = draw_alone(320, 481 - h, "(Space - Next Screen    Backspace - Previous Screen)");
    EXPECT_GE(hint.x0, 0);
    EXPECT_LE(hint.x1, 639);
    EXPECT_GT(hint.y0, 463);
    EXPECT_LE(hint.y1, 479);
    EXPECT_FALSE(touch(labels, lit()));

    // Measuring the hint wiped the labels; they are drawn again only so that the snapshot shows
    // both together.
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    for (int x : label_x)
        outtextxy(x, 463, "1/8");
    testing::snapshot("text_page_hint");
}

// The title lines and "(Press a key)" inside the ring of the title screen.
TEST_F(TextTest, TitleLinesStayInsideTheRing) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 8);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    // The unit is half a text height, and each m places a line's centre at 240 + m * h. Steps of 3
    // are therefore one and a half text heights: with h = 14 the first line is centred on 156 and
    // the last on 380.
    int h = textheight("HELLO") / 2;
    struct Line {
        int m;
        const char* text;
    } lines[] = {{-6, "Vantorel"}, {-3, "Analysis"}, {0, "by"},
                 {3, "Ostrevan"},  {6, "Bramholt"},  {10, "(Press a key)"}};
    Ink above;
    for (int i = 0; i < 6; i++) {
        draw_alone(320, 240 + lines[i].m * h, lines[i].text, 1);
        Ink here = lit();
        if (i > 0) {
            EXPECT_FALSE(touch(above, here)) << lines[i - 1].text << " / " << lines[i].text;
        }
        above = here;
    }
    clear();
    // No colour is set here: the lines come out in colour 1, left by the last draw_alone.
    for (Line line : lines)
        outtextxy(320, 240 + line.m * h, line.text);
    int outside = 0;
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            // Measures the distance from the screen point (320, 240). The limit of 175 lies just
            // inside the ring, whose innermost radius is 176.
            if (headless::pixel(x, y) != 0 && std::hypot(x - 320, y - 240) >= 175)
                outside++;
        }
    }
    EXPECT_EQ(outside, 0);
    Box box = ink();
    EXPECT_LT(box.y0, 240 - 5 * h) << "the lines fill the ring";

    // deg counts tenths of a degree, so 900 is a right angle. At radius 180 one step moves about
    // 0.3 pixels, which leaves no gaps in the circle. The ring comes after the check above, which
    // would otherwise count its pixels as outside.
    for (int deg = 0; deg < 3600; deg++) {
        for (int r = 176; r <= 180; r++) {
            double a = deg * 3.14159265358979 / 1800;
            putpixel(320 + static_cast<int>(std::lround(r * std::cos(a))),
                     240 + static_cast<int>(std::lround(r * std::sin(a))), 1);
        }
    }
    testing::snapshot("text_title");
}

// "Stand By" at its largest and "Working..." under it.
TEST_F(TextTest, StandByAndWorkingFitWithoutOverlap) {
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    // Must come after settextstyle, because choosing a size cancels the user scale. The same pair
    // of calls is repeated before the final redraw, since the Gothic style in between cancels it
    // too.
    setusercharsize(27, 7, 27, 7);
    Box stand_by = draw_alone(320, 200, "Stand By");
    EXPECT_GE(stand_by.x0, 0);
    EXPECT_LE(stand_by.x1, 639);
    EXPECT_GE(stand_by.y0, 0);

    settextstyle(GOTHIC_FONT, HORIZ_DIR, 7);
    clear();
    // The point is the text's centre, so the box ends about half a height above the bottom edge: a
    // height of 60 puts the centre on 419 and the box on rows 389 to 449.
    moveto(320, 479 - textheight("Working..."));
    outtext("Working...");
    Box working = ink();
    EXPECT_GT(working.y0, stand_by.y1);
    EXPECT_LE(working.y1, 479);
    EXPECT_GE(working.x0, 0);
    EXPECT_LE(working.x1, 639);

    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 1);
    setusercharsize(27, 7, 27, 7);
    outtextxy(320, 200, "Stand By");
    testing::snapshot("text_stand_by");
}

// The closing screen's two texts with their shadows, 0 to 9 pixels down and right.
TEST_F(TextTest, TheEndAndRestartWithShadowsFitApart) {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 8);
    setcolor(5);
    // Ten copies, each one pixel further right and down, form the shadow, and the text itself goes
    // on top of the first. The box taken afterwards therefore includes the shadow's reach of 9
    // pixels.
    for (int i = 0; i <= 9; i++)
        outtextxy(320 + i, 220 + i, "The End.");
    setcolor(15);
    outtextxy(320, 220, "The End.");
    Box the_end = ink();

    // Restart must be measured without the other text on screen. "The End." is drawn once more at
    // the end so that the snapshot holds both.
    clear();
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 6);
    setcolor(5);
    for (int i = 0; i <= 9; i++)
        outtextxy(320 + i, 360 + i, "Restart?");
    setcolor(9);
    outtextxy(320, 360, "Restart?");
    Box restart = ink();

    for (Box box : {the_end, restart}) {
        EXPECT_GE(box.x0, 0);
        EXPECT_LE(box.x1, 639);
        EXPECT_GE(box.y0, 0);
        EXPECT_LE(box.y1, 479);
    }
    EXPECT_LT(the_end.y1, restart.y0);
    EXPECT_GT(the_end.width(), 200) << "large letters";

    settextstyle(GOTHIC_FONT, HORIZ_DIR, 8);
    setcolor(5);
    for (int i = 0; i <= 9; i++)
        outtextxy(320 + i, 220 + i, "The End.");
    setcolor(15);
    outtextxy(320, 220, "The End.");
    testing::snapshot("text_the_end");
}

// The result screens' title, row labels, legends and reference labels.
TEST_F(TextTest, ResultScreenLabelsFitTheirPlaces) {
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 6);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    // Centring the title on y = th leaves about half a text height free above it: th = 60 covers
    // rows 30 to 90.
    int th = textheight("VSWR");
    Box vswr = draw_alone(320, th, "VSWR");
    EXPECT_GE(vswr.y0, 0);
    EXPECT_LT(vswr.y1, 218) << "above the highest envelope";

    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    settextjustify(RIGHT_TEXT, CENTER_TEXT);
    // Each call clears the screen and returns its box by value, so the result is the same
    // whichever argument is evaluated first.
    Box vi = unite(draw_alone(75, 274, "Vi+"), draw_alone(75, 386, "Vi-"));
    EXPECT_GE(vi.x0, 0);
    EXPECT_LE(vi.x1, 75);

    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    int lh = textheight("X = Open");
    const char* labels[] = {"V incident",  "V reflected", "V total",  "I incident",
                            "I reflected", "I total",     "Impedance"};
    for (const char* label : labels) {
        // Labels start at x = 5 and must end before x = 100, where the horizontal line drawn for
        // the snapshot below begins.
        for (int row_y : {100, 200, 340}) {
            Box box = draw_alone(5, row_y, label);
            EXPECT_LT(box.x1, 100) << label;
        }
    }
    // Each screen's bottom row label with its legend lines under it, one and
    // two text heights and 2 pixels apart: neighbours do not touch.
    struct Column {
        const char* texts[3];
    } columns[] = {{{"V total", "O = Zero", nullptr}},
                   {{"I total", "O = Zero", nullptr}},
                   {{"Impedance", "X = Open", "O = Short"}}};
    // These are the centres of the three lines: with lh = 15 they are 340, 357 and 374, so
    // consecutive text boxes are 2 pixels apart.
    const int y[] = {340, 340 + lh + 2, 340 + 2 * lh + 4};
    for (const Column& column : columns) {
        Ink above;
        // A null text ends a column early, so the columns with a single legend line check only one
        // pair of neighbours.
        for (int i = 0; i < 3 && column.texts[i] != nullptr; i++) {
            Box box = draw_alone(5, y[i], column.texts[i]);
            EXPECT_LT(box.x1, 100) << column.texts[i];
            Ink here = lit();
            if (i > 0) {
                EXPECT_FALSE(touch(above, here)) << column.texts[i - 1] << " / " << column.texts[i];
            }
            above = here;
        }
    }

    clear();
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 6);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(1);
    outtextxy(320, th, "VSWR");
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    settextjustify(RIGHT_TEXT, CENTER_TEXT);
    outtextxy(75, 274, "Vi+");
    outtextxy(75, 386, "Vi-");
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setcolor(15);
    outtextxy(5, 100, "V total");
    outtextxy(5, 200, "I reflected");
    for (int i = 0; i < 3; i++)
        outtextxy(5, y[i], columns[2].texts[i]);
    for (int x = 100; x < 640; x++)
        putpixel(x, 340, 7);
    testing::snapshot("text_result_labels");
}

// A card of the fonts at the sizes the screens use, for a developer to look
// at (VANTOREL_SNAPSHOT_DIR); it also shows that every line stays on screen.
TEST_F(TextTest, TestCard) {
    struct Line {
        int font, size, user;
        const char* text;
    } lines[] = {
        {SMALL_FONT, 4, 0,
         "Small 4: (Space - Next Screen) 1/8 abcdefghijklmnopqrstuvwxyz 0123456789"},
        {SMALL_FONT, 4, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
        {SMALL_FONT, 5, 0, "Small 5: V reflected  I reflected  Impedance  X = Open  O = Short"},
        {SMALL_FONT, 6, 0, "Small 6: What value is the 'j' multiplier? -32767 (y/n) (Y)"},
        {SMALL_FONT, 8, 0, "Small 8: Vantorel Analysis (Press a key)"},
        {TRIPLEX_FONT, 1, 3, "Triplex 3/7: Stand By Stand By Stand By"},
        {TRIPLEX_FONT, 1, 7, "Triplex 7/7: Stand By"},
        {TRIPLEX_FONT, 6, 0, "Triplex 6: VSWR Restart?"},
        {GOTHIC_FONT, 7, 0, "Gothic 7 Working..."},
        {GOTHIC_FONT, 8, 0, "The End. 8"},
        {TRIPLEX_FONT, 1, 15, "Triplex 15/7"},
    };
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    int y = 4;
    for (const Line& line : lines) {
        settextstyle(line.font, HORIZ_DIR, line.size);
        if (line.user != 0)
            setusercharsize(line.user, 7, line.user, 7);
        // Text stands on y, so y moves down by the height of the line about to be drawn, not of
        // the previous one. A height of 20 takes the first line from 4 to 4 + 30 + 4 = 38.
        y += textheight("H") * 3 / 2 + 4;
        setcolor(15);
        outtextxy(4, y, line.text);
    }
    testing::snapshot("text_card");
    Box box = ink();
    EXPECT_GE(box.x0, 4);
    // The last column and the last row must stay blank, because ink reaching them could belong to
    // a text that was cut off there.
    EXPECT_LT(box.x1, SCREEN_WIDTH - 1);
    EXPECT_LT(box.y1, SCREEN_HEIGHT - 1);
}

} // namespace
} // namespace vantorel
