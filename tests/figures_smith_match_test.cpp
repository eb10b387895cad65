// The Smith chart's constant-VSWR circle, its wavelengths-toward-generator
// scale and a match drawn over it: the ids there, each solution's path from
// the load (or its admittance) round the VSWR circle to the solution and on
// to the centre, and no two labels over each other, for loads on the rim, at
// the centre and in between, with and without a match.
#include "figures/smith_chart.h"
#include "model/exact_line.h"
#include "model/line_match.h"
#include "model/line_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace vantorel {
namespace {

// One load and the line it ends, in the form both exact_line and line_match need; kind goes into
// Load with r and x, so opens and shorts sit in the same table as numeric loads.
struct LineCase {
    double z0;
    std::int16_t kind;
    double r, x;
};

// The table spans the whole range of reflection: 50 + j0 on 50 ohms gives zero, so the circle
// shrinks to the centre, while the open, the short and 0 + j50 give magnitude 1, on the rim.
// 49.999 + j0.001 is just off the centre, at about 0.000014, and 0.001 on 300 ohms just inside the
// rim.
const LineCase LOADS[] = {
    {50, LOAD_USER, 60, -80},       {50, LOAD_USER, 100, 80}, {50, LOAD_OPEN, 0, 0},
    {50, LOAD_SHORT, 0, 0},         {50, LOAD_USER, 50, 0},   {50, LOAD_USER, 0, 50},
    {50, LOAD_USER, 49.999, 0.001}, {1, LOAD_USER, 1, 32767}, {300, LOAD_USER, 0.001, 0},
    {50, LOAD_USER, 25, -25},       {50, LOAD_USER, 200, 0},  {75, LOAD_USER, 30.5, -40},
};

// Reads a numeric attribute from one element's text. The space put before the name keeps "x" from
// matching inside "cx"; an attribute that is absent or not a plain number gives nullopt.
std::optional<double> attribute(const std::string& element, const char* name) {
    const std::regex pattern(std::string(" ") + name + "=\"([-0-9.e]+)\"");
    std::smatch found;
    if (!std::regex_search(element, found, pattern)) {
        return std::nullopt;
    }
    return std::stod(found[1]);
}

// Returns just the opening tag holding the id, or an empty string if there is none, which the
// tests use as their check for presence. The closing quote is part of the search, so
// "match-path-1" can't match a longer id that begins the same way.
std::string element_with_id(const std::string& svg, const std::string& id) {
    const std::size_t at = svg.find("id=\"" + id + "\"");
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t open = svg.rfind('<', at);
    return svg.substr(open, svg.find('>', at) - open + 1);
}

// A text's box from its font size, anchor and glyph count: the widest glyphs
// of DejaVu Sans are about 0.62 em, a space 0.32 em, the tallest 0.76 em
// above the baseline.
struct Box {
    // SVG's y grows downward, so top is the smaller number.
    double left, top, right, bottom;
    std::string text;
};

// The pattern fixes the attributes and their order, so text written in another form yields no box;
// a change to how the chart writes its labels has to be followed here.
std::vector<Box> text_boxes(const std::string& svg) {
    const std::regex text_element(
        "<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" text-anchor=\"(\\w+)\" font-size=\"([0-9.]+)\">"
        "([^<]*)</text>");
    std::vector<Box> boxes;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text_element);
         it != std::sregex_iterator(); ++it) {
        const double x = std::stod((*it)[1]);
        const double y = std::stod((*it)[2]);
        const std::string anchor = (*it)[3];
        const double em = std::stod((*it)[4]);
        const std::string content = (*it)[5];
        // A space is half a glyph wide (0.32 em).
        double glyphs = 0;
        for (const char c : content) {
            // UTF-8 continuation bytes have 10 as their top two bits and count nothing, so a
            // two-byte letter such as Γ counts as one glyph.
            glyphs += c == ' ' ? 0.5 : (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
        }
        const double width = 0.62 * em * glyphs;
        // With x = 100 and a width of 20, the left edge is 100 for "start", 80 for "end" and 90
        // for any other anchor, which is taken as centred.
        const double left = anchor == "start" ? x : anchor == "end" ? x - width : x - width / 2;
        boxes.push_back({left, y - 0.76 * em, left + width, y + 0.22 * em, content});
    }
    return boxes;
}

void expect_no_overlap(const std::string& svg) {
    const std::vector<Box> boxes = text_boxes(svg);
    // Without a minimum count, a pattern that matched no text would let the pairwise check pass on
    // nothing.
    EXPECT_GT(boxes.size(), 30u);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            // The comparisons are strict, so boxes that merely share an edge don't count as
            // overlapping.
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom &&
                         b.top < a.bottom)
                << "\"" << a.text << "\" and \"" << b.text << "\" overlap";
        }
    }
}

// The path's points: after M and after each A (its last two numbers) or L.
std::vector<std::complex<double>> path_points(const std::string& d) {
    std::vector<std::complex<double>> points;
    const std::regex piece("([MAL])([^MAL]*)");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), piece); it != std::sregex_iterator();
         ++it) {
        std::vector<double> numbers;
        const std::string values = (*it)[2];
        const std::regex number("[-0-9.e]+");
        for (auto n = std::sregex_iterator(values.begin(), values.end(), number);
             n != std::sregex_iterator(); ++n) {
            numbers.push_back(std::stod((*n)[0]));
        }
        // An arc carries radii, rotation and two flags before its end point, so only the last pair
        // is a position: "M 10 20 A 5 5 0 0 1 15 25 L 30 40" gives (10,20), (15,25) and (30,40).
        if (numbers.size() >= 2) {
            points.emplace_back(numbers[numbers.size() - 2], numbers.back());
        }
    }
    return points;
}

