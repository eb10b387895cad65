// Whole numbers written as text: the digits drawn and where the position ends.
#include "dialogue/number_display.h"

#include "platform/graphics.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorel {
namespace {

// Compares print_whole_number with outtext by drawing the same number both ways and matching the
// whole screen pixel by pixel. start_line sets the same blank screen, style, colour and position
// before each drawing, so a difference can come only from the drawing itself.
std::vector<int> screen_pixels() {
    std::vector<int> pixels;
    pixels.reserve(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        for (int x = 0; x < SCREEN_WIDTH; x++)
            pixels.push_back(headless::pixel(x, y));
    }
    return pixels;
}

void start_line() {
    cleardevice();
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    setcolor(14);
    moveto(10, 300);
}

// The values include each change in the number of digits, zeros inside a number, and -32768, whose
// positive counterpart doesn't fit in 16 bits.
TEST(NumberDisplayTest, DrawsExactlyTheDecimalTextAndEndsBehindIt) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},         {7, "7"},       {9, "9"},       {10, "10"},         {99, "99"},
        {100, "100"},     {1000, "1000"}, {9999, "9999"}, {10000, "10000"},   {10203, "10203"},
        {32767, "32767"}, {-1, "-1"},     {-90, "-90"},   {-32767, "-32767"}, {-32768, "-32768"},
    };
    headless::open_graphics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        start_line();
        outtext(c.text);
        // Without this check two blank screens would count as a match.
        ASSERT_GT(testing::count_colour(14, 0, 0, 639, 479), 0);
        std::vector<int> expected = screen_pixels();
        // Taken now because the next start_line moves the position back to 10.
        int end_x = getx();

        start_line();
        print_whole_number(static_cast<std::int16_t>(c.value));
        EXPECT_EQ(getx(), end_x);
        EXPECT_EQ(gety(), 300);
        EXPECT_EQ(getx(), 10 + textwidth(c.text));
        EXPECT_TRUE(screen_pixels() == expected);
    }
}

TEST(NumberDisplayTest, DigitCharIsTheDigitsCharacter) {
    const std::string digits = "0123456789";
    for (std::int16_t d = 0; d <= 9; d++)
        EXPECT_EQ(digit_char(d), digits[static_cast<std::size_t>(d)]);
}

} // namespace
} // namespace vantorel
