// vantorel-report --smith: the chart renders to a PNG that shows what the SVG
// says, and is written like the screens, whole and never through a link.
#include "apps/report/report_args.h"
#include "apps/report/report_smith.h"
#include "apps/report/svg_render.h"
#include "figures/smith_chart.h"
#include "model/exact_line.h"
#include "tests/support/report_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

// fontconfig, which librsvg reaches through pango to lay out the chart's text,
// keeps its font cache for the life of the process; the leak checker of the
// sanitizer build is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace vantorel {
namespace {

namespace fs = std::filesystem;

ReportOptions options_for(const char* load, const fs::path& file, int scale = 1) {
    ParsedArgs parsed = parse_report_args(
        {"--load", load, "--smith", file.string(), "--scale", std::to_string(scale)});
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return parsed.options;
}

TEST(ReportSmithTest, PngShowsTheChartAndThePointsWhereTheSvgPutsThem) {
    const fs::path dir = fresh_dir("smith_png", true);
    // The PNG follows --scale: its pixels are the chart's units times the scale.
    for (const auto& [load, scale] : {std::pair{"100+j50", 1}, std::pair{"open", 2},
                                      std::pair{"-j20", 1}, std::pair{"50", 3}}) {
        SCOPED_TRACE(load);
        const ReportOptions options = options_for(load, dir / "chart.PNG", scale);
        std::string error;
        std::string printed;
        ASSERT_TRUE(write_report_smith(options, &printed, &error)) << error;
        EXPECT_EQ(printed, "");
        const DecodedPng png = decode_png(dir / "chart.PNG", PNG_FORMAT_RGB);
        SmithOptions chart;
        ASSERT_EQ(png.width, static_cast<unsigned>(chart.size * scale));
        ASSERT_EQ(png.height, static_cast<unsigned>(chart.size * scale));

        chart.size *= scale; // the geometry in the PNG's pixels
        const SmithGeometry g = smith_geometry(chart);
        const ExactLine line = exact_line(options.char_impedance, options.load);
        double x = 0.0;
        double y = 0.0;
        // The point at the load is drawn red, over whatever lies beneath.
        smith_point(g, line.position_gamma[LINE_POSITIONS - 1], &x, &y);
        const double inside = x >= g.cx + g.radius - 1 ? -2.0 : 0.0; // an open sits on the rim
        const png_byte* point = png.at(x + inside, y);
        EXPECT_GT(point[0], 150) << "red " << int(point[0]);
        EXPECT_LT(point[1], 90) << "green " << int(point[1]);
        // White paper outside the chart; the rim dark where it crosses the top.
        EXPECT_EQ(png.at(3, 3)[0], 255);
        const png_byte* rim = png.at(g.cx - 25, g.cy - std::sqrt(g.radius * g.radius - 625.0));
        EXPECT_LT(rim[0] + rim[1] + rim[2], 3 * 200);
        // Text and antialiased circles give many shades: not a blank or flat image.
        std::set<unsigned> colours;
        for (std::size_t i = 0; i + 2 < png.pixels.size(); i += 3) {
            colours.insert(png.pixels[i] << 16 | png.pixels[i + 1] << 8 | png.pixels[i + 2]);
        }
        EXPECT_GT(colours.size(), 50U);
    }
}

TEST(ReportSmithTest, WrittenWholeNeverThroughAPlantedLink) {
    const fs::path dir = fresh_dir("smith_link", true);
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim.string()) << "precious";
    fs::create_symlink(victim, dir / "chart.svg");
    std::string error;
    std::string printed;
    ASSERT_TRUE(write_report_smith(options_for("open", dir / "chart.svg"), &printed, &error))
        << error;
    std::ifstream in(victim);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "chart.svg")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

    // A folder that does not exist is an error, not created for a single file.
    EXPECT_FALSE(
        write_report_smith(options_for("open", dir / "missing" / "chart.svg"), &printed, &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(ReportSmithTest, RenderingABrokenDocumentSaysWhy) {
    std::vector<std::uint8_t> rgba;
    std::string reason;
    EXPECT_FALSE(
        render_svg_rgba("<svg xmlns=\"http://www.w3.org/2000/svg\"", 10, 10, &rgba, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    ASSERT_TRUE(
        render_svg_rgba("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"2\">"
                        "<rect width=\"1\" height=\"2\" fill=\"#ff0000\"/></svg>",
                        2, 2, &rgba, &reason))
        << reason;
    // Left column opaque red, right column transparent.
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 8),
              (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 0, 0}));
}

} // namespace
} // namespace vantorel
