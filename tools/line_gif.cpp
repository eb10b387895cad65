/*
 * Draws the line animation as SVG frames, reduces each to palette colour numbers and packs them
 * into one looping GIF held in a string. line_animation_gif drives the work: raster_frame renders
 * a frame through librsvg and cairo and maps its pixels with nearest_colour_number, then
 * encode_gif writes the frames with giflib. The colour numbers and the GIF's colour table both
 * come from STARTUP_PALETTE, so the two must keep the same order. Failures come back as false with
 * a message in error.
 */
#include "tools/line_gif.h"

#include "figures/line_animation.h"
#include "platform/palette_rgb.h"
#include "platform/screen_state.h"

#include <cairo.h>
#include <gif_lib.h>
#include <librsvg/rsvg.h>

#include <climits>
#include <unordered_map>

namespace vantorel {

namespace {

// giflib calls this to write; UserData is the string given to EGifOpen. Returning the full count
// reports a successful write.
int append_bytes(GifFileType* file, const GifByteType* bytes, int count) {
    static_cast<std::string*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), count);
    return count;
}

// Returns false in every case, so a caller can set the message and leave in one statement.
bool failed(int code, std::string* error) {
    *error = std::string("cannot encode the GIF: ") + GifErrorString(code);
    return false;
}

// Renders an SVG document at scale and turns each pixel into the nearest of
// the 16 colours. Shapes are drawn with hard edges (the figure asks for
// them); the few blended pixels of text take their nearest colour.
bool raster_frame(const std::string& svg, int width, int height, int scale,
                  std::vector<std::uint8_t>* frame, std::string* error) {
    GError* failure = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                   svg.size(), &failure);
    if (handle == nullptr) {
        *error = std::string("cannot read the figure: ") + (failure ? failure->message : "");
        g_clear_error(&failure);
        return false;
    }
    const int w = width * scale;
    const int h = height * scale;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    // The surface status is tested first: when the surface could not be made nothing is drawn,
    // failure stays null and the message falls back to "out of memory".
    const bool drawn = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                       rsvg_handle_render_document(handle, cr, &viewport, &failure);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        *error = std::string("cannot draw the figure: ") +
                 (failure ? failure->message : "out of memory");
        g_clear_error(&failure);
        cairo_surface_destroy(surface);
        return false;
    }
    // The flush finishes any pending drawing and must come before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    frame->resize(static_cast<std::size_t>(w) * h);
    // Remembers the answer for each distinct colour, so the palette search runs once per colour
    // and not once per pixel.
    std::unordered_map<std::uint32_t, std::uint8_t> seen;
    for (int y = 0; y < h; ++y) {
        // Rows lie stride bytes apart, which may be more than w * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            // RGB24 leaves the top byte unused, so it is masked off; otherwise equal colours could
            // look different to the map.
            const std::uint32_t pixel = row[x] & 0xFFFFFFu;
            auto found = seen.find(pixel);
            if (found == seen.end()) {
                const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(pixel >> 16),
                                             static_cast<std::uint8_t>(pixel >> 8),
                                             static_cast<std::uint8_t>(pixel)};
                found = seen.emplace(pixel, nearest_colour_number(rgb)).first;
            }
            (*frame)[std::size_t(y) * w + x] = found->second;
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

} // namespace

// Picks the smallest squared distance in RGB. The strict comparison gives a tie to the lower
// number. The largest possible distance is 3 * 255 * 255 = 195075, which fits an int.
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
    bool ok = map != nullptr;
    // Extensions need the GIF89 format, and the version must be chosen before the screen
    // descriptor writes the header.
    EGifSetGifVersion(file, true);
    ok = ok && EGifPutScreenDesc(file, width, height, 4, 0, map) == GIF_OK;
    // Loop for ever: the application extension browsers and viewers read.
    static const char LOOP_NAME[] = "NETSCAPE2.0";
    // Sub-block number 1, then the repeat count in two bytes, low byte first; a count of 0 repeats
    // without end.
    static const unsigned char LOOP_FOREVER[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(file, 11, LOOP_NAME) == GIF_OK &&
         EGifPutExtensionBlock(file, 3, LOOP_FOREVER) == GIF_OK &&
         EGifPutExtensionTrailer(file) == GIF_OK;
    for (const std::vector<std::uint8_t>& frame : frames) {
        if (!ok) {
            break;
        }
        // EGifPutLine reads width bytes per row and cannot tell where the vector ends, so a short
        // frame must be stopped here. This early return skips the cleanup below and does its own.
        if (frame.size() != static_cast<std::size_t>(width) * height) {
            EGifCloseFile(file, &code);
            GifFreeMapObject(map);
            *error = "cannot encode the GIF: a frame of the wrong size";
            return false;
        }
        // Each frame covers the whole canvas, so the previous one can stay in place until it is
        // overwritten.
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
    // Saved now because EGifCloseFile frees file.
    const int encode_error = file->Error;
    GifFreeMapObject(map);
    // Closing writes the end of the GIF, so it can fail after good frames; its code is then
    // reported ahead of an earlier one.
    if (EGifCloseFile(file, &code) != GIF_OK) {
        return failed(code, error);
    }
    if (!ok) {
        return failed(encode_error, error);
    }
    return true;
}

bool line_animation_gif(std::complex<double> gamma, int scale, std::string* gif,
                        std::string* error) {
    LineAnimationLayout layout;
    layout.antialias = false;
    const int width = LINE_ANIMATION_WIDTH;
    const int height = line_animation_height(layout);
    std::vector<std::vector<std::uint8_t>> frames(LINE_GIF_FRAMES);
    for (int f = 0; f < LINE_GIF_FRAMES; ++f) {
        // t runs from 0 up to one step short of 1, so t = 1 is not drawn as an extra frame.
        const double t = static_cast<double>(f) / LINE_GIF_FRAMES;
        if (!raster_frame(line_animation_svg(gamma, t, layout), width, height, scale, &frames[f],
                          error)) {
            return false;
        }
    }
    return encode_gif(frames, width * scale, height * scale, LINE_GIF_DELAY_CS, gif, error);
}

} // namespace vantorel
