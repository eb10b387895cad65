// Prints every value that getch delivers in the browser, one a line, and
// ends after Escape. The browser test types keys at it, to check that the
// page's keys reach the program as the PC keyboard delivered them.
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
