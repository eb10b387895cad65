/* The pace of the title's rays or of the question's waiting wheel, read from
 * the pixels a window shows, for the waiting benchmark:
 *
 *   pace_probe rays|wheel WINDOW SECONDS
 *
 * prints rays (or wheel steps) a second. It reads the window every 50 ms.
 * Rays: each lap of 360 rays has a colour of its own that starts with ray
 * 270, so the length of the run of ray 270's colour, going on from ray 270,
 * is how far the lap has come. Wheel: the last of the three hands turns one
 * degree a step; its angle is found by following the chain of hands from the
 * wheel's centre, each hand the direction along which the most pixels show
 * the hands' colour. Both are read modulo a turn and added up between reads.
 * The picture is found at the largest whole scale that fits, centred, as the
 * desktop window shows it. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const float DEG = 0.01745329f;

static XImage* image;
static int scale = 1, offset_x = 0, offset_y = 0;

static unsigned long at(int x, int y) {
    int wx = offset_x + x * scale + scale / 2;
    int wy = offset_y + y * scale + scale / 2;
    if (wx < 0 || wy < 0 || wx >= image->width || wy >= image->height)
        return ~0UL;
    return XGetPixel(image, wx, wy);
}

/* A pen step as the program takes it: each product rounded to single
 * precision, then truncated to whole pixels. */
static void step(int angle, int length, int* dx, int* dy) {
    float r = (float)angle * DEG;
    *dx = (int)(float)(cos((double)r) * (double)length);
    *dy = (int)(float)(sin((double)r) * (double)(-1.0f * (float)length));
}

/* How far the lap of rays has come: 0 to 359. */
static int ray_position(void) {
    unsigned long colour[360];
    for (int i = 0; i < 360; i++) {
        int rx = 0, ry = 0, sx = 0, sy = 0;
        step(i, 183, &rx, &ry);
        step(i, 15, &sx, &sy);
        colour[i] = at(320 + rx + sx, 240 + ry + sy);
    }
    const unsigned long lap = colour[270];
    int run = 0;
    /* A single ray read wrong does not end the run. */
    while (run < 360 && (colour[(270 + run) % 360] == lap ||
                         (run + 1 < 360 && colour[(271 + run) % 360] == lap)))
        run++;
    return run % 360;
}

static int is_hand(unsigned long pixel) {
    if (pixel == ~0UL)
        return 0;
    unsigned long r = (pixel & image->red_mask), g = (pixel & image->green_mask),
                  b = (pixel & image->blue_mask);
    /* Magenta: red and blue full on this palette, no green. */
    return r != 0 && b != 0 && g == 0 && r / (image->red_mask & -image->red_mask) > 0x80 &&
           b / (image->blue_mask & -image->blue_mask) > 0x80;
}

/* A line's pixel lies within one pixel of where the exact line runs. */
static int near_hand(int x, int y) {
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (is_hand(at(x + dx, y + dy)))
                return 1;
    return 0;
}

/* The angle of the hand that starts at x, y; its end in x, y. Of the
 * directions along which the most pixels show the hands' colour, the one
 * nearest the expected angle; expected is -1 when nothing is known yet.
 * Running back along the hand before (back, -1 for none) scores as well as
 * the hand itself, so that direction counts only when no other shows a hand. */
static int angle_apart(int a, int b) {
    return abs(((a - b) % 360 + 540) % 360 - 180);
}

static int follow_hand(int* x, int* y, int expected, int back) {
    int score[360];
    for (int a = 0; a < 360; a++) {
        int dx = 0, dy = 0;
        step(a, 40, &dx, &dy);
        score[a] = 0;
        for (int k = 3; k <= 19; k++) {
            double t = k / 20.0;
            if (near_hand(*x + (int)lround(t * dx), *y + (int)lround(t * dy)))
                score[a]++;
        }
    }
    int best = -1;
    for (int pass = 0; pass < 2 && best < 0; pass++) {
        int best_score = pass == 0 ? 14 : -1, best_off = 0;
        for (int a = 0; a < 360; a++) {
            if (pass == 0 && back >= 0 && angle_apart(a, back) <= 4)
                continue;
            int off = expected < 0 ? 0 : angle_apart(a, expected);
            if (score[a] > best_score || (score[a] == best_score && best >= 0 && off < best_off)) {
                best_score = score[a];
                best = a;
                best_off = off;
            }
        }
    }
    int dx = 0, dy = 0;
    step(best, 40, &dx, &dy);
    *x += dx;
    *y += dy;
    return best;
}

/* Each hand's angle at the last read, and how many reads ago that was. */
static int hand_angle[3] = {-1, -1, -1};
static int reads_since = 1;

/* The hands turn on average a third, a half and one degree a step. */
static int wheel_position(double steps_a_read) {
    static const double share[3] = {1.0 / 3, 1.0 / 2, 1.0};
    int x = 320, y = 130, angle = 0;
    for (int hand = 0; hand < 3; hand++) {
        int expected = hand_angle[hand] < 0
                           ? -1
                           : (int)lround(hand_angle[hand] + share[hand] * steps_a_read * reads_since) % 360;
        angle = follow_hand(&x, &y, expected, hand == 0 ? -1 : (angle + 180) % 360);
        hand_angle[hand] = angle;
    }
    return angle;
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc != 4 || (strcmp(argv[1], "rays") != 0 && strcmp(argv[1], "wheel") != 0)) {
        fprintf(stderr, "usage: pace_probe rays|wheel WINDOW SECONDS\n");
        return 2;
    }
    const int rays = strcmp(argv[1], "rays") == 0;
    Window window = (Window)strtoul(argv[2], NULL, 0);
    double seconds = atof(argv[3]);
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "pace_probe: cannot open the display\n");
        return 2;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return 2;
    scale = attributes.width / 640 < attributes.height / 480 ? attributes.width / 640
                                                              : attributes.height / 480;
    if (scale < 1)
        scale = 1;
    offset_x = (attributes.width - 640 * scale) / 2;
    offset_y = (attributes.height - 480 * scale) / 2;

    double first = 0, last = 0;
    long total = 0;
    int previous = -1;
    const double start = now();
    while (now() - start < seconds) {
        double before = now();
        image = XGetImage(display, window, 0, 0, (unsigned)attributes.width,
                          (unsigned)attributes.height, AllPlanes, ZPixmap);
        double when = (before + now()) / 2;
        if (image == NULL)
            return 2;
        int position = rays ? ray_position() : wheel_position(10.0);
        XDestroyImage(image);
        if (previous < 0) {
            first = when;
            previous = position;
            last = when;
        } else {
            int moved = ((position - previous) % 360 + 360) % 360;
            /* Both turn forward, at most a few dozen rays or degrees between
             * reads; a read that says otherwise (the hands crossing) is left
             * out, and the next good one counts the turn since. */
            if (moved <= 40 * reads_since && moved < 300) {
                total += moved;
                previous = position;
                last = when;
                reads_since = 1;
            } else {
                reads_since++;
            }
        }
        struct timespec pause = {0, 50 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    if (last <= first)
        return 2;
    printf("%.1f\n", (double)total / (last - first));
    XCloseDisplay(display);
    return 0;
}
