#include "apps/report/line_gif.h"

#include "apps/report/svg_render.h"
#include "apps/report/whole_files.h"
#include "figures/line_animation.h"
#include "platform/palette.h"
#include "platform/palette_projector.h"

#include <gif_lib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace vantorel {

namespace {

constexpr int LINE_GIF_DELAY_CS = 4; // hundredths of a second a frame: 1.92 s a period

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

void line_gif_colours(bool contrast, std::uint8_t rgb[LINE_GIF_COLOURS][3]) {
    entry_rgb(STARTUP_PALETTE, contrast, rgb);
}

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

namespace {

// A rectangle of a frame.
struct Area {
    int x, y, width, height;
};

// The smallest rectangle holding every pixel that differs between two
// frames; empty (0 x 0) when they are the same.
Area changed_area(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                  int width, int height) {
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (before[row + x] != after[row + x]) {
                left = x < left ? x : left;
                right = x > right ? x : right;
                top = y < top ? y : top;
                bottom = y;
            }
        }
    }
    return right < 0 ? Area{0, 0, 0, 0} : Area{left, top, right - left + 1, bottom - top + 1};
}

// The pixels of an area of a frame, row by row.
std::vector<std::uint8_t> area_pixels(const std::vector<std::uint8_t>& frame, int width,
                                      const Area& area) {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(area.width) * area.height);
    for (int y = area.y; y < area.y + area.height; ++y) {
        const auto row = frame.begin() + static_cast<std::ptrdiff_t>(y) * width + area.x;
        out.insert(out.end(), row, row + area.width);
    }
    return out;
}

// The cost of a change from one colour number to another along the pixels,
// against that of showing a pixel the frame before already shows (rather than
// leaving it transparent): the compressor codes long runs of one number in
// few codes, so a change costs it far more than a pixel does.
constexpr long CHANGE_COST = 192;

// Which pixels of an area the frame before already shows, row by row.
std::vector<std::uint8_t> unchanged_pixels(const std::vector<std::uint8_t>& frame,
                                           const std::vector<std::uint8_t>& before, int width,
                                           const Area& area) {
    std::vector<std::uint8_t> same;
    same.reserve(static_cast<std::size_t>(area.width) * area.height);
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = area.x; x < area.x + area.width; ++x) {
            same.push_back(before[row + x] == frame[row + x] ? 1 : 0);
        }
    }
    return same;
}

// An area's pixels with each one the frame before already shows (`same`)
// either shown or left transparent, whichever makes the fewest changes of
// colour number along the rows read as one line, a change costing
// CHANGE_COST and a pixel shown colour_cost. On a tie a pixel stays
// transparent. Worked out by dynamic programming over the two ways each
// pixel can go.
std::vector<std::uint8_t> fewest_changes(const std::vector<std::uint8_t>& pixels,
                                         const std::vector<std::uint8_t>& same, int transparent,
                                         long colour_cost) {
    // cost[0]: the least cost so far with this pixel transparent, cost[1]:
    // with it shown; came[i] bit w: the way the pixel before went when pixel
    // i goes way w.
    constexpr long NEVER = LONG_MAX / 2;
    std::vector<std::uint8_t> came(pixels.size(), 0);
    long cost[2] = {same[0] != 0 ? 0 : NEVER, same[0] != 0 ? colour_cost : 0};
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        long next[2] = {NEVER, NEVER};
        for (int way = same[i] != 0 ? 0 : 1; way < 2; ++way) {
            const int number = way == 0 ? transparent : pixels[i];
            // From a transparent pixel, then from a shown one: the first
            // wins a tie.
            const long from_clear = cost[0] + (number != transparent ? CHANGE_COST : 0);
            const long from_shown = cost[1] + (number != pixels[i - 1] ? CHANGE_COST : 0);
            const bool shown_before = from_shown < from_clear;
            next[way] = (shown_before ? from_shown : from_clear) +
                        (way == 1 && same[i] != 0 ? colour_cost : 0);
            came[i] |= static_cast<std::uint8_t>((shown_before ? 1 : 0) << way);
        }
        cost[0] = next[0];
        cost[1] = next[1];
    }
    std::vector<std::uint8_t> out(pixels.size());
    int way = cost[1] < cost[0] ? 1 : 0;
    for (std::size_t i = pixels.size(); i-- > 0;) {
        out[i] = way == 0 ? static_cast<std::uint8_t>(transparent) : pixels[i];
        way = (came[i] >> way) & 1;
    }
    return out;
}

