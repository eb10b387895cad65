// What a display shows now, by colour number, for hosts that show only what
// changed. The layer marks the whole screen after a palette change or a clear
// of a clear screen, which change few pixels or none; comparing with what is
// shown finds the pixels that really changed.
#pragma once

#include "platform/host.h"

#include <cstdint>

namespace vantorel {

struct ShownPicture {
    std::uint8_t pixels[480][640];
    std::uint8_t palette[16];
    bool palette_known = false; // false until a palette is taken
};

// The part of r (within the 640 x 480 picture now) whose pixels differ from
// what is shown.
DirtyRect changed_pixels(const ShownPicture& shown, const std::uint8_t* now, DirtyRect r);

// The part of row y from x0 to x1 whose pixels differ from what is shown, in
// first and last; false when none do.
bool changed_span(const ShownPicture& shown, const std::uint8_t* now, int y, int x0, int x1,
                  int* first, int* last);

// Takes the pixels of r in now as shown.
void remember_pixels(ShownPicture* shown, const std::uint8_t* now, DirtyRect r);

// The smallest rectangle holding every pixel of now whose colour number is
// marked: all that a change of those entries makes look different.
DirtyRect colour_extent(const std::uint8_t* now, const bool marked[16]);

// Takes a palette as shown. Returns false when it is the one shown already;
// otherwise true, with the extent of the pixels of now whose entries changed:
// all that the new palette makes look different.
bool take_shown_palette(ShownPicture* shown, const std::uint8_t palette[16],
                        const std::uint8_t* now, DirtyRect* looks_different);

} // namespace vantorel
