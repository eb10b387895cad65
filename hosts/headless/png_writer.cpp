/*
 * Turns a grid of one-byte colour numbers into an 8-bit palette PNG using libpng. The path-based
 * function opens the file, passes the stream to the stream-based one at scale 1, then flushes and
 * closes it. Inside the stream writer, an error raised by libpng lands in a record on the stack
 * and control jumps back to the setjmp point, which frees the libpng structures and builds the
 * message. Both functions clear errno before the work, so a reason they append does not come from
 * an earlier call.
 */
#include "hosts/headless/png_writer.h"

#include "platform/palette.h"
#include "platform/palette_projector.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vantorel {

namespace {

void set_error(std::string* error, const char* what, const char* path) {
    if (error == nullptr)
        return;
    *error = std::string(what) + " " + path;
    if (errno != 0)
        *error += std::string(": ") + std::strerror(errno);
}

// libpng reports through these instead of printing; an error ends in a jump
// back to write_indexed_png.
struct PngFailure {
    std::string message;
    int system_error = 0;
};

void on_png_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    // Saved first, because building the message string below may change errno.
    failure->system_error = errno;
    failure->message = message != nullptr ? message : "libpng error";
    // libpng requires that an error handler does not return, so this jump must stay the last step.
    png_longjmp(png, 1);
}

void on_png_warning(png_structp /*png*/, png_const_charp /*message*/) {}

} // namespace

bool write_indexed_png(std::FILE* file, const std::uint8_t* pixels, int width, int height,
                       const std::uint8_t palette[16], int scale, std::string* error,
                       bool contrast) {
    PngFailure failure;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        // Also covers a failure of only the second allocation; libpng accepts null pointers here.
        png_destroy_write_struct(&png, &info);
        if (error != nullptr)
            *error = "out of memory";
        return false;
    }
    // Declared before setjmp so that a jump back leaves it intact.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * scale);
    errno = 0;
    // Returns 0 when first called and 1 after a jump from on_png_error.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error != nullptr) {
            *error = failure.message;
            if (failure.system_error != 0)
                *error += std::string(": ") + std::strerror(failure.system_error);
        }
        return false;
    }
    png_init_io(png, file);
    // Depth 8 gives each pixel a whole byte, so the row buffer needs no bit packing.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width * scale),
                 static_cast<png_uint_32>(height * scale), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    std::uint8_t rgb[16][3];
    entry_rgb(palette, contrast, rgb);
    for (int i = 0; i < 16; i++) {
        colours[i] = {rgb[i][0], rgb[i][1], rgb[i][2]};
    }
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; y++) {
        const std::uint8_t* source = pixels + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width * scale; x++) {
            // At scale 3, x = 0 to 2 read source[0] and x = 3 to 5 read source[1].
            row[x] = source[x / scale];
        }
        // Repeating the row gives the height * scale rows declared in the header.
        for (int copy = 0; copy < scale; copy++) {
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool write_screen_png(const char* path, const std::uint8_t* pixels, int width, int height,
                      const std::uint8_t palette[16], std::string* error) {
    errno = 0;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        set_error(error, "cannot create", path);
        return false;
    }
    std::string reason;
    if (!write_indexed_png(file, pixels, width, height, palette, 1, &reason)) {
        std::fclose(file);
        if (error != nullptr)
            *error = "cannot write " + std::string(path) + ": " + reason;
        return false;
    }
    errno = 0;
    // Buffered bytes may reach the disk only now, so a full disk can first show here. The two
    // results are kept separately so that the file is closed even when the flush fails.
    bool flushed = std::fflush(file) == 0;
    bool closed = std::fclose(file) == 0;
    if (!flushed || !closed) {
        set_error(error, "cannot write", path);
        return false;
    }
    return true;
}

} // namespace vantorel
