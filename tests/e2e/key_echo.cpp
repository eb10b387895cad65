// Prints every value that getch delivers, one a line, and ends after Escape.
// The window and browser tests type keys at it, to check that keys reach the
// program as the PC keyboard delivered them; it links with either host.
#include "platform/console.h"
#include "platform/graphics.h"

#include <cstdio>

int main() {
    using namespace vantorel;
    registerfarbgidriver(vga_driver_data);
    int driver = 0;
    int mode = 0;
    initgraph(&driver, &mode, "");
    if (int result = graphresult(); result != GR_OK) {
        std::printf("Graphics error: %s\n", grapherrormsg(result));
        return 1;
    }
    // A cleared screen in light grey says that the program is ready for keys.
    setbkcolor(7);
    cleardevice();
    int previous = -1;
    for (;;) {
        int value = getch();
        std::printf("%d\n", value);
        std::fflush(stdout);
        if (value == 27 && previous != 0)
            break;
        previous = value;
    }
    closegraph();
    return 0;
}
