// The load notation that every reader and writer of a load shares, and the
// way the report writes numbers.
#include "figures/load_notation.h"
#include "figures/number_text.h"
#include "figures/shown_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vantorel {
namespace {

// Takes each text through parse_load, then format_load, then parse_load again, so reader and
// writer are held to one notation. The parts are compared with exact equality: a decimal such as
// 30.5 must come out as the very double the compiler makes of it. "-j50" shows the path: it reads
// as R 0 and X -50, is written "0-j50" with both parts present, and that text must be accepted in
// turn.
TEST(LoadNotation, ReadsEveryFormAndWritesItBackAsTheReportDoes) {
    const struct {
        const char* text;
        std::int16_t kind;
        double r, x;
        const char* written;
    } cases[] = {
        {"open", LOAD_OPEN, 0, 0, "open"},
        {"Short", LOAD_SHORT, 0, 0, "short"},
        {" OPEN ", LOAD_OPEN, 0, 0, "open"},
        {"100+j50", LOAD_USER, 100, 50, "100+j50"},
        {"100-j50", LOAD_USER, 100, -50, "100-j50"},
        {"100+50j", LOAD_USER, 100, 50, "100+j50"},
        {"100-50J", LOAD_USER, 100, -50, "100-j50"},
        {"j50", LOAD_USER, 0, 50, "0+j50"},
        {"-j50", LOAD_USER, 0, -50, "0-j50"},
        {"50j", LOAD_USER, 0, 50, "0+j50"},
        {"75", LOAD_USER, 75, 0, "75+j0"},
        {"+75", LOAD_USER, 75, 0, "75+j0"},
        {"75-j0", LOAD_USER, 75, 0, "75+j0"},
        {"30.5-j40", LOAD_USER, 30.5, -40, "30.5-j40"},
        {".25+j.5", LOAD_USER, 0.25, 0.5, "0.25+j0.5"},
        {"30.", LOAD_USER, 30, 0, "30+j0"},
        {"1e3", LOAD_USER, 1000, 0, "1000+j0"},
        {"2.5e1-j1e1", LOAD_USER, 25, -10, "25-j10"},
        {"1E+2+J2e-1", LOAD_USER, 100, 0.2, "100+j0.2"},
        {"1e-30", LOAD_USER, 1e-30, 0, "1e-30+j0"},
        {"0.1234567890123456", LOAD_USER, 0.1234567890123456, 0, "0.123456789012+j0"},
        {"32767-j32767", LOAD_USER, 32767, -32767, "32767-j32767"},
        {"j50+100", LOAD_USER, 100, 50, "100+j50"},
        // Spaces beside a sign, and at the ends.
        {"100 + j50", LOAD_USER, 100, 50, "100+j50"},
        {" 100 -50j ", LOAD_USER, 100, -50, "100-j50"},
        {"- j50", LOAD_USER, 0, -50, "0-j50"},
        // Zero ohms is a short.
        {"0", LOAD_SHORT, 0, 0, "short"},
        {"-0", LOAD_SHORT, 0, 0, "short"},
        {"0-j0", LOAD_SHORT, 0, 0, "short"},
        {"0e5+0j", LOAD_SHORT, 0, 0, "short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedLoad parsed = parse_load(c.text);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.load.kind, c.kind);
        // The r and x of an open row are fillers and go unchecked. A short's parts are checked, so
        // "0e5+0j" has to leave exactly 0 in both, not just set the kind.
        if (c.kind != LOAD_OPEN) {
            EXPECT_EQ(parsed.load.resistance, c.r);
            EXPECT_EQ(parsed.load.reactance, c.x);
            // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit is asked for separately. "-0"
            // must leave a plain 0 resistance.
            EXPECT_FALSE(std::signbit(parsed.load.resistance));
            // A reactance may be negative, but not a negative zero: "75-j0" must hold +0, which is
            // also why it is written "75+j0".
            EXPECT_FALSE(std::signbit(parsed.load.reactance) && parsed.load.reactance == 0.0);
        }
        const std::string written = format_load(parsed.load);
        EXPECT_EQ(written, c.written);
        // What is written reads back as the same load, to 12 digits.
        const ParsedLoad again = parse_load(written);
        ASSERT_TRUE(again.ok) << again.error;
        EXPECT_EQ(again.load.kind, parsed.load.kind);
        // Compares the two written texts, not the doubles. 0.1234567890123456 is written as
        // 0.123456789012, which reads back as a slightly different number but has the same 12
        // digits, so writing settles after one pass.
        EXPECT_EQ(format_load(again.load), written);
    }
}

TEST(LoadNotation, RefusesWhatIsNotALoadSayingWhy) {
    // Several rows sit just past a limit whose accepted side is in the test above: 32767 is read
    // but 32767.5 and 32768 are refused, and 1e-30 is read but 1e-31 is refused. 1e400 and 1e-500
    // don't fit a double at all. They must still be refused as out of range and too small, and
    // 1e-500 in particular must not collapse to 0 and pass for a short.
    const struct {
        const char* text;
        const char* why; // part of the message
    } cases[] = {
        {"", "is not a load; use open, short, or R+jX"},
        {"   ", "is not a load"},
        {"closed", "is not a load"},
        {"50 50", "a space may stand only beside a sign or j"},
        {"100 50j", "a space may stand only beside a sign or j"},
        {"100 j50", "the two parts need a + or - between them"},
        {"100 j 50", "the two parts need a + or - between them"},
        {"1e -3", "is not a load"},
        {"100+j", "is not a load"},
        {"j", "is not a load"},
        {"+", "is not a load"},
        {".", "is not a load"},
        {"1.2.3", "is not a load"},
        {"100+50", "is not a load"},
        {"j50+j50", "is not a load"},
        {"100j50", "is not a load"},
        {"100+j-50", "is not a load"},
        {"100+j50x", "is not a load"},
        {"1e", "is not a load"},
        {"1e+", "is not a load"},
        {"inf", "is not a load"},
        {"nan", "is not a load"},
        {"0x10", "is not a load"},
        {"1,5", "is not a load: it holds \",\" (U+002C), where a decimal point is written ."},
        {"100\t+j50", "is not a load: it holds a tab (U+0009)"},
        {"-100+j50", "resistance out of range; R must be from 0 to 32767"},
        {"32768", "resistance out of range"},
        {"32767.5", "resistance out of range"},
        {"1e400", "resistance out of range"},
        {"100+j32768", "reactance out of range; X must be from -32767 to 32767"},
        {"100-j1e9", "reactance out of range"},
        {"1e-46", "too small; a part other than 0 must be at least 1e-30 ohm"},
        {"1e-500", "too small"},
        {"50+j1e-31", "too small"},
        {"0.0000000000000000000000000000000000000000000000001", "too small"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedLoad parsed = parse_load(c.text);
        EXPECT_FALSE(parsed.ok);
        // A substring is enough, so one row of a group can pin the full wording, as "-100+j50"
        // does with the range 0 to 32767, and the others just its start. Changing a message in the
        // parser means changing the rows here that quote it.
        EXPECT_NE(parsed.error.find(c.why), std::string::npos) << parsed.error;
        // Each refusal has to stay on one line, whatever the text held.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

// Loads as they are pasted from documents and typed by hand, each read as
// the load it means and written back in the notation; or refused, with the
// character the notation has no use for named as itself.
TEST(LoadNotation, ReadsLoadsAsDocumentsWriteThem) {
    // The comparison goes through format_load, so a row checks the value to 12 digits. The
    // quarter-turn rows depend on that: 100 times the cosine of 90 degrees worked out in radians
    // is about 6e-15, which would be written as a resistance of its own instead of 0, so the
    // parser has to treat such angles exactly. "0@30" has no magnitude, hence its angle drops out
    // and it is a short.
    const struct {
        const char* text;
        const char* written; // format_load of what was read
    } cases[] = {
        {"50\u2212j20", "50-j20"},      // minus sign
        {"\u221250j + 100", "100-j50"}, // minus sign leading
        {"50\u2013j20", "50-j20"},      // en dash
        {"50\u03a9", "50+j0"},          // omega
        {"50 \u2126", "50+j0"},         // ohm sign, after a space
        {"100+j50 ohms", "100+j50"},
        {"100-j50Ohm", "100-j50"},
        {"1.2184 + j 1.8953", "1.2184+j1.8953"},
        {"1.2184 + 1.8953 j", "1.2184+j1.8953"},
        {"j 50 + 100", "100+j50"},
        {"50\u00a0\u2212\u00a0j\u202f20", "50-j20"}, // no-break and narrow spaces
        {"1.5\u00d710^3", "1500+j0"},
        {"1.5 \u00d7 10\u00b3 \u2212 j2\u00d710\u00b2", "1500-j200"},
        {"5\u00d710\u207b\u00b2", "0.05+j0"},
        {"1.5 x 10^3", "1500+j0"},
        // Polar: |Z| at an angle in degrees, exact at quarter turns.
        {"100\u222090\u00b0", "0+j100"},
        {"100\u2220-90\u00b0", "0-j100"},
        {"100 \u2220 \u221290\u00b0", "0-j100"},
        {"50@0", "50+j0"},
        {"50@360", "50+j0"},
        {"100\u03a9\u222045\u00b0", "70.7106781187+j70.7106781187"},
        {"111.8@26.57", "99.9926410494+j50.0071168532"},
        {"111.8 ohms @ -26.57 degrees", "99.9926410494-j50.0071168532"},
        {"0@30", "short"},
        {"OPEN \u03a9", "open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedLoad parsed = parse_load(c.text);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(format_load(parsed.load), c.written);
    }
    // 111.8 at 26.57 degrees against its parts worked out alone.
    const ParsedLoad polar = parse_load("111.8@26.57");
    // Looks at the doubles themselves, since the table sees 12 digits of them. The same text has
    // already passed ASSERT_TRUE in the loop, which would have ended the test on failure, so ok is
    // not asked again.
    EXPECT_NEAR(polar.load.resistance, 111.8 * std::cos(26.57 * M_PI / 180), 1e-12);
    EXPECT_NEAR(polar.load.reactance, 111.8 * std::sin(26.57 * M_PI / 180), 1e-12);

    // Most rows name the character at fault. "50\xe2\x88" ends after two bytes of the three that
    // make a minus sign, and the message names the byte the broken sequence starts with, 0xE2.
    // "100@120" is well formed, but 100 times cos 120 degrees is -50, so it falls to the same
    // resistance limit as a load written R+jX.
    const struct {
        const char* text;
        const char* why;
    } refusals[] = {
        {"50\u20ac", "it holds \"\u20ac\" (U+20AC)"},
        {"50\u00b1j20", "it holds \"\u00b1\" (U+00B1)"},
        {"50*10^3", "it holds \"*\" (U+002A)"},
        {"50\u200bj20", "it holds an invisible character (U+200B)"},
        {"50\x1b[2J", "it holds a control character (U+001B)"},
        {"50\xff", "it holds a byte that is not UTF-8 (0xFF)"},
        {"50\xe2\x88", "it holds a byte that is not UTF-8 (0xE2)"},
        {"100@120", "resistance out of range"},
        {"100@", "a load in polar form is |Z|@degrees"},
        {"-100@30", "a load in polar form is |Z|@degrees"},
        {"100@30@40", "is not a load"},
        {"100@inf", "a load in polar form"},
        {"1.5\u00d710", "is not a load"},
        {"10^3", "a power of ten is written"},
        {"50x", "is not a load"},
        {"ohm", "is not a load"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.text);
        const ParsedLoad parsed = parse_load(c.text);
        EXPECT_FALSE(parsed.ok);
        EXPECT_NE(parsed.error.find(c.why), std::string::npos) << parsed.error;
    }
}

// Text that shows passes through unchanged; anything else is written byte by byte as \x and two
// hex digits. That covers controls, including the two-byte U+0085, invisible characters, direction
// marks such as U+202E, and bytes that are not valid UTF-8. The backslash is escaped too, as \x5c,
// so an escape in the result can't be confused with one typed in the input.
TEST(ShownText, CharactersAsThemselvesWhatDoesNotShowAsBytes) {
    EXPECT_EQ(shown_text("50\u2212j20 \u03a9"), "50\u2212j20 \u03a9");
    EXPECT_EQ(shown_text("a\nb\\c"), "a\\x0ab\\x5cc");
    EXPECT_EQ(shown_text("\u202eevil\u200b"), "\\xe2\\x80\\xaeevil\\xe2\\x80\\x8b");
    EXPECT_EQ(shown_text("\xc2\x85\xff\xc3"), "\\xc2\\x85\\xff\\xc3");
    EXPECT_EQ(shown_text("\xed\xa0\x80"), "\\xed\\xa0\\x80"); // a surrogate
    // The second argument counts columns, not bytes: each omega is two bytes but one column, so
    // two of them fit in 2. The three dots that mark the cut come on top of the limit.
    EXPECT_EQ(shown_text("\u03a9\u03a9\u03a9", 2), "\u03a9\u03a9...");
    EXPECT_EQ(shown_text("\xff\xff\xff", 8), "\\xff\\xff..."); // four columns a byte
}

// Holds four writers to the same 12 significant digits. 123456789012.6 rounds to 123456789013,
// while 999999999999.7 would round up to 13 digits and turns into 1e+12. fixed_text gives up
// decimals to stay within 12: 50000 keeps all four, 1e9 has ten digits before the point and keeps
// two. A value that rounds to zero loses its minus sign there, so -0.00001 gives 0.0000. JSON has
// no infinity or NaN, so json_number writes null for them where csv_number keeps the word.
TEST(NumberText, TwelveDigitsAtMostNoNanAndTheFormatsOwnInfinite) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* plain;  // number_text
        const char* fixed4; // fixed_text(value, 4)
        const char* json;   // json_number
        const char* csv;    // csv_number
    } cases[] = {
        {50, "50", "50.0000", "50", "50"},
        {-0.0, "0", "0.0000", "0", "0"},
        {-0.00001, "-1e-05", "0.0000", "-1e-05", "-1e-05"},
        {0.1, "0.1", "0.1000", "0.1", "0.1"},
        {1.0 / 3.0, "0.333333333333", "0.3333", "0.333333333333", "0.333333333333"},
        {50000, "50000", "50000.0000", "50000", "50000"},
        {1e9, "1000000000", "1000000000.00", "1000000000", "1000000000"},
        {123456789012.6, "123456789013", "123456789013", "123456789013", "123456789013"},
        {999999999999.7, "1e+12", "1e+12", "1e+12", "1e+12"},
        {5.0000000000000004e19, "5e+19", "5e+19", "5e+19", "5e+19"},
        {1e-30, "1e-30", "0.0000", "1e-30", "1e-30"},
        {INF, "inf", "inf", "null", "inf"},
        {-INF, "-inf", "-inf", "null", "-inf"},
        {std::nan(""), "nan", "nan", "null", "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(number_text(c.value), c.plain);
        EXPECT_EQ(fixed_text(c.value, 4), c.fixed4);
        EXPECT_EQ(json_number(c.value), c.json);
        EXPECT_EQ(csv_number(c.value), c.csv);
    }
}

// The whole text must be the number: "1 " is NONE because of its trailing space. A well-formed
// number outside the range of a double is told apart from malformed text, even when the exponent
// itself would overflow a 64-bit integer, as in the last row.
TEST(NumberText, ReadsSignedNumbersWithExponents) {
    const struct {
        const char* text;
        NumberRead read;
        double value;
    } cases[] = {
        {"1e9", NumberRead::OK, 1e9},        {"-2.5E-1", NumberRead::OK, -0.25},
        {"+.5", NumberRead::OK, 0.5},        {"7.", NumberRead::OK, 7},
        {"1e400", NumberRead::TOO_LARGE, 0}, {"1e-400", NumberRead::TOO_SMALL, 0},
        {"", NumberRead::NONE, 0},           {"1e", NumberRead::NONE, 0},
        {"1 ", NumberRead::NONE, 0},         {"--1", NumberRead::NONE, 0},
        {"inf", NumberRead::NONE, 0},        {"1e99999999999999999999", NumberRead::TOO_LARGE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 0;
        EXPECT_EQ(read_whole_number(c.text, &value), c.read);
        // The value is compared just for rows that read OK; the 0 in the other rows is a filler
        // and says nothing about what is left in the variable.
        if (c.read == NumberRead::OK) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// Distances fold into 0 up to but not including 0.5, so 0.75 gives 0.25 and -0.125 gives 0.375.
// The second argument is the step the figure will be printed to: 0.49999 at 1e-4 would print as
// 0.5000, which is the same place as 0, so 0 is returned. 0.49994 would print as 0.4999 and comes
// back unrounded.
TEST(NumberText, DistancesAlongTheLineFallInAHalfWavelength) {
    EXPECT_EQ(half_wave_distance(0.49999, 1e-4), 0.0); // printed 0.5000: it is 0
    EXPECT_EQ(half_wave_distance(0.49994, 1e-4), 0.49994);
    EXPECT_EQ(half_wave_distance(0.5 - 1e-15, 1e-12), 0.0);
    EXPECT_EQ(half_wave_distance(0.75, 1e-4), 0.25);
    EXPECT_EQ(half_wave_distance(-0.125, 1e-4), 0.375);
    EXPECT_EQ(half_wave_distance(0.0, 1e-4), 0.0);
}

} // namespace
} // namespace vantorel
