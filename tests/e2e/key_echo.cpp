// Prints every value that getch delivers in a real window, one a line, and
// ends after Escape. The end-to-end test types keys at it.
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
