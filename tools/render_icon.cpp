// Renders the icon's SVG through librsvg at ICON_SIZE x ICON_SIZE and writes
// a C++ source that defines WINDOW_ICON with its pixels. Run at build time:
//   render_icon ICON.svg OUTPUT.cpp
#include "hosts/desktop/window_icon.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <string>

namespace {

// Returns 1 so that main can report and exit in one statement. With a null error the colon and
// detail are left out.
int fail(const char* what, const GError* error) {
    std::fprintf(stderr, "render_icon: %s%s%s\n", what, error != nullptr ? ": " : "",
                 error != nullptr ? error->message : "");
    return 1;
}

// Cairo's premultiplied native-endian ARGB as straight 0xAARRGGBB, each
// channel rounded to nearest.
std::uint32_t straight(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    // A fully transparent pixel has no colour to recover, and its alpha would be a zero divisor
    // below.
    if (alpha == 0) {
        return 0;
    }
    std::uint32_t out = alpha << 24;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const std::uint32_t value = (pixel >> shift) & 0xff;
        // Adding half of alpha before dividing rounds to nearest: value 64 at alpha 128 gives
        // (16320 + 64) / 128 = 128. Premultiplied channels don't exceed alpha, so the result stays
        // within 255 and can't spill into the next channel.
        out |= ((value * 255 + alpha / 2) / alpha) << shift;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    using vantorel::ICON_SIZE;
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_icon ICON.svg OUTPUT.cpp\n");
        return 2;
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(argv[1], &error);
    if (handle == nullptr) {
        return fail(argv[1], error);
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ICON_SIZE, ICON_SIZE);
    // Cairo reports a failed creation through the surface's status, not through a null pointer.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        g_object_unref(handle);
        return fail(cairo_status_to_string(cairo_surface_status(surface)), nullptr);
    }
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, ICON_SIZE, ICON_SIZE};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error) != FALSE;
    // Both are released before the result is tested, so the failure path has only the surface left
    // to free.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        cairo_surface_destroy(surface);
        return fail(argv[1], error);
    }
    // Cairo requires a flush before the pixels are read directly, so that pending drawing has
    // reached memory.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);

    const std::string name = argv[1];
    std::string text = "// Generated at build time by render_icon from ";
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    text += name.substr(name.find_last_of('/') + 1);
    text += ".\n#include \"hosts/desktop/window_icon.h\"\n\nnamespace vantorel {\n\n"
            "const std::uint32_t WINDOW_ICON[ICON_SIZE * ICON_SIZE] = {\n";
    char word[16];
    for (int y = 0; y < ICON_SIZE; ++y) {
        // The stride counts bytes, so it is applied to the byte pointer before the cast.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<long>(y) * stride);
        for (int x = 0; x < ICON_SIZE; ++x) {
            std::snprintf(word, sizeof word, "0x%08x,", static_cast<unsigned>(straight(row[x])));
            text += x % 8 == 0 ? "    " : " ";
            text += word;
            text += x % 8 == 7 ? "\n" : "";
        }
    }
    text += "};\n\n} // namespace vantorel\n";
    // The surface owns the memory behind data, so it must outlive the loop above.
    cairo_surface_destroy(surface);

    // A failed write leaves no file behind, so that the next build runs again.
    std::FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose comes first so that the file is closed even after a short write. It also flushes the
    // buffer, so a full disk may show only here.
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
