#include "apps/report/line_gif.h"

#include "apps/report/svg_render.h"
#include "apps/report/whole_files.h"
#include "figures/line_animation.h"
#include "platform/palette_rgb.h"
#include "platform/screen_state.h"

#include <gif_lib.h>

#include <climits>
#include <unordered_map>

namespace vantorel {

namespace {

int append_bytes(GifFileType* file, const GifByteType* bytes, int count) {
    static_cast<std::string*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), count);
    return count;
}

bool failed(int code, std::string* error) {
    *error = std::string("cannot encode the GIF: ") + GifErrorString(code);
    return false;
}

// Renders an SVG document at scale and turns each pixel into the nearest of
// the 16 colours. Shapes are drawn with hard edges (the figure asks for
// them); the few blended pixels of text take their nearest colour.
bool raster_frame(const std::string& svg, int width, int height, int scale,
                  std::vector<std::uint8_t>* frame, std::string* error) {
    const int w = width * scale;
    const int h = height * scale;
    std::vector<std::uint8_t> rgba;
    if (!render_svg_rgba(svg, w, h, &rgba, error)) {
        return false;
    }
    frame->resize(static_cast<std::size_t>(w) * h);
    std::unordered_map<std::uint32_t, std::uint8_t> seen;
    for (std::size_t i = 0; i < frame->size(); ++i) {
        const std::uint8_t* rgb = &rgba[i * 4];
        const std::uint32_t pixel =
            std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
        auto found = seen.find(pixel);
        if (found == seen.end()) {
            found = seen.emplace(pixel, nearest_colour_number(rgb)).first;
        }
        (*frame)[i] = found->second;
    }
    return true;
}

} // namespace

std::uint8_t nearest_colour_number(const std::uint8_t rgb[3]) {
    int best = 0;
    int best_distance = INT_MAX;
    for (int n = 0; n < LINE_GIF_COLOURS; ++n) {
        std::uint8_t c[3];
        palette_rgb(STARTUP_PALETTE[n], c);
        int distance = 0;
        for (int i = 0; i < 3; ++i) {
            distance += (c[i] - rgb[i]) * (c[i] - rgb[i]);
        }
        if (distance < best_distance) {
            best_distance = distance;
            best = n;
        }
    }
    return static_cast<std::uint8_t>(best);
}

bool encode_gif(const std::vector<std::vector<std::uint8_t>>& frames, int width, int height,
                int delay_centiseconds, std::string* gif, std::string* error) {
    gif->clear();
    int code = 0;
    GifFileType* file = EGifOpen(gif, append_bytes, &code);
    if (file == nullptr) {
        return failed(code, error);
    }
    GifColorType colours[LINE_GIF_COLOURS];
    for (int n = 0; n < LINE_GIF_COLOURS; ++n) {
        std::uint8_t c[3];
        palette_rgb(STARTUP_PALETTE[n], c);
        colours[n] = GifColorType{c[0], c[1], c[2]};
    }
    ColorMapObject* map = GifMakeMapObject(LINE_GIF_COLOURS, colours);
    if (map == nullptr) {
        EGifCloseFile(file, &code);
        return failed(E_GIF_ERR_NOT_ENOUGH_MEM, error);
    }
    bool ok = true;
    EGifSetGifVersion(file, true);
    ok = ok && EGifPutScreenDesc(file, width, height, 4, 0, map) == GIF_OK;
    // Loop for ever: the application extension browsers and viewers read.
    static const char LOOP_NAME[] = "NETSCAPE2.0";
    static const unsigned char LOOP_FOREVER[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(file, 11, LOOP_NAME) == GIF_OK &&
         EGifPutExtensionBlock(file, 3, LOOP_FOREVER) == GIF_OK &&
         EGifPutExtensionTrailer(file) == GIF_OK;
    for (const std::vector<std::uint8_t>& frame : frames) {
        if (!ok) {
            break;
        }
        if (frame.size() != static_cast<std::size_t>(width) * height) {
            EGifCloseFile(file, &code);
            GifFreeMapObject(map);
            *error = "cannot encode the GIF: a frame of the wrong size";
            return false;
        }
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay_centiseconds,
                                     NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
        ok = EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, length, extension) == GIF_OK &&
             EGifPutImageDesc(file, 0, 0, width, height, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < height; ++y) {
            ok = EGifPutLine(file, const_cast<GifPixelType*>(frame.data() + std::size_t(y) * width),
                             width) == GIF_OK;
        }
    }
    const int encode_error = file->Error;
    GifFreeMapObject(map);
    if (EGifCloseFile(file, &code) != GIF_OK) {
        return failed(code, error);
    }
    if (!ok) {
        return failed(encode_error, error);
    }
    return true;
}

bool line_animation_gif(std::complex<double> gamma, int scale, std::string* gif, std::string* error,
                        const LineWaveMatch& match) {
    LineAnimationLayout layout;
    layout.antialias = false;
    layout.match = match;
    const int width = LINE_ANIMATION_WIDTH;
    const int height = line_animation_height(layout);
    std::vector<std::vector<std::uint8_t>> frames(LINE_GIF_FRAMES);
    for (int f = 0; f < LINE_GIF_FRAMES; ++f) {
        const double t = static_cast<double>(f) / LINE_GIF_FRAMES;
        if (!raster_frame(line_animation_svg(gamma, t, layout), width, height, scale, &frames[f],
                          error)) {
            return false;
        }
    }
    return encode_gif(frames, width * scale, height * scale, LINE_GIF_DELAY_CS, gif, error);
}

bool write_line_gif(const std::string& path, std::complex<double> gamma, int scale,
                    std::string* error, const LineWaveMatch& match) {
    std::string gif;
    if (!line_animation_gif(gamma, scale, &gif, error, match)) {
        return false;
    }
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const WholeFile file{name, [&gif](std::FILE* out, std::string* reason) {
                             if (std::fwrite(gif.data(), 1, gif.size(), out) != gif.size()) {
                                 *reason = "cannot write the GIF";
                                 return false;
                             }
                             return true;
                         }};
    return write_whole_files(dir, {file}, false, error);
}

} // namespace vantorel