// The bits a pixel of an image needs: enough for the highest colour number
// in it, at least 2 (the least a GIF's compressor starts from).
int code_bits(const std::vector<std::uint8_t>& pixels) {
    int highest = 0;
    for (const std::uint8_t pixel : pixels) {
        highest = pixel > highest ? pixel : highest;
    }
    int bits = 2;
    while ((1 << bits) <= highest) {
        ++bits;
    }
    return bits;
}

// GIF's compression of an image's pixels: LZW from `bits` bits a pixel,
// codes packed from the lowest bit. When its dictionary is full, giflib's
// compressor starts again from an empty one; kept full instead, with no new
// strings, it often does better on frames that repeat themselves. Both are GIF, which every decoder
// reads; the smaller wins.
class LzwCoder {
  public:
    // When full: start again at once (RESTART) or keep the table (KEEP).
    enum class Full { RESTART, KEEP };

    LzwCoder(int bits, std::uint8_t first)
        : bits_(bits), strings_(static_cast<std::size_t>(MAX_CODES) << bits, -1) {
        start_table();
        put(1 << bits_);
        current_ = first;
    }

    // Codes pixels from `from` on; with stop_when_full, only until the
    // dictionary fills, returning where it did. The two ways part only
    // there, so a copy of the coder then carries on the other way.
    std::size_t code(const std::vector<std::uint8_t>& pixels, std::size_t from, Full full,
                     bool stop_when_full) {
        for (std::size_t i = from; i < pixels.size(); ++i) {
            const int pixel = pixels[i];
            std::int16_t& longer = strings_[(static_cast<std::size_t>(current_) << bits_) | pixel];
            if (longer >= 0) {
                current_ = longer;
                continue;
            }
            if (next_ >= MAX_CODES - 1 && stop_when_full) {
                return i;
            }
            put(current_);
            if (next_ < MAX_CODES - 1) {
                longer = static_cast<std::int16_t>(next_++);
            } else if (full == Full::RESTART) {
                put(1 << bits_);
                std::fill(strings_.begin(), strings_.end(), -1);
                start_table();
            }
            current_ = pixel;
        }
        return pixels.size();
    }

    // The last string, the end of the image, and the codes as bytes.
    std::string finish() {
        put(current_);
        put((1 << bits_) + 1);
        if (filled_ > 0) {
            out_.push_back(static_cast<char>(buffer_ & 0xff));
        }
        return out_;
    }

  private:
    static constexpr int MAX_CODES = 4096;

    void start_table() {
        next_ = (1 << bits_) + 2;
        width_ = bits_ + 1;
    }

    // A code at the present width; the width grows, as the decoder's does,
    // once the next string's code would not fit.
    void put(int code) {
        buffer_ |= static_cast<std::uint32_t>(code) << filled_;
        filled_ += width_;
        while (filled_ >= 8) {
            out_.push_back(static_cast<char>(buffer_ & 0xff));
            buffer_ >>= 8;
            filled_ -= 8;
        }
        if (next_ >= (1 << width_) && width_ < 12) {
            ++width_;
        }
    }

    int bits_;
    std::vector<std::int16_t> strings_; // a string's code and a pixel to the longer string's
    int current_ = 0;                   // the string matched so far
    int next_ = 0;
    int width_ = 0;
    std::uint32_t buffer_ = 0;
    int filled_ = 0;
    std::string out_;
};

// An image's compressed data, the smaller of the two ways.
std::string compressed(const std::vector<std::uint8_t>& pixels) {
    LzwCoder restart(code_bits(pixels), pixels.empty() ? 0 : pixels[0]);
    const std::size_t full = restart.code(pixels, 1, LzwCoder::Full::RESTART, true);
    if (full == pixels.size()) {
        return restart.finish();
    }
    LzwCoder keep = restart;
    restart.code(pixels, full, LzwCoder::Full::RESTART, false);
    keep.code(pixels, full, LzwCoder::Full::KEEP, false);
    std::string restarted = restart.finish();
    std::string kept = keep.finish();
    return kept.size() < restarted.size() ? kept : restarted;
}

