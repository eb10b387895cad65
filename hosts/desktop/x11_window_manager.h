// Whether an X11 window manager that does full screen runs on a display.
#pragma once

namespace vantorel {

// display is the Xlib Display* of the window.
bool x11_window_manager_does_full_screen(void* display);

} // namespace vantorel
