// The animated line's GIF, opened again with giflib's own decoder: size,
// frame count, looping, delays and the 16 colours; and the first frame's
// wave where the figure's numbers put it.
#include "apps/report/line_gif.h"
#include "figures/line_animation.h"
#include "model/analysis.h"
#include "model/exact_line.h"
#include "model/line_state.h"
#include "platform/palette.h"
#include "platform/palette_projector.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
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

    // Frame f as a viewer shows it: every image up to it drawn in turn over
    // the one before (each kept, transparent pixels letting it show), as
    // colour numbers of the start-up palette.
    std::vector<std::uint8_t> shown(int f) const {
        const ColorMapObject* map = file->SColorMap;
        std::vector<std::uint8_t> canvas(static_cast<std::size_t>(file->SWidth) * file->SHeight, 0);
        for (int i = 0; i <= f; ++i) {
            const SavedImage& image = file->SavedImages[i];
            GraphicsControlBlock control{};
            DGifSavedExtensionToGCB(file, i, &control);
            EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
            const GifImageDesc& at = image.ImageDesc;
            for (int y = 0; y < at.Height; ++y) {
                for (int x = 0; x < at.Width; ++x) {
                    const int index = image.RasterBits[std::size_t(y) * at.Width + x];
                    if (index == control.TransparentColor) {
                        continue;
                    }
                    EXPECT_LT(index, map->ColorCount);
                    const GifColorType& c = map->Colors[index];
                    const std::uint8_t rgb[3] = {c.Red, c.Green, c.Blue};
                    canvas[std::size_t(at.Top + y) * file->SWidth + at.Left + x] =
                        nearest_colour_number(rgb);
                }
            }
        }
        return canvas;
    }

    Reader reader;
    GifFileType* file = nullptr;
    bool ok = false;
};

// Frames stored only where they change, with a transparent colour, show
// exactly the frames given, each for its time: all 16 colours in use (the
// table then doubles for the transparent entry) or a few, a frame the same
// as the one before, one that changes one pixel, one that changes all.
TEST(LineGifTest, EncodesFramesThatDecodeBack) {
    const int w = 7;
    const int h = 5;
    for (const int colours : {16, 3}) {
        SCOPED_TRACE(colours);
        std::vector<std::vector<std::uint8_t>> frames;
        std::vector<std::uint8_t> frame(w * h);
        for (int i = 0; i < w * h; ++i) {
            frame[i] = static_cast<std::uint8_t>(i % colours);
        }
        frames.push_back(frame);
        frames.push_back(frame); // the same again
        frame[2 * w + 3] = static_cast<std::uint8_t>((frame[2 * w + 3] + 1) % colours);
        frames.push_back(frame); // one pixel
        for (int i = 0; i < w * h; ++i) {
            frame[i] = static_cast<std::uint8_t>((i + 2) % colours);
        }
        frames.push_back(frame); // every pixel
        frames.push_back(frames[0]);
        std::string gif;
        std::string error;
        ASSERT_TRUE(encode_gif(frames, w, h, 7, &gif, &error)) << error;
        Decoded decoded(gif);
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.file->SWidth, w);
        EXPECT_EQ(decoded.file->SHeight, h);
        ASSERT_EQ(decoded.file->ImageCount, static_cast<int>(frames.size()));
        ASSERT_NE(decoded.file->SColorMap, nullptr);
        EXPECT_EQ(decoded.file->SColorMap->ColorCount, colours == 16 ? 32 : 16);
        EXPECT_TRUE(decoded.loops_forever());
        for (std::size_t f = 0; f < frames.size(); ++f) {
            SCOPED_TRACE(f);
            GraphicsControlBlock control{};
            ASSERT_EQ(DGifSavedExtensionToGCB(decoded.file, static_cast<int>(f), &control), GIF_OK);
            EXPECT_EQ(control.DelayTime, 7);
            EXPECT_EQ(decoded.shown(static_cast<int>(f)), frames[f]);
        }
        // Only the changed pixel is stored for the frame that changes one.
        EXPECT_EQ(decoded.file->SavedImages[2].ImageDesc.Width, 1);
        EXPECT_EQ(decoded.file->SavedImages[2].ImageDesc.Height, 1);
    }

    std::vector<std::vector<std::uint8_t>> frames(2, std::vector<std::uint8_t>(w * h));
    std::string gif;
    std::string error;
    frames[1].pop_back();
    EXPECT_FALSE(encode_gif(frames, w, h, 7, &gif, &error));
    EXPECT_NE(error.find("size"), std::string::npos);
}