// One image of the file: its control block (delay, transparency) and its
// compressed pixels, in giflib's blocks of up to 255 bytes. The image uses
// the global colour table; giflib writes the starting code size from that
// table's BitsPerPixel, so it is set for the image and put back after.
bool put_image(GifFileType* file, const Area& area, const std::string& data, int bits,
               int delay_centiseconds, int transparent) {
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay_centiseconds, transparent};
    GifByteType extension[4];
    const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
    const int table_bits = file->SColorMap->BitsPerPixel;
    file->SColorMap->BitsPerPixel = bits;
    bool ok =
        EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, length, extension) == GIF_OK &&
        EGifPutImageDesc(file, area.x, area.y, area.width, area.height, false, nullptr) == GIF_OK;
    file->SColorMap->BitsPerPixel = table_bits;
    GifByteType block[256];
    for (std::size_t at = 0; ok && at < data.size(); at += 255) {
        const std::size_t n = data.size() - at < 255 ? data.size() - at : 255;
        block[0] = static_cast<GifByteType>(n);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n, block + 1);
        ok = (at == 0 ? EGifPutCode(file, bits, block) : EGifPutCodeNext(file, block)) == GIF_OK;
    }
    return ok && EGifPutCodeNext(file, nullptr) == GIF_OK;
}

// The costs of a shown pixel that fewest_changes tries, one form each.
constexpr long COLOUR_COSTS[] = {2, 3, 4};

} // namespace

