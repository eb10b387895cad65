// Measures what the desktop host costs while the program waits: runs one of
// the program's kinds of waiting loop in a real window for some seconds and
// prints the share of a core it used and how long its frames took.
//   host_load_probe wheel|rays|idle|palette SECONDS
// wheel:   a small drawing changes every delay(5), as at the question screen;
// rays:    a line is drawn between key polls, as on the title;
// idle:    delay(100) with nothing drawn, as at the page prompt;
// palette: one palette entry changes every delay(100), as on the closing screen.
#include "platform/console.h"
#include "platform/graphics.h"

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantorel {

namespace {

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void hand(int angle, int length, int colour) {
    double radians = angle * 3.14159265358979 / 180.0;
    setcolor(colour);
    line(320, 120, 320 + static_cast<int>(length * std::cos(radians)),
         120 - static_cast<int>(length * std::sin(radians)));
}

// One frame of the chosen loop; returns the delay it asks for, or 0.
unsigned frame(const char* mode, long n) {
    if (std::strcmp(mode, "wheel") == 0) {
        int previous = static_cast<int>((n - 1) % 360);
        int angle = static_cast<int>(n % 360);
        hand(previous, 60, 0);
        hand(angle, 60, 14);
        return 5;
    }
    if (std::strcmp(mode, "rays") == 0) {
        hand(static_cast<int>(n % 360), 200, static_cast<int>(1 + n / 360 % 15));
        return 0;
    }
    if (std::strcmp(mode, "palette") == 0) {
        setpalette(9, static_cast<int>(1 + n % 63));
        return 100;
    }
    return 100;
}

int probe(const char* mode, double seconds) {
    registerfarbgidriver(vga_driver_data);
    registerfarbgifont(small_font_data);
    int driver = 0;
    int graphics_mode = 0;
    initgraph(&driver, &graphics_mode, "");
    if (int result = graphresult(); result != GR_OK) {
        std::printf("Graphics error: %s\n", grapherrormsg(result));
        return 1;
    }
    if (std::strcmp(mode, "palette") == 0) {
        settextstyle(SMALL_FONT, HORIZ_DIR, 8);
        setcolor(9);
        outtextxy(200, 300, "Restart?");
    }
    double cpu_start = cpu_seconds();
    double start = wall_seconds();
    long frames = 0;
    unsigned pause = 0;
    while (wall_seconds() - start < seconds) {
        pause = frame(mode, frames);
        if (pause > 0)
            delay(pause);
        if (kbhit() != 0)
            break;
        frames++;
    }
    double wall = wall_seconds() - start;
    double cpu = cpu_seconds() - cpu_start;
    std::printf("%-8s %5.1f s  cpu %5.2f %% of a core  %ld frames  %.3f ms a frame", mode, wall,
                100.0 * cpu / wall, frames, frames > 0 ? 1000.0 * wall / frames : 0.0);
    if (pause > 0)
        std::printf(" (delay %u)", pause);
    std::printf("\n");
    closegraph();
    return 0;
}

} // namespace

} // namespace vantorel

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: host_load_probe wheel|rays|idle|palette SECONDS\n");
        return 2;
    }
    return vantorel::probe(argv[1], std::atof(argv[2]));
}
