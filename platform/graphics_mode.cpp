// Registration, opening and closing of the graphics mode, and result codes.
#include "platform/graphics.h"
#include "platform/screen_state.h"

#include <cstdio>
#include <cstring>

namespace vantorel {

// The driver is code that this layer carries itself; the data only tells
// registration that the caller asked for the 16-colour VGA driver.
const unsigned char vga_driver_data[] = {'V', 'T', 'D', 'R', 'V', 'G', 'A', '1', '6', 0};

namespace {

constexpr int VGA_DRIVER = 9;
constexpr int VGA_MED = 1; // 640 x 350
constexpr int VGA_HI = 2;  // 640 x 480

// Starts at 479 so that getmaxy answers before any initgraph. A successful open sets it to the
// host's line count less one, and closegraph leaves it alone.
int max_y = 479;
// The reason host_open gave, kept so that a later grapherrormsg can append it. Empty means there
// is none to add.
char open_failure[160] = "";

} // namespace

// A failure is both returned and stored for graphresult; success leaves the stored code alone. The
// comparison covers the whole array with its final 0, so the caller's data must be at least that
// long.
int registerfarbgidriver(const void* driver) {
    if (int fault = host_registration_fault(); fault != 0) {
        screen.result = fault;
        return fault;
    }
    if (driver == nullptr || std::memcmp(driver, vga_driver_data, sizeof vga_driver_data) != 0) {
        screen.result = GR_INVALID_DRIVER;
        return GR_INVALID_DRIVER;
    }
    screen.driver_registered = true;
    return VGA_DRIVER;
}

// Reports only through graphresult. *driver and *mode are written on success alone; null pointers
// are skipped, and a *driver of 0 accepts the registered driver.
void initgraph(int* driver, int* mode, const char* /*path*/) {
    // Only the registered in-memory driver exists; there are no driver files.
    if (!screen.driver_registered) {
        screen.result = GR_FILE_NOT_FOUND;
        return;
    }
    if (driver != nullptr && *driver != 0 && *driver != VGA_DRIVER) {
        screen.result = GR_INVALID_DRIVER;
        return;
    }
    int lines = 0;
    open_failure[0] = '\0';
    if (!host_open(&lines, open_failure, sizeof open_failure)) {
        screen.result = GR_NOT_DETECTED;
        return;
    }
    max_y = lines - 1;
    if (driver != nullptr)
        *driver = VGA_DRIVER;
    if (mode != nullptr)
        *mode = lines >= 480 ? VGA_HI : VGA_MED;
    // open and result are set after the reset, so they hold these values whatever the reset
    // writes.
    reset_screen_state();
    screen.open = true;
    screen.result = GR_OK;
    show_screen(false);
}

// The open flag makes a second call do nothing, so host_close runs once for each successful open.
void closegraph() {
    if (!screen.open)
        return;
    screen.open = false;
    host_close();
}

int graphresult() {
    int result = screen.result;
    screen.result = GR_OK;
    return result;
}

const char* grapherrormsg(int code) {
    // Shared by the two formatted messages: the next one overwrites the text an earlier call
    // returned. The longest takes 30 + 2 + 159 characters, which fits.
    static char message[240];
    switch (code) {
    case GR_OK:
        return "No error";
    case GR_NOT_DETECTED:
        std::snprintf(message, sizeof message, "Graphics hardware not detected%s%s",
                      open_failure[0] != '\0' ? ": " : "", open_failure);
        return message;
    case GR_FILE_NOT_FOUND:
        return "Display driver not registered";
    case GR_INVALID_DRIVER:
        return "Invalid display driver";
    case GR_NO_LOAD_MEM:
        return "Not enough memory to load driver";
    case GR_INVALID_FONT:
        return "Invalid font data";
    case GR_ERROR:
        return "Graphics error";
    default:
        std::snprintf(message, sizeof message, "Graphics error (code %d)", code);
        return message;
    }
}

int getmaxy() {
    return max_y;
}

} // namespace vantorel
