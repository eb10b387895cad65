// The page's palette: the CSS custom properties the page's build writes hold
// the palette's RGB under the colours' names, and page.css writes no palette
// colour by hand and names no property that is not written.
#include "platform/palette.h"
#include "tools/palette_css.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace vantorel {
namespace {

using Rgb = std::array<int, 3>;

Rgb palette_colour(int colour) {
    std::uint8_t rgb[3];
    palette_rgb(STARTUP_PALETTE[colour], rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

// #rgb or #rrggbb as numbers.
Rgb hex_colour(const std::string& hex) {
    const bool shortened = hex.size() == 3;
    Rgb rgb{};
    for (int i = 0; i < 3; ++i) {
        const std::string digits = shortened ? std::string(2, hex[i]) : hex.substr(2 * i, 2);
        rgb[i] = std::stoi(digits, nullptr, 16);
    }
    return rgb;
}

std::string without_comments(std::string css) {
    return std::regex_replace(css, std::regex(R"(/\*[\s\S]*?\*/)"), "");
}

// Each --colour-... property of a style sheet and its colour.
std::map<std::string, Rgb> properties(const std::string& css) {
    std::map<std::string, Rgb> found;
    const std::regex property(R"((--colour-[a-z-]+)\s*:\s*#([0-9a-f]{6})\s*;)");
    const std::string text = without_comments(css);
    for (std::sregex_iterator it(text.begin(), text.end(), property), end; it != end; ++it) {
        EXPECT_TRUE(found.emplace((*it)[1], hex_colour((*it)[2])).second) << (*it)[1] << " twice";
    }
    return found;
}

std::string page_css() {
    std::ifstream in(VANTOREL_PAGE_CSS);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << VANTOREL_PAGE_CSS;
    return without_comments(text.str());
}

TEST(PagePaletteTest, PropertiesAreThePalettesColoursByName) {
    const std::map<std::string, Rgb> found = properties(palette_css());
    EXPECT_EQ(found.size(), 16u);
    // A few names as the page's style sheet writes them.
    for (const char* name : {"--colour-black", "--colour-light-grey", "--colour-yellow"}) {
        EXPECT_TRUE(found.count(name)) << name;
    }
    for (int colour = 0; colour < 16; ++colour) {
        std::string name = std::string("--colour-") + COLOUR_NAMES[colour];
        std::replace(name.begin(), name.end(), ' ', '-');
        const auto it = found.find(name);
        ASSERT_NE(it, found.end()) << name;
        EXPECT_EQ(it->second, palette_colour(colour)) << name;
    }
}

TEST(PagePaletteTest, PageCssTakesEveryPaletteColourFromItsProperty) {
    const std::string css = page_css();
    const std::map<std::string, Rgb> written = properties(palette_css());

    // Every property it uses is written, or the colour would silently fall
    // back to what the element inherits.
    int uses = 0;
    const std::regex use(R"(var\(\s*(--colour-[a-z-]+))");
    for (std::sregex_iterator it(css.begin(), css.end(), use), end; it != end; ++it, ++uses) {
        EXPECT_TRUE(written.count((*it)[1])) << (*it)[1] << " is not a palette property";
    }
    EXPECT_GT(uses, 0);

    // No declaration's value holds a palette colour by hand: as a hex
    // colour, rgb() or the keywords black and white.
    std::map<Rgb, std::string> palette;
    for (int colour = 0; colour < 16; ++colour) {
        palette[palette_colour(colour)] = COLOUR_NAMES[colour];
    }
    const std::regex block(R"(\{([^{}]*)\})");
    const std::regex hex(R"(#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})(?![0-9a-zA-Z_-]))");
    const std::regex rgb(R"(rgb\(\s*(\d+)[\s,]+(\d+)[\s,]+(\d+)\s*\))");
    const std::regex keyword(R"((^|[\s:,(])(black|white)($|[\s;,)!]))", std::regex::icase);
    for (std::sregex_iterator b(css.begin(), css.end(), block), end; b != end; ++b) {
        const std::string body = (*b)[1];
        for (std::sregex_iterator h(body.begin(), body.end(), hex); h != end; ++h) {
            std::string digits = (*h)[1];
            for (char& c : digits) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            const auto found = palette.find(hex_colour(digits));
            if (found != palette.end()) {
                ADD_FAILURE() << (*h)[0] << " is the palette's " << found->second << ", in {"
                              << body << "}";
            }
        }
        for (std::sregex_iterator r(body.begin(), body.end(), rgb); r != end; ++r) {
            const Rgb value{std::stoi((*r)[1]), std::stoi((*r)[2]), std::stoi((*r)[3])};
            EXPECT_EQ(palette.count(value), 0u) << (*r)[0] << " is a palette colour";
        }
        EXPECT_FALSE(std::regex_search(body, keyword))
            << "a palette colour by name in {" << body << "}";
    }
}

} // namespace
} // namespace vantorel
