// A module of its own for the page's figures, loaded when the first line
// comes to the result screens: the line in motion as marks for the page's
// canvas, drawn by the same code as the report's SVG and GIF
// (figures/line_animation), never by the running program.
//
// line_animation_json(gamma re, im, frames, font size, stacked) returns
//   {"width":640,"height":H,"background":"#000000","font":F,
//    "x":[nine x], "phasor_y":Y, "voltage_y":Y, "current_offset":D,
//    "still":[marks], "frames":[[marks], ...]}
// where frame f is the moving marks at f / frames of a period, and a mark is
//   {"k":"l"|"p"|"d"|"t", "c":"#rrggbb", "w":width (a dot's radius),
//    "d":dash, "p":[x, y, ...], "a":anchor, "s":text, "id":name}
// ("a" and "s" for texts only, "d" and "id" only where they are set).
#include "figures/line_animation.h"
#include "figures/text_append.h"

#include <emscripten.h>

#include <string>

namespace {

using vantorel::FigureMark;

std::string json;

void add_marks(const vantorel::FigureMarks& marks) {
    json.push_back('[');
    bool first = true;
    for (const FigureMark& m : marks) {
        if (!first)
            json.push_back(',');
        first = false;
        const char kind = m.kind == FigureMark::Kind::LINE       ? 'l'
                          : m.kind == FigureMark::Kind::POLYLINE ? 'p'
                          : m.kind == FigureMark::Kind::DOT      ? 'd'
                                                                 : 't';
        vantorel::append_format(json, "{\"k\":\"%c\",\"c\":\"%s\",\"w\":%g", kind,
                                vantorel::figure_colour(m.colour), m.width);
        if (m.dash > 0)
            vantorel::append_format(json, ",\"d\":%g", m.dash);
        if (!m.id.empty())
            vantorel::append_format(json, ",\"id\":\"%s\"", m.id.c_str());
        if (m.kind == FigureMark::Kind::TEXT) {
            // Labels are the figure's own words: no quotes or backslashes.
            vantorel::append_format(json, ",\"a\":\"%s\",\"s\":\"%s\"", m.anchor, m.text.c_str());
        }
        json.append(",\"p\":[");
        for (std::size_t i = 0; i < m.points.size(); ++i)
            vantorel::append_format(json, "%s%.2f", i == 0 ? "" : ",", m.points[i]);
        json.append("]}");
    }
    json.push_back(']');
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char*
line_animation_json(double gamma_re, double gamma_im, int frames, double font_size, int stacked) {
    using namespace vantorel;
    const std::complex<double> gamma(gamma_re, gamma_im);
    LineAnimationLayout layout;
    layout.font_size = font_size;
    layout.stacked = stacked != 0;
    json.clear();
    json.reserve(static_cast<std::size_t>(frames) * 12000 + 8000);
    append_format(json,
                  "{\"width\":%d,\"height\":%d,\"background\":\"%s\",\"font\":%g,\"phasor_y\":%.2f,"
                  "\"voltage_y\":%.2f,\"current_offset\":%.2f,\"x\":[",
                  LINE_ANIMATION_WIDTH, line_animation_height(layout),
                  figure_colour(line_animation_background_colour()), font_size,
                  line_animation_phasor_y(layout), line_animation_voltage_y(0, layout),
                  line_animation_current_offset(layout));
    for (int k = 0; k <= 8; ++k)
        append_format(json, "%s%.2f", k == 0 ? "" : ",", line_animation_x(k));
    json.append("],\"still\":");
    add_marks(line_animation_still_marks(gamma, layout));
    json.append(",\"frames\":[");
    for (int f = 0; f < frames; ++f) {
        if (f > 0)
            json.push_back(',');
        add_marks(line_animation_moving_marks(gamma, static_cast<double>(f) / frames, layout));
    }
    json.append("]}");
    return json.c_str();
}
