// The palette's start-up colours as CSS custom properties for the page's
// style sheet, one for each colour number, named from COLOUR_NAMES:
// "--colour-light-grey: #aaaaaa;".
#pragma once

#include "platform/palette.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace vantorel {

// "--colour-" and the colour's name, its spaces made hyphens.
inline std::string palette_css_property(int colour) {
    std::string name = std::string("--colour-") + COLOUR_NAMES[colour];
    for (char& c : name) {
        c = c == ' ' ? '-' : c;
    }
    return name;
}

// A :root rule with a property for each of the 16 colour numbers.
inline std::string palette_css() {
    std::string css = "/* Written at build time from platform/palette.h. */\n:root {\n";
    for (int colour = 0; colour < 16; ++colour) {
        std::uint8_t rgb[3];
        palette_rgb(STARTUP_PALETTE[colour], rgb);
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
        css += "  " + palette_css_property(colour) + ": " + hex + ";\n";
    }
    return css + "}\n";
}

} // namespace vantorel
