// What the end-to-end test needs from X that xdotool cannot do without a
// window manager:
//   x11_window_tool close WINDOW
//       asks the window to close, as a window manager's close button does
//       (a WM_DELETE_WINDOW message);
//   x11_window_tool count WINDOW RRGGBB [X Y W H]
//       prints how many pixels of the window (or of that part of it) show
//       the colour;
//   x11_window_tool compare WINDOW PICTURE.png X Y W H
//       checks that the window shows the picture scaled to W x H at X, Y on
//       black, each window pixel the area average of the picture under it
//       (sharp and even at any scale); prints the number of pixels that are
//       not so, status 1 if any;
//   x11_window_tool compare WINDOW PICTURE.png X Y W H PX PY PW PH [RRGGBB]
//       the same within the part PX, PY, PW x PH of the picture only, and
//       not at all where the picture shows RRGGBB: the parts that animate;
//   x11_window_tool contrast WINDOW
//       prints the lowest contrast against black (relative luminance) of the
//       colours the window shows other than black;
//   x11_window_tool icon WINDOW [PICTURE.png]
//       prints the size of the window's first icon (_NET_WM_ICON), or "none";
//       with a picture, the number of the icon's pixels (colour and alpha)
//       that differ from it, status 1 if any or if the sizes differ.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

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

// The window's pixels as 0xRRGGBB, row by row.
bool read_window(Display* display, Window window, int* w, int* h, std::vector<std::uint32_t>* out) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return false;
    *w = attributes.width;
    *h = attributes.height;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(*w),
                              static_cast<unsigned>(*h), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    out->assign(static_cast<std::size_t>(*w) * *h, 0);
    for (int row = 0; row < *h; row++) {
        for (int column = 0; column < *w; column++) {
            unsigned long pixel = XGetPixel(image, column, row);
            (*out)[static_cast<std::size_t>(row) * *w + column] =
                (channel(pixel, image->red_mask) << 16) | (channel(pixel, image->green_mask) << 8) |
                channel(pixel, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return true;
}

// The picture as 0xRRGGBB, or with alpha as 0xAARRGGBB (not premultiplied).
bool read_png(const char* path, int* w, int* h, std::vector<std::uint32_t>* out,
              bool alpha = false) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0)
        return false;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const std::size_t size = alpha ? 4 : 3;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0)
        return false;
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    out->resize(static_cast<std::size_t>(*w) * *h);
    for (std::size_t i = 0; i < out->size(); i++) {
        (*out)[i] = (rgb[i * size] << 16) | (rgb[i * size + 1] << 8) | rgb[i * size + 2];
        if (alpha)
            (*out)[i] |= static_cast<std::uint32_t>(rgb[i * size + 3]) << 24;
    }
    return true;
}

// How much of window pixel d, as a share of it, picture pixel p covers when
// n picture pixels are scaled to size window pixels.
double share(int d, int p, int n, int size) {
    double from = static_cast<double>(d) * n / size;
    double to = static_cast<double>(d + 1) * n / size;
    double overlap = std::min(to, p + 1.0) - std::max(from, static_cast<double>(p));
    return overlap > 0 ? overlap / (to - from) : 0;
}

// Each window pixel inside the picture's place shows the average of the
// picture's colours under it, weighted by the area they cover (a whole-number
// scale gives each window pixel a single picture pixel); outside it, black.
// A blurred picture spreads colours beyond that, a nearest-neighbour one
// misses the blend at edges.
// The part of a picture that a comparison looks at, and a colour it skips.
struct Part {
    int x0 = 0, y0 = 0, x1 = 1 << 30, y1 = 1 << 30; // inclusive
    long skip = -1;                                 // 0xRRGGBB, or -1
};

int compare(Display* display, Window window, const char* path, int x, int y, int w, int h,
            const Part& part) {
    constexpr int TOLERANCE = 8; // rounding, per channel, out of 255
    int ww = 0, wh = 0, pw = 0, ph = 0;
    std::vector<std::uint32_t> shown, picture;
    if (!read_window(display, window, &ww, &wh, &shown) || !read_png(path, &pw, &ph, &picture)) {
        std::fprintf(stderr, "x11_window_tool: cannot read the window or %s\n", path);
        return 2;
    }
    long wrong = 0;
    for (int wy = 0; wy < wh; wy++) {
        for (int wx = 0; wx < ww; wx++) {
            std::uint32_t seen = shown[static_cast<std::size_t>(wy) * ww + wx];
            if (wx < x || wx >= x + w || wy < y || wy >= y + h) {
                wrong += seen != 0;
                continue;
            }
            int dx = wx - x, dy = wy - y;
            int x0 = static_cast<int>(static_cast<long>(dx) * pw / w);
            int y0 = static_cast<int>(static_cast<long>(dy) * ph / h);
            double sum[3] = {0, 0, 0};
            bool skipped = false;
            for (int py = y0; py <= std::min(y0 + 2, ph - 1); py++) {
                for (int px = x0; px <= std::min(x0 + 2, pw - 1); px++) {
                    double weight = share(dx, px, pw, w) * share(dy, py, ph, h);
                    std::uint32_t c = picture[static_cast<std::size_t>(py) * pw + px];
                    skipped =
                        skipped || (weight > 0 &&
                                    (px < part.x0 || px > part.x1 || py < part.y0 || py > part.y1 ||
                                     c == static_cast<std::uint32_t>(part.skip)));
                    for (int k = 0; k < 3; k++)
                        sum[k] += weight * ((c >> (8 * k)) & 255);
                }
            }
            if (skipped)
                continue;
            bool ok = true;
            for (int k = 0; k < 3; k++) {
                int v = static_cast<int>((seen >> (8 * k)) & 255);
                ok = ok && std::abs(v - static_cast<int>(std::lround(sum[k]))) <= TOLERANCE;
            }
            wrong += !ok;
        }
    }
    std::printf("%ld\n", wrong);
    return wrong == 0 ? 0 : 1;
}

