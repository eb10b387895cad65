// Draws a white screen and, within the same display refresh, a yellow one,
// then waits for a key in getch: the window holds the yellow picture, which
// only the wait can show. Ends after any key.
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
    delay(500); // the window is shown and drawn
    setbkcolor(15);
    cleardevice();
    delay(1); // shows white
    setbkcolor(14);
    cleardevice();
    getch();
    closegraph();
    return 0;
}