// A wave that moves over still marks, as the line's frames do, in a few
// colours or in all 16, and a blinking corner: the later frames are stored
// with some pixels the frame before shows left transparent and others shown
// again, and every frame decodes back exactly.
TEST(LineGifTest, MovingWaveDecodesBack) {
    const int w = 160;
    const int h = 60;
    for (const int colours : {16, 4}) {
        SCOPED_TRACE(colours);
        // Still marks: a grid of dots in every colour but the wave's.
        std::vector<std::uint8_t> still(w * h, 0);
        for (int y = 0; y < h; y += 3) {
            for (int x = 0; x < w; x += 4) {
                still[y * w + x] = static_cast<std::uint8_t>(1 + (x + y) % (colours - 2));
            }
        }
        std::vector<std::vector<std::uint8_t>> frames;
        for (int f = 0; f < 6; ++f) {
            std::vector<std::uint8_t> frame = still;
            // A mark in the corner that blinks: the first pixel stored changes.
            frame[0] = static_cast<std::uint8_t>(f % 2 == 0 ? 0 : colours - 1);
            for (int x = 0; x < w; ++x) {
                const int y = h / 2 + static_cast<int>(
                                          std::lround((h / 3.0) * std::sin((x + 2.0 * f) * 0.08)));
                for (int t = 0; t < 3; ++t) {
                    frame[(y + t - 1) * w + x] = static_cast<std::uint8_t>(colours - 1);
                }
            }
            frames.push_back(frame);
        }
        std::string gif;
        std::string error;
        ASSERT_TRUE(encode_gif(frames, w, h, 4, &gif, &error)) << error;
        Decoded decoded(gif);
        ASSERT_TRUE(decoded.ok);
        ASSERT_EQ(decoded.file->ImageCount, static_cast<int>(frames.size()));
        int transparent = 0;
        int shown_again = 0;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(decoded.shown(static_cast<int>(f)), frames[f]);
            GraphicsControlBlock control{};
            ASSERT_EQ(DGifSavedExtensionToGCB(decoded.file, static_cast<int>(f), &control), GIF_OK);
            const SavedImage& image = decoded.file->SavedImages[f];
            const GifImageDesc& at = image.ImageDesc;
            for (int y = 0; f > 0 && y < at.Height; ++y) {
                for (int x = 0; x < at.Width; ++x) {
                    const std::size_t i = std::size_t(at.Top + y) * w + at.Left + x;
                    const bool same = frames[f][i] == frames[f - 1][i];
                    const bool clear =
                        image.RasterBits[std::size_t(y) * at.Width + x] == control.TransparentColor;
                    transparent += clear ? 1 : 0;
                    shown_again += same && !clear ? 1 : 0;
                }
            }
        }
        EXPECT_GT(transparent, 0);
        EXPECT_GT(shown_again, 0);
    }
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
double mean_row(const std::vector<std::uint8_t>& image, int width, int x, int top, int bottom,
                int colour) {
    double sum = 0;
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
        if (image[std::size_t(y) * width + x] == colour) {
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
    const std::complex<double> gamma =
        exact_line(char_impedance, Load{load_kind, load_real, load_imag}).gamma;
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
        const std::vector<std::uint8_t> first = decoded.shown(0);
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
        const std::vector<std::uint8_t> later = decoded.shown(LINE_GIF_FRAMES / 4);
        const int x = static_cast<int>(line_animation_x(2 + 5.0 / 60.0) * scale);
        EXPECT_NEAR(mean_row(later, width, x, int(top), int(bottom), YELLOW),
                    line_animation_voltage_y(line_wave(gamma, 2 + 5.0 / 60.0, 0.25).v_total) *
                        scale,
                    1.5 * scale);
    }
}

// WCAG's relative luminance of an sRGB colour, and the contrast of two.
double luminance(const std::uint8_t rgb[3]) {
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    double y = 0;
    for (int k = 0; k < 3; ++k) {
        const double c = rgb[k] / 255.0;
        y += weights[k] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return y;
}

double contrast(const std::uint8_t a[3], const std::uint8_t b[3]) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every label of the GIF stands at least 4.5:1 against the figure's
// background, in the colours the GIF carries: the start-up palette's, or
// with contrast the projector palette's.
TEST(LineGifTest, EveryLabelStandsOutFromTheBackground) {
    const std::complex<double> gamma{0.4, 0.2};
    LineAnimationLayout layout;
    layout.antialias = false;
    FigureMarks marks = line_animation_still_marks(gamma, layout);
    const FigureMarks moving = line_animation_moving_marks(gamma, 0.3, layout);
    marks.insert(marks.end(), moving.begin(), moving.end());
    for (const bool projector : {false, true}) {
        SCOPED_TRACE(projector);
        std::uint8_t colours[LINE_GIF_COLOURS][3];
        line_gif_colours(projector, colours);
        // The colours a GIF holds are these: every one of them in its table.
        std::vector<std::vector<std::uint8_t>> frames(1);
        for (int n = 0; n < LINE_GIF_COLOURS; ++n) {
            frames[0].push_back(static_cast<std::uint8_t>(n));
        }
        std::string gif;
        std::string error;
        ASSERT_TRUE(encode_gif(frames, LINE_GIF_COLOURS, 1, 4, &gif, &error, colours)) << error;
        Decoded decoded(gif);
        ASSERT_TRUE(decoded.ok);
        for (int n = 0; n < LINE_GIF_COLOURS; ++n) {
            const GifColorType& c =
                decoded.file->SColorMap->Colors[decoded.file->SavedImages[0].RasterBits[n]];
            EXPECT_EQ((std::vector<int>{c.Red, c.Green, c.Blue}),
                      (std::vector<int>{colours[n][0], colours[n][1], colours[n][2]}));
            std::uint8_t expected[3];
            if (projector) {
                projector_rgb(STARTUP_PALETTE[n], expected);
            } else {
                palette_rgb(STARTUP_PALETTE[n], expected);
            }
            EXPECT_EQ(std::vector<int>(colours[n], colours[n] + 3),
                      std::vector<int>(expected, expected + 3));
        }
        const std::uint8_t* background = colours[line_animation_background_colour()];
        int labels = 0;
        for (const FigureMark& mark : marks) {
            if (mark.kind != FigureMark::Kind::TEXT) {
                continue;
            }
            ++labels;
            EXPECT_GE(contrast(colours[mark.colour], background), 4.5) << "\"" << mark.text << "\"";
        }
        EXPECT_GT(labels, 10);
    }
}

} // namespace
} // namespace vantorel
