/* Counts, for the waiting benchmark, how often a program shows its window
 * surface (and how many rectangles and pixels it sends) and looks for input
 * through SDL, without changing what it does.
 * Loaded with LD_PRELOAD; the counts live in a small file that the benchmark
 * reads while the program runs (VANTOREL_SDL_COUNTS names it). */
#define _GNU_SOURCE
#include <SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <sys/mman.h>
#include <unistd.h>

enum { PRESENTS, POLLS, PUMPS, RECTS, PIXELS, COUNTS };

static volatile uint64_t scratch[COUNTS];
static volatile uint64_t* counts = scratch;

__attribute__((constructor)) static void open_counts(void) {
    const char* path = getenv("VANTOREL_SDL_COUNTS");
    if (path == NULL)
        return;
    int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    if (ftruncate(fd, sizeof scratch) == 0) {
        void* at = mmap(NULL, sizeof scratch, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (at != MAP_FAILED)
            counts = at;
    }
    close(fd);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

int SDL_UpdateWindowSurface(SDL_Window* window) {
    counts[PRESENTS]++;
    counts[RECTS]++;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    counts[PIXELS] += (uint64_t)w * (uint64_t)h;
    return NEXT(SDL_UpdateWindowSurface)(window);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int n) {
    counts[PRESENTS]++;
    counts[RECTS] += (uint64_t)n;
    for (int i = 0; i < n; i++)
        counts[PIXELS] += (uint64_t)rects[i].w * (uint64_t)rects[i].h;
    return NEXT(SDL_UpdateWindowSurfaceRects)(window, rects, n);
}

int SDL_PollEvent(SDL_Event* event) {
    counts[POLLS]++;
    return NEXT(SDL_PollEvent)(event);
}

void SDL_PumpEvents(void) {
    counts[PUMPS]++;
    NEXT(SDL_PumpEvents)();
}
