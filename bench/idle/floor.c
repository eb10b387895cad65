/* The floor of what a window that shows a change at every display refresh
 * can cost: an SDL2 window of the program's size, drawn through its X11
 * window surface with framebuffer acceleration off (as the desktop host sets
 * it), that changes one 8 x 8 square per refresh, presents only that square,
 * looks at its events and sleeps to the next refresh. The waiting benchmark
 * measures it beside the program, each on an X server of its own.
 *
 *   floor [WIDTH HEIGHT]    (default 640 x 480)
 *
 * Ends on SIGTERM, SIGINT or a close request. */
#include <SDL.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static volatile sig_atomic_t stop = 0;

static void on_signal(int signal_number) {
    (void)signal_number;
    stop = 1;
}

int main(int argc, char** argv) {
    int width = argc > 2 ? atoi(argv[1]) : 640;
    int height = argc > 2 ? atoi(argv[2]) : 480;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    signal(SIGTERM, on_signal);
    signal(SIGINT, on_signal);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, 0);
    if (window == NULL) {
        fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    long frame_ns = 1000000000L / 60;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        frame_ns = 1000000000L / mode.refresh_rate;

    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == NULL) {
        fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);

    const Uint32 colours[2] = {SDL_MapRGB(surface->format, 0xFF, 0x55, 0xFF),
                               SDL_MapRGB(surface->format, 0, 0, 0)};
    struct timespec due;
    clock_gettime(CLOCK_MONOTONIC, &due);
    unsigned long frame = 0;
    const int across = width / 8;
    while (!stop) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                stop = 1;
            else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
                SDL_UpdateWindowSurface(window);
        }
        /* A square walks along the top rows, drawn in and rubbed out in turn. */
        SDL_Rect square = {(int)(frame % across) * 8, (int)(frame / across % 8) * 8, 8, 8};
        SDL_FillRect(surface, &square, colours[(frame / (across * 8)) % 2]);
        SDL_UpdateWindowSurfaceRects(window, &square, 1);
        frame++;
        due.tv_nsec += frame_ns;
        if (due.tv_nsec >= 1000000000L) {
            due.tv_nsec -= 1000000000L;
            due.tv_sec++;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, NULL) != 0 && !stop) {
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
