/*
 * Parses an SVG held in memory, draws it onto a fresh cairo image surface and hands the pixels out
 * as RGBA bytes or as a PNG stream. Both public functions go through render, which frees the
 * librsvg handle and drawing context itself and passes on just the surface, for its caller to
 * destroy.
 */
#include "apps/report/svg_render.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cerrno>
#include <cstring>

namespace vantorel {

namespace {

// librsvg's messages may hold several lines; a reason is one.
std::string one_line(const GError* error) {
    std::string text = error != nullptr ? error->message : "unknown error";
    for (char& c : text) {
        c = c == '\n' || c == '\r' ? ' ' : c;
    }
    // A message ending in "\r\n" has become two trailing spaces by now; both go.
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Draws the document onto a new image surface; null with a reason on failure.
cairo_surface_t* render(const std::string& svg, int width, int height, std::string* reason) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (handle == nullptr) {
        *reason = "cannot read the SVG: " + one_line(error);
        g_clear_error(&error);
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports a failed creation through the surface's status, not a null pointer, and even
    // that error surface is destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        *reason = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        g_object_unref(handle);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error) != FALSE;
    // The context holds its own reference to the surface, so dropping it leaves the drawing
    // intact.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        *reason = "cannot draw the SVG: " + one_line(error);
        g_clear_error(&error);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Finishes pending drawing, since render_svg_rgba reads the pixel memory directly.
    cairo_surface_flush(surface);
    return surface;
}

// Cairo's callback can return just a cairo status, so the errno of a failed write travels back
// here; 0 means fwrite did not fail.
struct PngStream {
    std::FILE* file;
    int error;
};

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
    auto* stream = static_cast<PngStream*>(closure);
    // Cleared so that an older errno is not taken for the cause; a short write that sets none
    // counts as EIO.
    errno = 0;
    if (std::fwrite(data, 1, length, stream->file) != length) {
        stream->error = errno != 0 ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

bool render_svg_rgba(const std::string& svg, int width, int height, std::vector<std::uint8_t>* rgba,
                     std::string* reason) {
    cairo_surface_t* surface = render(svg, width, height, reason);
    if (surface == nullptr) {
        return false;
    }
    // Cairo keeps premultiplied ARGB in native-endian 32-bit words.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are stride bytes apart, which may exceed width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    rgba->resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[x];
            const unsigned alpha = pixel >> 24;
            std::uint8_t* out = &(*rgba)[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int channel = 0; channel < 3; ++channel) {
                // Shifts of 16, 8 and 0 take red, green and blue in turn.
                const unsigned value = (pixel >> (16 - 8 * channel)) & 0xff;
                // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored red
                // of 64 gives (16320 + 64) / 128 = 128. Alpha 0 would divide by zero, so such
                // pixels become all zeros.
                out[channel] =
                    static_cast<std::uint8_t>(alpha == 0 ? 0 : (value * 255 + alpha / 2) / alpha);
            }
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

bool write_svg_png(const std::string& svg, int width, int height, std::FILE* file,
                   std::string* reason) {
    cairo_surface_t* surface = render(svg, width, height, reason);
    if (surface == nullptr) {
        return false;
    }
    PngStream stream{file, 0};
    const cairo_status_t status =
        cairo_surface_write_to_png_stream(surface, write_to_file, &stream);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        *reason = stream.error != 0 ? std::strerror(stream.error) : cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace vantorel
