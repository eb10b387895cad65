/*
 * Writes the colour numbers unchanged as the bytes of an 8-bit indexed PNG and puts their colours
 * in its 16-entry palette. Failures come from three places: opening the file, libpng itself, and
 * the final flush and close. Each path releases what it holds, fills the optional error text and
 * returns false.
 */
#include "platform/headless/png_writer.h"

#include "platform/palette_rgb.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vantorel {

namespace {

void set_error(std::string* error, const char* what, const char* path) {
    if (error == nullptr)
        return;
    *error = std::string(what) + " " + path;
    // errno is added only when set, which is why the caller zeroes it before the steps it reports
    // on.
    if (errno != 0)
        *error += std::string(": ") + std::strerror(errno);
}

} // namespace

bool write_screen_png(const char* path, const std::uint8_t* pixels, int width, int height,
                      const std::uint8_t palette[16], std::string* error) {
    errno = 0;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        set_error(error, "cannot create", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        set_error(error, "out of memory writing", path);
        return false;
    }
    // libpng reports a failure by jumping back here, so this comes before the writing calls. file,
    // png and info are not changed afterwards and keep their values across the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        set_error(error, "cannot write", path);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; i++) {
        std::uint8_t rgb[3];
        // For example, value 20 has bits 2 and 4 set and gives AA, 55, 00.
        palette_rgb(palette[i], rgb);
        colours[i] = {rgb[0], rgb[1], rgb[2]};
    }
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; y++) {
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * width));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a full disk can first show here. The file is
    // closed even when the flush fails.
    errno = 0;
    bool flushed = std::fflush(file) == 0;
    bool closed = std::fclose(file) == 0;
    if (!flushed || !closed) {
        set_error(error, "cannot write", path);
        return false;
    }
    return true;
}

} // namespace vantorel
