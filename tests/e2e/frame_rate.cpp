// Prints the display refreshes a second that the desktop window paces its
// presents to, as it finds them on the display it opens on.
#include "hosts/desktop/sdl_window.h"

#include <cstdio>

int main() {
    char reason[128];
    if (!vantorel::sdl_window_open(reason, sizeof reason)) {
        std::printf("%s\n", reason);
        return 1;
    }
    std::printf("%.3f\n", 1e6 / static_cast<double>(vantorel::sdl_window_frame_us()));
    vantorel::sdl_window_close();
    return 0;
}