double luminance(std::uint32_t rgb) {
    double sum = 0;
    const double weights[3] = {0.0722, 0.7152, 0.2126}; // blue, green, red
    for (int k = 0; k < 3; k++) {
        double c = ((rgb >> (8 * k)) & 255) / 255.0;
        c = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        sum += weights[k] * c;
    }
    return sum;
}

int lowest_contrast(Display* display, Window window) {
    int w = 0, h = 0;
    std::vector<std::uint32_t> shown;
    if (!read_window(display, window, &w, &h, &shown))
        return 1;
    std::set<std::uint32_t> colours(shown.begin(), shown.end());
    double lowest = 21;
    for (std::uint32_t c : colours) {
        if (c != 0)
            lowest = std::min(lowest, (luminance(c) + 0.05) / 0.05);
    }
    std::printf("%.2f\n", lowest);
    return 0;
}

// The window's first icon (_NET_WM_ICON: its width, its height, then its
// pixels as 0xAARRGGBB, row by row), its size printed; with a picture, the
// pixels that differ from it counted too.
int icon(Display* display, Window window, const char* picture) {
    Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, icon, 0, 2 + 1024 * 1024, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) != Success ||
        data == nullptr || count < 2) {
        std::printf("none\n");
        if (data != nullptr)
            XFree(data);
        return picture != nullptr ? 1 : 0;
    }
    // Xlib hands format-32 items over as longs.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    const unsigned long w = values[0], h = values[1];
    std::printf("%lux%lu\n", w, h);
    int status = 0;
    if (picture != nullptr) {
        int pw = 0, ph = 0;
        std::vector<std::uint32_t> wanted;
        if (!read_png(picture, &pw, &ph, &wanted, true)) {
            std::fprintf(stderr, "x11_window_tool: cannot read %s\n", picture);
            status = 1;
        } else if (static_cast<unsigned long>(pw) != w || static_cast<unsigned long>(ph) != h ||
                   count < 2 + w * h) {
            std::printf("the picture is %dx%d\n", pw, ph);
            status = 1;
        } else {
            long differ = 0;
            for (std::size_t i = 0; i < wanted.size(); i++)
                differ += (values[2 + i] & 0xffffffffUL) != wanted[i];
            std::printf("%ld\n", differ);
            status = differ == 0 ? 0 : 1;
        }
    }
    XFree(data);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    const char* command = argc >= 3 ? argv[1] : "";
    bool count = std::strcmp(command, "count") == 0;
    bool single = std::strcmp(command, "close") == 0 || std::strcmp(command, "contrast") == 0;
    bool icon_command = std::strcmp(command, "icon") == 0;
    if (!(single && argc == 3) && !(icon_command && (argc == 3 || argc == 4)) &&
        !(count && (argc == 4 || argc == 8)) &&
        !(std::strcmp(command, "compare") == 0 && (argc == 8 || argc == 12 || argc == 13))) {
        std::fprintf(stderr, "usage: x11_window_tool close|contrast WINDOW\n"
                             "       x11_window_tool icon WINDOW [PICTURE.png]\n"
                             "       x11_window_tool count WINDOW RRGGBB [X Y W H]\n"
                             "       x11_window_tool compare WINDOW PICTURE.png X Y W H\n"
                             "                       [PX PY PW PH [RRGGBB]]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_window_tool: cannot open display\n");
        return 1;
    }
    auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    int status = 0;
    if (std::strcmp(command, "close") == 0) {
        status = send_close(display, window);
    } else if (std::strcmp(command, "contrast") == 0) {
        status = lowest_contrast(display, window);
    } else if (std::strcmp(command, "icon") == 0) {
        status = icon(display, window, argc == 4 ? argv[3] : nullptr);
    } else if (std::strcmp(command, "compare") == 0) {
        Part part;
        if (argc >= 12) {
            part.x0 = std::atoi(argv[8]);
            part.y0 = std::atoi(argv[9]);
            part.x1 = part.x0 + std::atoi(argv[10]) - 1;
            part.y1 = part.y0 + std::atoi(argv[11]) - 1;
        }
        if (argc == 13)
            part.skip = static_cast<long>(std::strtoul(argv[12], nullptr, 16));
        status = compare(display, window, argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                         std::atoi(argv[6]), std::atoi(argv[7]), part);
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
