// The animated line's GIF, opened again with giflib's own decoder: size,
// frame count, looping, delays and the 16 colours; and the first frame's
// wave where the figure's numbers put it.
#include "apps/report/line_gif.h"
#include "figures/line_animation.h"
#include "model/analysis.h"
#include "model/exact_line.h"
#include "model/line_state.h"
#include "platform/palette_rgb.h"
#include "platform/screen_state.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace vantorel {
namespace {

struct Reader {
    const std::string* bytes;
    std::size_t at = 0;
};

int read_bytes(GifFileType* file, GifByteType* into, int count) {
    auto* reader = static_cast<Reader*>(file->UserData);
    const std::size_t left = reader->bytes->size() - reader->at;
    const std::size_t n = left < static_cast<std::size_t>(count) ? left : count;
    std::memcpy(into, reader->bytes->data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

// A decoded GIF; closes itself.
struct Decoded {
    explicit Decoded(const std::string& bytes) : reader{&bytes} {
        int code = 0;
        file = DGifOpen(&reader, read_bytes, &code);
        ok = file != nullptr && DGifSlurp(file) == GIF_OK;
    }
    ~Decoded() {
        if (file != nullptr) {
            int code = 0;
            DGifCloseFile(file, &code);
        }
    }
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;

    bool loops_forever() const {
        for (int i = 0; i + 1 < file->SavedImages[0].ExtensionBlockCount; ++i) {
            const ExtensionBlock* block = file->SavedImages[0].ExtensionBlocks;
            if (block[i].Function == APPLICATION_EXT_FUNC_CODE && block[i].ByteCount == 11 &&
                std::memcmp(block[i].Bytes, "NETSCAPE2.0", 11) == 0) {
                const ExtensionBlock& sub = block[i + 1];
                return sub.ByteCount == 3 && sub.Bytes[0] == 1 && sub.Bytes[1] == 0 &&
                       sub.Bytes[2] == 0;
            }
        }
        return false;
    }

    Reader reader;
    GifFileType* file = nullptr;
    bool ok = false;
};

TEST(LineGifTest, EncodesFramesThatDecodeBack) {
    const int w = 5;
    const int h = 3;
    std::vector<std::vector<std::uint8_t>> frames;
    for (int f = 0; f < 3; ++f) {
        std::vector<std::uint8_t> frame(w * h);
        for (int i = 0; i < w * h; ++i) {
            frame[i] = static_cast<std::uint8_t>((i + f) % 16);
        }
        frames.push_back(frame);
    }
    std::string gif;
    std::string error;
    ASSERT_TRUE(encode_gif(frames, w, h, 7, &gif, &error)) << error;
    Decoded decoded(gif);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.file->SWidth, w);
    EXPECT_EQ(decoded.file->SHeight, h);
    ASSERT_EQ(decoded.file->ImageCount, 3);
    ASSERT_NE(decoded.file->SColorMap, nullptr);
    EXPECT_EQ(decoded.file->SColorMap->ColorCount, 16);
    for (int n = 0; n < 16; ++n) {
        std::uint8_t rgb[3];
        palette_rgb(STARTUP_PALETTE[n], rgb);
        const GifColorType& c = decoded.file->SColorMap->Colors[n];
        EXPECT_EQ((std::vector<int>{c.Red, c.Green, c.Blue}),
                  (std::vector<int>{rgb[0], rgb[1], rgb[2]}));
    }
    EXPECT_TRUE(decoded.loops_forever());
    for (int f = 0; f < 3; ++f) {
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(decoded.file, f, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 7);
        const SavedImage& image = decoded.file->SavedImages[f];
        EXPECT_EQ(std::vector<std::uint8_t>(image.RasterBits, image.RasterBits + w * h), frames[f]);
    }

    frames[1].pop_back();
    EXPECT_FALSE(encode_gif(frames, w, h, 7, &gif, &error));
    EXPECT_NE(error.find("size"), std::string::npos);
}

TEST(LineGifTest, NearestColourNumber) {
    for (int n = 0; n < 16; ++n) {
        std::uint8_t rgb[3];
        palette_rgb(STARTUP_PALETTE[n], rgb);
        EXPECT_EQ(nearest_colour_number(rgb), n);
    }
    const std::uint8_t dark_red[3] = {0x90, 0x08, 0x04};
    EXPECT_EQ(nearest_colour_number(dark_red), 4);
}

// Mean row of the pixels of one colour in a column between two rows, or -1.
double mean_row(const SavedImage& image, int width, int x, int top, int bottom, int colour) {
    double sum = 0;
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
        if (image.RasterBits[std::size_t(y) * width + x] == colour) {
            sum += y;
            ++count;
        }
    }
    return count > 0 ? sum / count : -1;
}

TEST(LineGifTest, OnePeriodOfTheLineAtTheScaleAsked) {
    reset_line_state();
    load_kind = LOAD_USER;
    char_impedance = 50;
    load_real = 100;
    load_imag = 50;
    analyse_line();
    const std::complex<double> gamma = exact_line_from_state().gamma;
    LineAnimationLayout layout;
    layout.antialias = false;
    const int height = line_animation_height(layout);
    constexpr int YELLOW = 14;
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        std::string gif;
        std::string error;
        ASSERT_TRUE(line_animation_gif(gamma, scale, &gif, &error)) << error;
        Decoded decoded(gif);
        ASSERT_TRUE(decoded.ok);
        const int width = LINE_ANIMATION_WIDTH * scale;
        EXPECT_EQ(decoded.file->SWidth, width);
        EXPECT_EQ(decoded.file->SHeight, height * scale);
        ASSERT_EQ(decoded.file->ImageCount, LINE_GIF_FRAMES);
        EXPECT_GE(LINE_GIF_FRAMES, 24);
        EXPECT_TRUE(decoded.loops_forever());
        ASSERT_NE(decoded.file->SColorMap, nullptr);
        EXPECT_EQ(decoded.file->SColorMap->ColorCount, 16);

        // The first frame's total voltage (the yellow wave) stands where the
        // analysis's real parts put it, a few units right of each position
        // (clear of the mark drawn on the wave there).
        const SavedImage& first = decoded.file->SavedImages[0];
        const double top = line_animation_voltage_y(60) * scale;
        const double bottom = line_animation_voltage_y(-60) * scale;
        for (int k = 0; k < LINE_POSITIONS - 1; ++k) {
            const double position = k + 5.0 / 60.0;
            const int x = static_cast<int>(line_animation_x(position) * scale);
            const double expected =
                line_animation_voltage_y(line_wave(gamma, position, 0).v_total) * scale;
            EXPECT_NEAR(mean_row(first, width, x, int(top), int(bottom), YELLOW), expected,
                        1.5 * scale)
                << "position " << k;
        }
        // A quarter period on, the wave has moved.
        const SavedImage& later = decoded.file->SavedImages[LINE_GIF_FRAMES / 4];
        const int x = static_cast<int>(line_animation_x(2 + 5.0 / 60.0) * scale);
        EXPECT_NEAR(mean_row(later, width, x, int(top), int(bottom), YELLOW),
                    line_animation_voltage_y(line_wave(gamma, 2 + 5.0 / 60.0, 0.25).v_total) *
                        scale,
                    1.5 * scale);
    }
}

} // namespace
} // namespace vantorel
