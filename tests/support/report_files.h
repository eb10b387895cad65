// Folders and PNG files for the tests of vantorel-report's written files.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vantorel {

// A path of this test process's own under the test's temporary folder,
// emptied; created as a folder when `create` says so.
inline std::filesystem::path fresh_dir(const char* name, bool create = false) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                (std::string(name) + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    if (create) {
        std::filesystem::create_directories(dir);
    }
    return dir;
}

// A PNG decoded into `format` (PNG_FORMAT_GRAY, PNG_FORMAT_RGB...); width and
// height 0 when it cannot be read.
struct DecodedPng {
    unsigned width = 0;
    unsigned height = 0;
    unsigned channels = 0;
    std::vector<png_byte> pixels;
    const png_byte* at(double x, double y) const {
        return &pixels[(static_cast<unsigned>(y) * width + static_cast<unsigned>(x)) * channels];
    }
};

inline DecodedPng decode_png(const std::filesystem::path& path, png_uint_32 format) {
    DecodedPng out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return out;
    }
    image.format = format;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0) {
        out.width = image.width;
        out.height = image.height;
        out.channels = PNG_IMAGE_PIXEL_CHANNELS(format);
    }
    return out;
}

} // namespace vantorel