TEST(SmithMatchTest, EveryChartHasTheVswrCircleAndTheScale) {
    const SmithGeometry g = smith_geometry(SmithOptions{});
    for (const LineCase& load : LOADS) {
        SCOPED_TRACE(testing::Message() << load.r << " + j" << load.x << " kind " << load.kind);
        const ExactLine line = exact_line(load.z0, Load{load.kind, load.r, load.x});
        const std::string svg = smith_chart_svg(line, SmithOptions{});
        const std::string circle = element_with_id(svg, "vswr-circle");
        ASSERT_FALSE(circle.empty());
        // The chart's rim stands for reflection magnitude 1, so the circle's radius scales
        // directly: 60 - j80 on 50 ohms has magnitude about 0.593.
        EXPECT_NEAR(*attribute(circle, "r"), g.radius * line.gamma_magnitude, 1e-3);
        EXPECT_NE(svg.find("<g id=\"wtg-scale\""), std::string::npos);
        // 0 at the short's side, a quarter wavelength at the open's.
        const std::string scale = svg.substr(svg.find("<g id=\"wtg-scale\""));
        // The label must fill the whole element, so 0.05 or 0.2 isn't taken for 0 or 0.25.
        const std::regex label("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"[^>]*>(0|0\\.25)</text>");
        std::smatch found;
        std::string rest = scale;
        int seen = 0;
        while (std::regex_search(rest, found, label)) {
            const double x = std::stod(found[1]);
            EXPECT_NEAR(std::fabs(x - g.cx), g.radius - 24.0, 1.0) << found[3];
            EXPECT_EQ(x > g.cx, found[3] == "0.25");
            ++seen;
            // found refers into rest, so its captures have to be read before rest is replaced.
            rest = found.suffix();
        }
        EXPECT_EQ(seen, 2);
        EXPECT_EQ(svg.find("match-"), std::string::npos);
        expect_no_overlap(svg);
    }
}

TEST(SmithMatchTest, EachSolutionsPathGoesRoundTheVswrCircleToTheCentre) {
    const SmithGeometry g = smith_geometry(SmithOptions{});
    for (const MatchKind kind :
         {MatchKind::SHUNT_STUB, MatchKind::SERIES_STUB, MatchKind::QUARTER_WAVE}) {
        for (const LineCase& load : LOADS) {
            SCOPED_TRACE(testing::Message() << match_kind_name(kind) << " " << load.r << " + j"
                                            << load.x << " kind " << load.kind);
            const ExactLine line = exact_line(load.z0, Load{load.kind, load.r, load.x});
            const LineMatch match = line_match(kind, load.z0, Load{load.kind, load.r, load.x});
            SmithOptions options;
            options.match = &match;
            const std::string svg = smith_chart_svg(line, options);
            expect_no_overlap(svg);
            EXPECT_NE(svg.find("<g id=\"match-legend\""), std::string::npos);
            // The legend is expected for every outcome, but a path only for a solved match.
            if (match.outcome != MatchOutcome::SOLVED) {
                EXPECT_EQ(svg.find("match-path"), std::string::npos);
                continue;
            }
            // Both sides are booleans: the admittance mark must be missing exactly when the kind
            // isn't a shunt stub.
            EXPECT_EQ(element_with_id(svg, "match-admittance").empty(),
                      kind != MatchKind::SHUNT_STUB);
            EXPECT_EQ(element_with_id(svg, "match-unit-circle").empty(),
                      kind == MatchKind::QUARTER_WAVE);
            const std::complex<double> centre(g.cx, g.cy);
            // A shunt stub starts from the admittance, opposite the load.
            const std::complex<double> gamma =
                kind == MatchKind::SHUNT_STUB ? -match.gamma : match.gamma;
            // The imaginary part is subtracted because positive reactance lies in the upper half,
            // where SVG's y is smaller.
            const std::complex<double> start(g.cx + g.radius * gamma.real(),
                                             g.cy - g.radius * gamma.imag());
            for (int s = 1; s <= MATCH_SOLUTIONS; ++s) {
                SCOPED_TRACE(s);
                const std::string path = element_with_id(svg, "match-path-" + std::to_string(s));
                ASSERT_FALSE(path.empty());
                // The leading space matters, since the id attribute also ends in d="; the 4 skips
                // the space, letter, equals sign and quote.
                const std::size_t d = path.find(" d=\"") + 4;
                const std::vector<std::complex<double>> points =
                    path_points(path.substr(d, path.find('"', d) - d));
                // Three points mean a start, the solution and the centre; the assertion stops the
                // test before the indexing below could run past the end.
                ASSERT_EQ(points.size(), 3u);
                EXPECT_LT(std::abs(points[0] - start), 2e-3);
                EXPECT_NEAR(std::abs(points[1] - centre), g.radius * match.gamma_magnitude, 2e-3);
                EXPECT_LT(std::abs(points[2] - centre), 2e-3);
                const std::string dot = element_with_id(svg, "match-solution-" + std::to_string(s));
                // The solution's dot must sit on the path's middle point, which ties the two
                // drawings to the same solution number.
                EXPECT_NEAR(*attribute(dot, "cx"), points[1].real(), 2e-3);
                EXPECT_NEAR(*attribute(dot, "cy"), points[1].imag(), 2e-3);
            }
        }
    }
}

} // namespace
} // namespace vantorel