bool encode_gif(const std::vector<std::vector<std::uint8_t>>& frames, int width, int height,
                int delay_centiseconds, std::string* gif, std::string* error,
                const std::uint8_t (*colours_rgb)[3]) {
    gif->clear();
    for (const std::vector<std::uint8_t>& frame : frames) {
        if (frame.size() != static_cast<std::size_t>(width) * height) {
            *error = "cannot encode the GIF: a frame of the wrong size";
            return false;
        }
    }
    // The colour table in a new order: first the colours that the frames
    // after the first change to, most often first, then an entry that stands
    // for "as the frame before" (transparent), then the other colours. The
    // changing frames then need as few bits a pixel as their colours do.
    long changes[LINE_GIF_COLOURS] = {};
    bool used[LINE_GIF_COLOURS] = {};
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (std::size_t i = 0; i < frames[f].size(); ++i) {
            const int pixel = frames[f][i] & 15;
            used[pixel] = true;
            changes[pixel] += f > 0 && frames[f - 1][i] != frames[f][i] ? 1 : 0;
        }
    }
    int order[LINE_GIF_COLOURS];
    for (int n = 0; n < LINE_GIF_COLOURS; ++n) {
        order[n] = n;
    }
    std::stable_sort(order, order + LINE_GIF_COLOURS, [&](int a, int b) {
        return changes[a] != changes[b] ? changes[a] > changes[b] : used[a] && !used[b];
    });
    int transparent = 0;
    while (transparent < LINE_GIF_COLOURS && changes[order[transparent]] > 0) {
        ++transparent;
    }
    int in_use = 0;
    for (const bool u : used) {
        in_use += u ? 1 : 0;
    }
    // With all 16 in use the table doubles to hold the transparent entry.
    const int table = in_use < LINE_GIF_COLOURS ? LINE_GIF_COLOURS : 2 * LINE_GIF_COLOURS;
    std::uint8_t index_of[LINE_GIF_COLOURS] = {};
    GifColorType colours[2 * LINE_GIF_COLOURS] = {};
    for (int i = 0, slot = 0; i < LINE_GIF_COLOURS; ++i, ++slot) {
        slot += slot == transparent ? 1 : 0;
        if (slot >= table) {
            break; // an unused colour with no room left: never referred to
        }
        const int n = order[i];
        index_of[n] = static_cast<std::uint8_t>(slot);
        std::uint8_t c[3];
        if (colours_rgb != nullptr) {
            std::memcpy(c, colours_rgb[n], 3);
        } else {
            palette_rgb(STARTUP_PALETTE[n], c);
        }
        colours[slot] = GifColorType{c[0], c[1], c[2]};
    }
    std::vector<std::vector<std::uint8_t>> indexed(frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
        indexed[f].resize(frames[f].size());
        for (std::size_t i = 0; i < frames[f].size(); ++i) {
            indexed[f][i] = index_of[frames[f][i] & 15];
        }
    }
    int code = 0;
    GifFileType* file = EGifOpen(gif, append_bytes, &code);
    if (file == nullptr) {
        return failed(code, error);
    }
    ColorMapObject* map = GifMakeMapObject(table, colours);
    if (map == nullptr) {
        EGifCloseFile(file, &code);
        return failed(E_GIF_ERR_NOT_ENOUGH_MEM, error);
    }
    bool ok = true;
    EGifSetGifVersion(file, true);
    ok = ok && EGifPutScreenDesc(file, width, height, map->BitsPerPixel, 0, map) == GIF_OK;
    // Loop for ever: the application extension browsers and viewers read.
    static const char LOOP_NAME[] = "NETSCAPE2.0";
    static const unsigned char LOOP_FOREVER[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(file, 11, LOOP_NAME) == GIF_OK &&
         EGifPutExtensionBlock(file, 3, LOOP_FOREVER) == GIF_OK &&
         EGifPutExtensionTrailer(file) == GIF_OK;
    // The first frame whole; each later one only in the rectangle where it
    // changes, in whichever form compresses smallest: as it is, or with
    // pixels the frame before already shows left transparent where that makes
    // the fewest changes of colour number (for each of COLOUR_COSTS). A frame
    // the same as the one before is one transparent pixel, keeping its time.
    for (std::size_t f = 0; ok && f < indexed.size(); ++f) {
        const std::vector<std::uint8_t>* before = f == 0 ? nullptr : &indexed[f - 1];
        Area area = before == nullptr ? Area{0, 0, width, height}
                                      : changed_area(*before, indexed[f], width, height);
        if (area.width == 0) {
            const std::vector<std::uint8_t> nothing{static_cast<std::uint8_t>(transparent)};
            ok = put_image(file, Area{0, 0, 1, 1}, compressed(nothing), code_bits(nothing),
                           delay_centiseconds, transparent);
            continue;
        }
        std::vector<std::uint8_t> best = area_pixels(indexed[f], width, area);
        std::string best_data = compressed(best);
        int best_transparent = NO_TRANSPARENT_COLOR;
        const std::vector<std::uint8_t> same =
            before == nullptr ? std::vector<std::uint8_t>{}
                              : unchanged_pixels(indexed[f], *before, width, area);
        const std::vector<std::uint8_t> shown = best;
        for (const long colour_cost : COLOUR_COSTS) {
            if (before == nullptr) {
                break;
            }
            std::vector<std::uint8_t> pixels =
                fewest_changes(shown, same, transparent, colour_cost);
            std::string data = compressed(pixels);
            if (data.size() < best_data.size()) {
                best_data = std::move(data);
                best = std::move(pixels);
                best_transparent = transparent;
            }
        }
        ok =
            put_image(file, area, best_data, code_bits(best), delay_centiseconds, best_transparent);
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
                        const LineWaveMatch& match, bool contrast) {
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
    std::uint8_t colours[LINE_GIF_COLOURS][3];
    line_gif_colours(contrast, colours);
    return encode_gif(frames, width * scale, height * scale, LINE_GIF_DELAY_CS, gif, error,
                      colours);
}

bool svg_frames_gif(const std::vector<std::string>& svgs, int width, int height, int scale,
                    int delay_centiseconds, bool contrast, std::string* gif, std::string* error) {
    std::vector<std::vector<std::uint8_t>> frames(svgs.size());
    for (std::size_t f = 0; f < svgs.size(); ++f) {
        if (!raster_frame(svgs[f], width, height, scale, &frames[f], error)) {
            return false;
        }
    }
    std::uint8_t colours[LINE_GIF_COLOURS][3];
    line_gif_colours(contrast, colours);
    return encode_gif(frames, width * scale, height * scale, delay_centiseconds, gif, error,
                      colours);
}

bool write_line_gif(const std::string& path, std::complex<double> gamma, int scale,
                    std::string* error, const LineWaveMatch& match, bool contrast) {
    std::string gif;
    if (!line_animation_gif(gamma, scale, &gif, error, match, contrast)) {
        return false;
    }
    return write_gif_file(path, gif, error);
}

bool write_gif_file(const std::string& path, const std::string& gif, std::string* error) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const WholeFile file{name, [&gif](std::FILE* out, std::string* reason) {
                             return write_file_contents(out, gif, reason);
                         }};
    return write_whole_files(dir, {file}, false, error);
}

} // namespace vantorel
