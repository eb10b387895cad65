// Where the 640 x 480 picture goes in a window or screen of a given size,
// and how a fractional scale blends it.
#pragma once

#include <cstdint>

namespace vantorel {

constexpr int PICTURE_WIDTH = 640;
constexpr int PICTURE_HEIGHT = 480;

// The picture's place in the room: its top left (negative when the room is
// smaller than the picture, which then shows cropped at its own size), its
// size, and the whole-number scale when the size is one (0 otherwise).
struct PictureFit {
    int x, y, w, h;
    int whole;
};

// The largest size with the picture's 4:3 shape that fits, centred. Rooms
// smaller than the picture show it unscaled.
PictureFit fit_picture(int room_w, int room_h);

// A fractional scale shows the area average of the picture as if scaled up
// by a whole number with square pixels: each screen pixel takes the colours
// of the picture pixels under it in proportion to the area they cover, so an
// edge is blended over at most one screen pixel and every picture pixel is
// as wide as its neighbours. Scaling up, a screen pixel covers at most two
// picture pixels along each axis: first, and first + 1 unless weight is 256.
struct ScaleTap {
    std::int16_t first;
    std::uint16_t weight; // share of first, out of 256
};

// Fills taps[0 .. dest - 1] for scaling source pixels up to dest (dest > source).
void scale_taps(int source, int dest, ScaleTap* taps);

// The screen pixels, from first to last, that show any of the picture
// pixels from s0 to s1 when source pixels are scaled to dest.
void screen_span(int source, int dest, int s0, int s1, int* first, int* last);

} // namespace vantorel
