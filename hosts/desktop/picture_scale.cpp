#include "hosts/desktop/picture_scale.h"

namespace vantorel {

PictureFit fit_picture(int room_w, int room_h) {
    PictureFit fit{};
    if (room_w < PICTURE_WIDTH || room_h < PICTURE_HEIGHT) {
        fit.w = PICTURE_WIDTH;
        fit.h = PICTURE_HEIGHT;
    } else if (static_cast<long>(room_w) * PICTURE_HEIGHT <=
               static_cast<long>(room_h) * PICTURE_WIDTH) {
        fit.w = room_w; // as wide as the room
        fit.h = static_cast<int>(static_cast<long>(room_w) * PICTURE_HEIGHT / PICTURE_WIDTH);
    } else {
        fit.h = room_h; // as high as the room
        fit.w = static_cast<int>(static_cast<long>(room_h) * PICTURE_WIDTH / PICTURE_HEIGHT);
    }
    if (fit.w % PICTURE_WIDTH == 0 && fit.h == fit.w / PICTURE_WIDTH * PICTURE_HEIGHT)
        fit.whole = fit.w / PICTURE_WIDTH;
    fit.x = (room_w - fit.w) / 2;
    fit.y = (room_h - fit.h) / 2;
    return fit;
}

// Screen pixel d covers the picture from d * source / dest to
// (d + 1) * source / dest; in units of 1 / dest, from d * source on.
void scale_taps(int source, int dest, ScaleTap* taps) {
    for (int d = 0; d < dest; d++) {
        long start = static_cast<long>(d) * source;
        long end = start + source;
        long first = start / dest;
        long boundary = (first + 1) * dest; // where picture pixel first ends
        long share = boundary >= end ? source : boundary - start;
        long weight = (share * 256 + source / 2) / source;
        if (first == source - 1 || weight > 256)
            weight = 256;
        taps[d] = ScaleTap{static_cast<std::int16_t>(first), static_cast<std::uint16_t>(weight)};
    }
}

void screen_span(int source, int dest, int s0, int s1, int* first, int* last) {
    *first = static_cast<int>(static_cast<long>(s0) * dest / source);
    long end = static_cast<long>(s1 + 1) * dest; // in units of 1 / source
    *last = static_cast<int>((end + source - 1) / source) - 1;
    if (*last > dest - 1)
        *last = dest - 1;
}

} // namespace vantorel
