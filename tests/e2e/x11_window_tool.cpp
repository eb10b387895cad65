// What the end-to-end test needs from X that xdotool cannot do without a
// window manager:
//   x11_window_tool close WINDOW
//       asks the window to close, as a window manager's close button does
//       (a WM_DELETE_WINDOW message);
//   x11_window_tool count WINDOW RRGGBB [X Y W H]
//       prints how many pixels of the window (or of that part of it) show
//       the colour.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int send_close(Display* display, Window window) {
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(delete_window);
    event.xclient.data.l[1] = CurrentTime;
    if (XSendEvent(display, window, False, NoEventMask, &event) == 0) {
        std::fprintf(stderr, "x11_window_tool: cannot send to window 0x%lx\n", window);
        return 1;
    }
    XSync(display, False);
    return 0;
}

// The position of a mask's lowest bit and the mask's width, to decode pixels.
void mask_shape(unsigned long mask, int* shift, int* bits) {
    *shift = 0;
    *bits = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        (*shift)++;
    }
    while ((mask & 1) != 0) {
        mask >>= 1;
        (*bits)++;
    }
}

unsigned channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    int bits = 0;
    mask_shape(mask, &shift, &bits);
    if (bits == 0)
        return 0;
    unsigned long value = (pixel & mask) >> shift;
    return static_cast<unsigned>(value * 255 / ((1UL << bits) - 1));
}

int count_colour(Display* display, Window window, unsigned long rgb, int x, int y, int w, int h) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return -1;
    if (w <= 0 || h <= 0) {
        x = 0;
        y = 0;
        w = attributes.width;
        h = attributes.height;
    }
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (image == nullptr)
        return -1;
    long count = 0;
    for (int row = 0; row < h; row++) {
        for (int column = 0; column < w; column++) {
            unsigned long pixel = XGetPixel(image, column, row);
            unsigned long seen = (channel(pixel, image->red_mask) << 16) |
                                 (channel(pixel, image->green_mask) << 8) |
                                 channel(pixel, image->blue_mask);
            if (seen == rgb)
                count++;
        }
    }
    XDestroyImage(image);
    std::printf("%ld\n", count);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "close") != 0 && std::strcmp(argv[1], "count") != 0) ||
        (std::strcmp(argv[1], "count") == 0 && argc != 4 && argc != 8)) {
        std::fprintf(stderr, "usage: x11_window_tool close WINDOW\n"
                             "       x11_window_tool count WINDOW RRGGBB [X Y W H]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_window_tool: cannot open display\n");
        return 1;
    }
    auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    int status = 0;
    if (std::strcmp(argv[1], "close") == 0) {
        status = send_close(display, window);
    } else {
        unsigned long rgb = std::strtoul(argv[3], nullptr, 16);
        int x = argc == 8 ? std::atoi(argv[4]) : 0;
        int y = argc == 8 ? std::atoi(argv[5]) : 0;
        int w = argc == 8 ? std::atoi(argv[6]) : 0;
        int h = argc == 8 ? std::atoi(argv[7]) : 0;
        if (count_colour(display, window, rgb, x, y, w, h) != 0) {
            std::fprintf(stderr, "x11_window_tool: cannot read window 0x%lx\n", window);
            status = 1;
        }
    }
    XCloseDisplay(display);
    return status;
}
