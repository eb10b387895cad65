// The desktop window: opening it, scaling the picture into it and showing
// what changed, and switching full screen.
#pragma once

#include "platform/host.h"

#include <cstdint>

namespace vantorel {

// Opens the window, or writes a short reason and returns false.
bool sdl_window_open(char* reason, int reason_size);
void sdl_window_close();
bool sdl_window_is_open();

// Takes the layer's framebuffer and palette and shows what changed; see
// host_show for waiting.
void sdl_window_show(const std::uint8_t* pixels, const std::uint8_t palette[16], DirtyRect changed,
                     bool waiting);

// The window was uncovered or resized: its picture must be drawn in full.
void sdl_window_expose();
// Draws the picture now if it must be drawn in full.
void sdl_window_refresh();

void sdl_window_toggle_full_screen();

} // namespace vantorel
