// A window manager that follows the freedesktop window-manager hints names
// its check window on the root window, and that window names itself; it
// lists _NET_WM_STATE_FULLSCREEN among the hints it supports.
#include "hosts/desktop/x11_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vantorel {

namespace {

// A check window left behind by a window manager that died is gone: reading
// it fails with BadWindow, which must not end the program.
int ignore_error(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

// The property's values as longs, or 0 when it is missing or of another type.
unsigned long read_property(Display* display, Window window, Atom property, Atom type,
                            unsigned long** values) {
    Atom actual_type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    *values = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual_type, &format,
                           &count, &after, &data) != Success ||
        data == nullptr) {
        return 0;
    }
    if (actual_type != type || format != 32 || count == 0) {
        XFree(data);
        return 0;
    }
    *values = reinterpret_cast<unsigned long*>(data);
    return count;
}

bool supporting_window_names_itself(Display* display, Atom check) {
    unsigned long* root_values = nullptr;
    if (read_property(display, DefaultRootWindow(display), check, XA_WINDOW, &root_values) == 0)
        return false;
    Window named = root_values[0];
    XFree(root_values);
    unsigned long* own_values = nullptr;
    if (read_property(display, named, check, XA_WINDOW, &own_values) == 0)
        return false;
    bool same = own_values[0] == named;
    XFree(own_values);
    return same;
}

bool supports(Display* display, Atom hint) {
    Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    unsigned long* values = nullptr;
    if (supported == None)
        return false;
    unsigned long count =
        read_property(display, DefaultRootWindow(display), supported, XA_ATOM, &values);
    bool found = false;
    for (unsigned long i = 0; i < count; i++)
        found = found || values[i] == hint;
    if (values != nullptr)
        XFree(values);
    return found;
}

} // namespace

bool x11_window_manager_does_full_screen(void* opaque) {
    auto* display = static_cast<Display*>(opaque);
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (check == None || full_screen == None)
        return false;
    XSync(display, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(ignore_error);
    bool found = supporting_window_names_itself(display, check) && supports(display, full_screen);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

} // namespace vantorel
