// The window's icon is data/vantorel.svg as librsvg draws it: the pixels that
// render_icon wrote at build time, against the report's own render of the
// same file.
#include "apps/report/svg_render.h"
#include "hosts/desktop/window_icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vantorel {
namespace {

std::string read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WindowIconTest, PixelsAreTheSvgAsLibrsvgRendersIt) {
    const std::string svg = read_file(VANTOREL_ICON_SVG);
    ASSERT_FALSE(svg.empty()) << VANTOREL_ICON_SVG;
    std::vector<std::uint8_t> rgba;
    std::string reason;
    ASSERT_TRUE(render_svg_rgba(svg, ICON_SIZE, ICON_SIZE, &rgba, &reason)) << reason;

    int differing = 0;
    std::string first;
    for (int i = 0; i < ICON_SIZE * ICON_SIZE; ++i) {
        const std::uint32_t icon = WINDOW_ICON[i];
        const std::uint8_t* want = &rgba[static_cast<std::size_t>(i) * 4];
        const std::uint32_t wanted = static_cast<std::uint32_t>(want[3]) << 24 |
                                     static_cast<std::uint32_t>(want[0]) << 16 |
                                     static_cast<std::uint32_t>(want[1]) << 8 | want[2];
        if (icon != wanted && differing++ == 0) {
            std::ostringstream where;
            where << "(" << i % ICON_SIZE << ", " << i / ICON_SIZE << "): 0x" << std::hex << icon
                  << ", rendered 0x" << wanted;
            first = where.str();
        }
    }
    EXPECT_EQ(differing, 0) << "first at " << first;

    // The icon fills its square at this size: its rounded corners clear, the
    // line across its middle opaque.
    EXPECT_EQ(WINDOW_ICON[0] >> 24, 0u);
    EXPECT_EQ(WINDOW_ICON[ICON_SIZE * ICON_SIZE - 1] >> 24, 0u);
    EXPECT_EQ(WINDOW_ICON[32 * ICON_SIZE + 32] >> 24, 0xffu);
}

} // namespace
} // namespace vantorel
